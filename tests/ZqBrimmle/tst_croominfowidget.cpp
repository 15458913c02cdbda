// The room card and the personal card: level texts from a program folder's
// level table (written by ZqClient's own receiver), names elided with their
// tool tips, the dialog a click opens, and the room picture following the
// server's notice.
#include "ui/cheadpiclabel.h"
#include "ui/cmylabeltype.h"
#include "ui/cpersonalinfowidget.h"
#include "ui/croominfowidget.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/croominfobll.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/sqliteoper.h"
#include "BrimleServerMsg.pro.pb.h"
#include "ZqClient/core/crecvnotifydata.h"
#include "capturedlog.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "utility.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;

// Answers in place of the user, so nothing waits for input: every prompt returns 1, every dialog
// returns 0 and every menu ends without a chosen action.
class ScriptedRunner : public IPromptRunner
{
public:
    QStringList dialogs;
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
    // Notes the state of an information dialog and returns without running it, so the mouse click
    // that opened it comes back at once. The last number is 1 when the dialog has no parent.
    // Dialogs of another class fail the cast and leave no entry.
    int RunDialog(QDialog &dialog) override
    {
        if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&dialog))
            dialogs << QStringLiteral("mode %1 page %2 modal %3")
                           .arg(info->Mode())
                           .arg(info->CurrentPage())
                           .arg(dialog.parent() == nullptr);
        return 0;
    }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
};

/** A program folder whose data.db holds levels 1 to 5, written by ZqClient's own receiver. */
void MakeLevels(const QString &folder, bool withRows = true)
{
    {
        // The block ends this connection object before the writer below works on the same file.
        SQLiteOper db(QStringLiteral("make-data-db"));
        QVERIFY(db.SqlConnect(folder + QStringLiteral("/data.db")));
        QVERIFY(db.Sqlite_exec(QStringLiteral(
            "CREATE TABLE BrimmleUpgrade(RoomLevel INTEGER UNIQUE, NumberOfPeoele INTEGER, TipsAirNum "
            "INTEGER, "
            "PersonalMsgNum INTEGER, UpdateMoney INTEGER, LevelName TEXT, Flag1 INTEGER, Flag2 TEXT);")));
    }
    if (!withRows)
        return;
    QList<QStringList> rows;
    const int limits[] = {100, 200, 500, 1000, 2000};
    // limits is indexed from 0, so level 4 takes limits[3], which is 1000. The name cell is "级" in
    // every row, so names such as "黄金群" in the expected card texts cannot come from the table;
    // only the number does.
    for (int n = 1; n <= 5; ++n)
        rows << QStringList{
            QString::number(n), QString::number(limits[n - 1]), "1", "2", "100", "级", "0", "0"};
    CRecvNotifyData writer(nullptr);
    writer.SetProgramFolder(folder);
    writer.SaveBrimleLevels(rows);
}

// The 21 start arguments are read by position and are all strings. The second is the room id and
// has to match kRoom, the fifth is the room name, the sixth the room picture (7) and the last the
// room level.
QStringList StartArguments(const QString &name, int level)
{
    return {kOwn, "8001", "10.0.0.5", "9000", name,       "7",    "公告",
            "2",  "0",    "0",        "0",    "12",       "小明", "0",
            "3",  "0",    "10.0.0.6", "9100", "10.0.0.7", "9200", QString::number(level)};
}

} // namespace

class TestRoomInfoWidget : public QObject
{
    Q_OBJECT

private slots:
    void levelTexts_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        // Level 0 has a text of its own without a member count. An empty logged column only skips
        // the search for a particular line; the count of open failures is still checked.
        QTest::newRow("0 without a table") << 0 << false << "普通群"
                                           << "";
        // Level 3 takes its number from the third row, limits[2], which gives 500.
        QTest::newRow("3 third row") << 3 << true << "黄金群(500人)"
                                     << "";
        QTest::newRow("5") << 5 << true << "钻石群(2000人)"
                           << "";
        // Without the file the level name still appears, and only the limit falls back to 0.
        QTest::newRow("1 no data.db") << 1 << false << "青铜群(0人)"
                                      << "The Db Open Fail";
        // 7 lies outside the levels 0 to 5, so the text is empty and the bad value is logged,
        // although the table could be opened.
        QTest::newRow("7") << 7 << true << ""
                           << "Get RoomLevel is Error : 7";
    }
    void levelTexts()
    {
        QFETCH(int, level);
        QFETCH(bool, table);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QTemporaryDir folder;
        if (table)
            MakeLevels(folder.path());
        ZqRoomBaseInfo info;
        // The level is set before the card is built, because the test expects the right text
        // without calling UpdateRoomLevel.
        info.SetRoomLevel(level);
        ScriptedRunner runner;
        // Opened before the card so that lines from its constructor are captured too.
        CapturedLog::Scope log;
        CRoomInfoWidget card(info, runner, nullptr, nullptr, folder.path());
        QCOMPARE(card.size(), QSize(213, 94));
        QCOMPARE(card.LevelText()->text(), text);
        QCOMPARE(card.RoomLevelText(), text);
        if (!logged.isEmpty())
            QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
        // RoomLevelText has been asked for by now as well, yet a missing file is reported once per
        // card and not once per text. Level 0 also reports it, although its text needs no table.
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("The Db Open Fail")), table ? 0 : 1);
        // A missing file is never created beside the program.
        QCOMPARE(QFileInfo::exists(folder.filePath(QStringLiteral("data.db"))), table);
        QCOMPARE(card.LevelPicture()->size(), QSize(16, 17));
        QVERIFY(card.IntroLabel()->isHidden());
    }

    void levelTextFollowsTheRoom()
    {
        QTemporaryDir folder;
        MakeLevels(folder.path());
        ZqRoomBaseInfo info;
        ScriptedRunner runner;
        CRoomInfoWidget card(info, runner, nullptr, nullptr, folder.path());
        // A room info whose level was never set counts as level 0.
        QCOMPARE(card.LevelText()->text(), QStringLiteral("普通群"));
        info.SetRoomLevel(2);
        // The card is told to read the level again after the change. Level 2 then takes 200 from
        // the table, which existed before the card was built.
        card.UpdateRoomLevel();
        QCOMPARE(card.LevelText()->text(), QStringLiteral("白银群(200人)"));
    }

    void longNamesAreElidedWithTheirToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << QStringLiteral("彩票之家") << false;
        QTest::newRow("long") << QStringLiteral("一个名字很长很长很长很长的彩票群") << true;
    }
    void longNamesAreElidedWithTheirToolTip()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        ZqRoomBaseInfo info;
        info.SetRoomName(name);
        ScriptedRunner runner;
        // The folder stays empty, since the name does not depend on the level table.
        QTemporaryDir folder;
        CRoomInfoWidget card(info, runner, nullptr, nullptr, folder.path());
        CMyLabelType *label = card.NameLabel();
        // The tool tip carries the full name in both cases, not only when the label is cut.
        QCOMPARE(label->toolTip(), name);
        // U+2026 is the single ellipsis character Qt puts at the end of elided text.
        QCOMPARE(label->text().endsWith(QChar(0x2026)), elided);
        if (!elided)
            QCOMPARE(label->text(), name);
        // The width has to be measured in the font the label is drawn with; another font or size
        // would give a different cut.
        QFont font(QStringLiteral("微软雅黑"));
        font.setPointSize(10);
        // 213 is the card's width, which leaves 77 pixels for the name.
        QVERIFY(QFontMetrics(font).horizontalAdvance(label->text()) <= 213 - 1 - 135);
    }

    // Inside the room window: a click on the name or the picture opens the
    // information dialog on its home page, and a picture notice redraws the card.
    void inTheRoomWindow()
    {
        QTemporaryDir docs;
        RecordingDesktopPlatform desktop;
        // The platform is registered as a bare pointer to a local object, so it has to be cleared
        // before this function returns.
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        // The lambda holds its own copy of the path, so it does not refer to the local variable.
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        // Both pointers start as null and are set through the factories below. The test uses
        // brimle only after the window has been built.
        RecordingTarnelLink *tarnel = nullptr;
        RecordingBrimleLink *brimle = nullptr;
        RecordingWinMsgEndpoint endpoint;
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        ZqRoomBaseInfo info;
        ScriptedRunner runner;
        {
            // The window lives in its own block, so it is destroyed while the links, the endpoint,
            // the runner and the test hooks are still in place.
            CZqBrimle outer(StartArguments(QStringLiteral("彩票之家"), 0), info, runner, links);
            CRoomInfoWidget *card = outer.GetMainWindow()->RoomInfo();
            QTest::mouseClick(card->NameLabel(), Qt::LeftButton);
            QTest::mouseClick(card->HeadPic(), Qt::LeftButton);
            // Both clicks end in the same dialog state: mode 2, page 0 and no parent. The clicks
            // are handled synchronously, so the list is complete here without waiting.
            QCOMPARE(runner.dialogs, (QStringList{"mode 2 page 0 modal 1", "mode 2 page 0 modal 1"}));
            // 7 is the sixth start argument, so the card shows the room's own picture before a
            // notice arrives.
            QCOMPARE(card->HeadPic()->PicPath(), CHeadPicLabel::RoomHeadPicPath(7));

            BMQ_SetBrimleHeadPicReq_PRO_MSG notice;
            notice.set_id(kRoom);
            notice.set_picture_id(11);
            const std::string bytes = notice.SerializeAsString();
            // The notice goes in through the recording link as server data, so it takes the
            // window's normal receiving path down to the card.
            brimle->Deliver(0, RoomAnswer(65615, 0, QByteArray::fromStdString(bytes)));
            // The picture may change only after further events have run, so this polls for up to
            // five seconds while the event loop keeps working.
            QTRY_COMPARE_WITH_TIMEOUT(card->HeadPic()->PicPath(), CHeadPicLabel::RoomHeadPicPath(11), 5000);
            QCOMPARE(card->HeadPic()->WantedSize(), QSize(62, 62));
        }
        // Both hooks are global and are reset only after the window is gone, so that later tests
        // start without them.
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }

    void personalCard_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("shown"); // "id", "whole" or "elided"
        QTest::newRow("empty nick") << QString() << "id";
        QTest::newRow("short nick") << QStringLiteral("小明") << "whole";
        QTest::newRow("long nick") << QStringLiteral("一个昵称很长很长很长很长很长的人") << "elided";
    }
    void personalCard()
    {
        QFETCH(QString, nick);
        QFETCH(QString, shown);
        ZqRoomBaseInfo info;
        info.SetUserZqId(kOwn);
        info.SetUserNickName(nick);
        info.SetUserHeadPic(5);
        info.SetUserBalance(0);
        CPersonalInfoWidget card(info);
        QCOMPARE(card.size(), QSize(215, 108));
        QCOMPARE(card.objectName(), QStringLiteral("CPersonalInfoWidget"));
        QCOMPARE(card.BalanceLabel()->text(), QStringLiteral("0"));
        QCOMPARE(card.BalanceCaption()->text(), QStringLiteral("当前Zq币："));
        // An empty nick is replaced by the user id, both in the label and in the tool tip.
        const QString full = shown == QLatin1String("id") ? kOwn : nick;
        QCOMPARE(card.NameLabel()->toolTip(), full);
        QFont font(QStringLiteral("微软雅黑"));
        font.setPointSize(10);
        const QFontMetrics metrics(font);
        // elidedText returns the text unchanged when it fits into 104 pixels. The same expression
        // therefore covers the id, the short nick and the long nick, and only the last gains an
        // ellipsis.
        QCOMPARE(card.NameLabel()->text(), metrics.elidedText(full, Qt::ElideRight, 104));
        QVERIFY(metrics.horizontalAdvance(card.NameLabel()->text()) <= 104);
        QCOMPARE(card.NameLabel()->text().endsWith(QChar(0x2026)), shown == QLatin1String("elided"));
        // A click on the picture shows it again.
        CHeadPicLabel *picture = card.HeadPic();
        QCOMPARE(picture->PicPath(), CHeadPicLabel::UserHeadPicPath(5));
        QCOMPARE(picture->WantedSize(), QSize(62, 62));
        // Building the card may already have shown the picture, so the test compares with the
        // count before the click and not with a fixed number.
        const int before = card.PictureShows();
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(card.PictureShows(), before + 1);
    }
};

QTEST_MAIN(TestRoomInfoWidget)
#include "tst_croominfowidget.moc"
