// What the room windows look like where they were drawn wrongly: the room
// chat window's "显示更多消息" and a selected member row, the title bars of
// the invitation window and the creation wizard, the hand-over button of the
// owner's exit window. Rendered offscreen; with ZQ_SCREENSHOT_DIR set each
// window is saved there as a PNG.

#include "rooms/cexitroom.h"
#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"

#include "core/mailboxkey.h"
#include "mainwindow/mainwindow.h"

#include "lewriter.h"
#include "mainwindowfixture.h"
#include "roombodies.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoom = 3001;

// QVERIFY returns from this helper alone: a picture that cannot be written marks the test as
// failed, but the calling test runs on.
void Save(QWidget *window, const QString &name)
{
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    // Without the variable nothing is grabbed or written, so the checks do not depend on it.
    if (!shots.isEmpty())
        QVERIFY(window->grab().save(QDir(shots).filePath(name + QStringLiteral(".png"))));
}

// The share of @p image's pixels that are dark and opaque.
double DarkShare(const QImage &image)
{
    // Counts pixel by pixel over the whole image and divides by its area, so the result lies
    // between 0 and 1.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255. Pixels less than about half opaque are counted along
            // with the dark ones.
            if (c.alpha() < 128 || c.lightness() < 60)
                ++dark;
        }
    // The image must not be empty. An area of zero would give no number, and no comparison with a
    // limit holds for that.
    return double(dark) / double(image.width() * image.height());
}

} // namespace

// Each test builds one window on a new main window, shows it, waits for its exposure and then
// checks a label, a button or the grabbed pixels. Save() keeps a picture on the way.
class TestRoomLooks : public QObject
{
    Q_OBJECT

private:
    // Destroyed after the main window, because members go in reverse order of declaration.
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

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
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        MainWindowFixture::AddRooms(*m_main, {room});
        RoomChatDialog w(room, m_main.get());
        QList<QByteArray> members;
        // Ids 20000 to 20005. The first record gets 0 in its second field and the others 2, while
        // i % 4 runs 0, 1, 2, 3, 0, 1, so the rows differ.
        for (int i = 0; i < 6; ++i)
            members << RoomBodies::Member(QStringLiteral("2000%1").arg(i), i == 0 ? 0 : 2, i % 4,
                                          QStringLiteral("彩友%1").arg(i));
        w.SaveRoomUsers(RoomBodies::UserList(0, members.size(), members));
        // A full page of offline messages: the button asks for the next one.
        w.HandleOffineMsgResp(LeWriter()
                                  .text(QStringLiteral("a"), 20)
                                  .u32(7)
                                  .text(QStringLiteral("b"), 20)
                                  .u32(0)
                                  .u32(kRoom)
                                  .u32(0)
                                  .i32(30)
                                  .data());
        // A fixed size keeps the layout and so the grabbed areas the same from run to run.
        w.resize(760, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *table = w.MemberTable();
        table->selectRow(1);
        // Lets the selection be painted before the picture is taken.
        QCoreApplication::processEvents();
        Save(&w, QStringLiteral("room-chat"));

        auto *more = w.findChild<QPushButton *>(QStringLiteral("btShowMsg"));
        QVERIFY(more->isVisible());
        // The whole window is grabbed and the button cut out of it, so whatever lies behind the
        // button counts as a user would see it.
        const QImage window = w.grab().toImage();
        // mapTo() turns the button's origin into window coordinates. They fit the image one to one
        // at a device pixel ratio of 1.
        const QRect moreArea(more->mapTo(&w, QPoint(0, 0)), more->size());
        // Less than a fifth may be dark. A button of 100 by 20 pixels has 2000, so it passes with
        // up to 399 dark ones, which leaves room for its letters.
        QVERIFY2(DarkShare(window.copy(moreArea)) < 0.2,
                 qPrintable(QStringLiteral("显示更多消息 is %1 dark").arg(DarkShare(window.copy(moreArea)))));

        // The selected row shows the member's name and nothing behind it.
        const int row = table->currentIndex().row();
        QStandardItemModel *model = w.MemberModel();
        // Spans the row from column 0 to column 3, the part compared below.
        const QRect rowArea =
            table->visualRect(model->index(row, 3)).united(table->visualRect(model->index(row, 0)));
        // The same row is grabbed with the texts of columns 4 and 5 in place and again after they
        // are emptied. Equal pictures prove that these texts do not show through.
        const QImage withKeys = table->viewport()->grab(rowArea).toImage();
        model->item(row, 4)->setText(QString());
        model->item(row, 5)->setText(QString());
        QCoreApplication::processEvents();
        QCOMPARE(table->viewport()->grab(rowArea).toImage(), withKeys);
    }

    void inviteTitle()
    {
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        MainWindowFixture::AddRooms(*m_main, {room});
        RoomChatDialog chat(room, m_main.get());
        // Declared after the chat window it points to, so it is destroyed first.
        CreatRoomDlg invite(m_main.get(), &chat, nullptr);
        invite.ShowInvitePage();
        invite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&invite));
        Save(&invite, QStringLiteral("room-invite"));
        auto *title = invite.findChild<QLabel *>(QStringLiteral("labPageName"));
        QVERIFY(title->isVisible());
        // The page title is a label inside the window, so it is checked apart from the window
        // title.
        QCOMPARE(title->text(), QStringLiteral("邀请好友加群"));
    }

    void wizardTitle()
    {
        // Neither a chat window nor ShowInvitePage() here, so the dialog opens on its creation
        // page and the same label has to read differently.
        CreatRoomDlg wizard(m_main.get());
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        Save(&wizard, QStringLiteral("room-wizard"));
        auto *title = wizard.findChild<QLabel *>(QStringLiteral("labPageName"));
        QVERIFY(title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("创建群"));
    }

    void exitHandOver()
    {
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        // With role 0 the user is the room's master, the one who has a room to hand over.
        room.nRole = 0;
        CExitRoom exit(room, QString(), 4);
        exit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exit));
        Save(&exit, QStringLiteral("room-exit"));
        auto *handOver = exit.findChild<QPushButton *>(QStringLiteral("btnAssign"));
        QVERIFY(handOver->isVisible());
        QCOMPARE(handOver->text(), QStringLiteral("转让该群"));
        QTest::mouseMove(handOver);
        // The enter event may come through the event loop, so the test waits for it; the second
        // picture then shows the hovered button.
        QTRY_VERIFY(handOver->underMouse());
        Save(&exit, QStringLiteral("room-exit-hover"));
    }
};

QTEST_MAIN(TestRoomLooks)
#include "tst_roomlooks.moc"
