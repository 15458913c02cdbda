// The chat window's "消息记录" button opens and closes the stored
// conversation beside the chat, for the window's own peer.

#include "chat/chatdialog.h"
#include "chat/chatshistory.h"

#include "core/friend.h"

#include <QPushButton>
#include <QtTest>

class TestChatDialogHistory : public QObject
{
    Q_OBJECT

private slots:
    void buttonTogglesThePanelForThePeer()
    {
        Friend peer;
        peer.getBascInfo()->SetZqId(QStringLiteral("20001"));
        peer.getBascInfo()->SetNickName(QStringLiteral("老王"));
        ChatDialog window(&peer, nullptr, 0);
        window.resize(700, 560);
        window.show();
        const int width = window.width();
        QVERIFY(!window.HistoryPanel());

        auto *button = window.findChild<QPushButton *>(QStringLiteral("btnChatHistory"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("消息记录"));
        button->click();
        ChatsHistory *panel = window.HistoryPanel();
        QVERIFY(panel);
        QVERIFY(panel->IsHistoryPageShown());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->TargetId(), QStringLiteral("20001"));
        QCOMPARE(panel->Table(), QStringLiteral("ChatHistory"));
        QCOMPARE(window.width(), width + ChatsHistory::kOwnerWidening);

        // The panel's own close runs the same toggle; one panel serves every opening.
        emit panel->CloseHisDlg();
        QVERIFY(!panel->IsHistoryPageShown());
        QVERIFY(!panel->isVisible());
        QCOMPARE(window.width(), width);
        button->click();
        QCOMPARE(window.HistoryPanel(), panel);
        QVERIFY(panel->IsHistoryPageShown());
        button->click();
        QCOMPARE(window.width(), width);
    }
};

QTEST_MAIN(TestChatDialogHistory)
#include "tst_chatdialoghistory.moc"
