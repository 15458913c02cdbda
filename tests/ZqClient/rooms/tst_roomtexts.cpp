// Names and texts from servers and peers in the room windows are shown as
// they are: a room name, a card, an announcement or a friend's name that
// looks like markup is never read as markup by a label or a tool tip (a
// label would load the picture an <img> names).

#include "rooms/cexitroom.h"
#include "rooms/creatroomdlg.h"
#include "rooms/croomupgradedlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommanageparam.h"
#include "rooms/roommemmanage.h"

#include "BaseClass/utf8text.h"
#include "mainwindow/mainwindow.h"

#include "mainwindowfixture.h"
#include "roombodies.h"
#include "window/markupbait.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoom = 3001;
// Fits a room name's 32 bytes.
const char *const kMarkup = "<img src=x.png>&amp;";

bool ReadsMarkup(const QLabel *label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

/**
 * Every label of @p window that holds @p text shows it as plain text, and
 * every tool tip that names it shows it exactly; the number of places found.
 */
int ExpectShownAsIs(QWidget *window, const QString &text)
{
    int found = 0;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets << window;
    for (QWidget *widget : qAsConst(widgets)) {
        const QString name = widget->objectName() + QLatin1Char('/') + widget->metaObject()->className();
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && label->text().contains(QLatin1String("<img"))) {
            ++found;
            if (ReadsMarkup(label))
                qWarning().noquote() << name << "reads its text as markup:" << label->text();
            [&] { QVERIFY2(!ReadsMarkup(label), qPrintable(name)); }();
        }
        const QString tip = widget->toolTip();
        if (tip.contains(QLatin1String("img"))) {
            ++found;
            [&] { QVERIFY2(ShownText(tip) == text, qPrintable(name + QStringLiteral(": ") + tip)); }();
        }
    }
    return found;
}

_STROOMINFOOFUSER_RESP_ NamedRoom(const QString &name, const QString &intro = QString())
{
    _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
    Utf8Text::PutField(room.szRoomName, int(sizeof(room.szRoomName)), name);
    Utf8Text::PutField(room.szIntroduce, int(sizeof(room.szIntroduce)), intro);
    return room;
}

} // namespace

class TestRoomTexts : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;
    const QString m_markup = QString::fromLatin1(kMarkup);

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    void cleanup()
    {
        m_main.reset();
        m_fx.TearDown();
    }

    void chatWindow()
    {
        const _STROOMINFOOFUSER_RESP_ room = NamedRoom(m_markup, m_markup);
        MainWindowFixture::AddRooms(*m_main, {room});
        RoomChatDialog w(room, m_main.get());
        w.SaveRoomUsers(
            RoomBodies::UserList(0, 1, {RoomBodies::Member(QStringLiteral("20001"), 2, 0, m_markup)}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(ExpectShownAsIs(&w, m_markup), 4); // name and announcement, each label and tool tip
        QStandardItemModel *model = w.MemberModel();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(ShownText(model->item(0, 3)->toolTip()), m_markup);
    }

    void memberManager()
    {
        RoomMemManage m;
        RoomManageParam param;
        param.roomId = kRoom;
        param.roomNumber = 8801;
        param.roomName = m_markup;
        m.InitRoomHomePage(&param, m_main.get());
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY(ExpectShownAsIs(&m, m_markup) >= 2);
    }

    void exitWindow()
    {
        CExitRoom exit(NamedRoom(m_markup), QString(), 4);
        exit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exit));
        QVERIFY(ExpectShownAsIs(&exit, m_markup) >= 2);
    }

    void upgradeWindow()
    {
        CRoomUpgradeDlg upgrade(m_markup, 1, 2);
        QVERIFY(ExpectShownAsIs(&upgrade, m_markup) >= 1);
    }

    void invitationsChosenFriend()
    {
        const _STROOMINFOOFUSER_RESP_ room = NamedRoom(QStringLiteral("彩票交流群"));
        MainWindowFixture::AddRooms(*m_main, {room});
        RoomChatDialog chat(room, m_main.get());
        CreatRoomDlg invite(m_main.get(), &chat, nullptr);
        invite.ShowInvitePage();
        invite.addItemUser(3, QStringLiteral("20001"), m_markup);
        invite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&invite));
        QCOMPARE(ExpectShownAsIs(&invite, m_markup), 1);
    }
};

QTEST_MAIN(TestRoomTexts)
#include "tst_roomtexts.moc"
