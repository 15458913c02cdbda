// The search window's requests and replies at message level: what goes out
// through the scheduler (read back field by field), what each reply filed
// into the window's mailbox does, malformed replies, the account lookups
// with the add wizard, the hot labels, the keys and the address box.
#include "searchtesting.h"

#include "search/addfriendandroomdialog.h"
#include "search/searchdialog.h"
#include "search/searchdialogui.h"

#include "WidgetKit/noticedialog.h"

#include "capturedlog.h"
#include "dialogwatch.h"
#include "noticerecorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

using namespace searchtest;

namespace {

constexpr quint32 kLookup = 0x1008;
constexpr quint32 kPersons = 0x100c;
constexpr quint32 kRecommendPersons = 0x1026;
constexpr quint32 kRecommendRooms = 0x1027;
constexpr quint32 kRooms = 0x1058;

QByteArray Id12(const QString &id)
{
    return LeWriter().text(id, 12).data();
}

QList<int> Keys(const QMap<int, _st_LikeMenInfo> &map)
{
    return map.keys();
}

// Typing as a user does: a key press (which drops the hint), then the text.
void Type(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_Shift);
    box->insert(text);
}

QString Nick(const _st_LikeMenInfo &p)
{
    return fixedfield::Utf8(p.szNickName);
}

} // namespace

class TestSearchDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Core> m_core;
    std::unique_ptr<ProgramFolder> m_folder;
    StandInMainWindow m_main;

    SearchDialog *Make()
    {
        SearchDialog::Timing timing;
        timing.pollMs = 5;
        timing.lookupPauseMs = 1;
        return new SearchDialog(QString::fromLatin1(kOwnId), &m_main, nullptr, timing);
    }
    // A reply the tests wait for: once it is handled, everything filed before it was too.
    // An unknown reply only logs, so it changes no state the tests look at.
    void Sentinel(SearchDialog *dialog)
    {
        Q_UNUSED(dialog)
        const QString line = QStringLiteral("Type=[%1] is UnKnow").arg(++m_sentinel);
        m_core->File(quint32(m_sentinel), QByteArray(8, '\0'));
        QTRY_VERIFY(CapturedLog::Text().contains(line));
    }
    int m_sentinel = 0x7000;

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(WriteAreaFixture(m_folder->FilePath("data.db")));
        m_core = std::make_unique<Core>();
        m_main = StandInMainWindow();
        CapturedLog::Clear();
    }
    void cleanup()
    {
        m_core.reset();
        m_folder.reset();
    }

    // ---- Requests ---------------------------------------------------------

    void openingAsksForRecommendations()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->SendRecommendRequest();
        QCOMPARE(m_core->SentIds(), (QList<quint32>{38, 39}));
        const Sent &people = m_core->sent.at(0);
        QCOMPARE(people.link, 2u);
        QCOMPARE(people.head.business, quint8(1));
        QCOMPARE(people.body, Id12(kOwnId));
        const Sent &rooms = m_core->sent.at(1);
        QCOMPARE(rooms.head.business, quint8(1));
        QCOMPARE(rooms.body, LeWriter().u32(0).text(kOwnId, 12).data()); // kind 0, own id
    }

    void lookupAsksForRecommendationsOnlyWithoutThem()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->QueryFriendToAdd("880001", 0);
        QCOMPARE(m_core->SentIds(), QList<quint32>{38});
        QTRY_COMPARE(m_core->SentIds(), (QList<quint32>{38, 8}));
        QCOMPARE(m_core->sent.at(1).body, Id12(kOwnId) + Id12("880001"));
        QCOMPARE(m_core->sent.at(1).head.business, quint8(1));

        m_core->File(kRecommendPersons, PersonList(People(2)));
        QTRY_COMPARE(dialog->RecommendFriends().size(), 2);
        m_core->sent.clear();
        dialog->QueryFriendToAdd("880002", 0);
        QTRY_COMPARE(m_core->SentIds(), QList<quint32>{8});
        QCOMPARE(dialog->PendingLookups(), 2);
    }

    void personSearchSendsCriteria_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sexIndex");
        QTest::addColumn<int>("ageIndex");
        QTest::addColumn<int>("areaIndex");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("sex");
        QTest::addColumn<int>("area");
        QTest::newRow("keyword, conditions any") << "彩民" << 0 << 0 << 0 << "彩民" << 2 << 0;
        QTest::newRow("woman 23-30 in Shaanxi") << "王" << 2 << 2 << 4 << "王" << 1 << 610000;
        QTest::newRow("blanks are no keyword") << "   " << 1 << 4 << 5 << "" << 0 << 820000;
        QTest::newRow("kept as typed") << " 快 " << 0 << 0 << 0 << " 快 " << 2 << 0;
    }
    void personSearchSendsCriteria()
    {
        QFETCH(QString, typed);
        QFETCH(int, sexIndex);
        QFETCH(int, ageIndex);
        QFETCH(int, areaIndex);
        QFETCH(QString, keyword);
        QFETCH(int, sex);
        QFETCH(int, area);
        std::unique_ptr<SearchDialog> dialog(Make());
        Ui_SearchDialog *ui = dialog->Form();
        Type(ui->lineEditKeyword, typed); // the first key drops the hint
        ui->comboBoxSex->setCurrentIndex(sexIndex);
        ui->comboBoxAge->setCurrentIndex(ageIndex);
        ui->comboBoxAdress->setCurrentIndex(areaIndex);
        dialog->OnBtnSearchFriend();
        QCOMPARE(m_core->SentIds(), QList<quint32>{12});
        QCOMPARE(m_core->sent.at(0).head.business, quint8(1));
        QCOMPARE(m_core->sent.at(0).body, LeWriter()
                                              .text(kOwnId, 12)
                                              .text(keyword, 32)
                                              .i32(0)  // from
                                              .i32(45) // to
                                              .i32(area)
                                              .i32(sex)
                                              .i32(ageIndex)
                                              .data());
        QVERIFY(!dialog->IsFriendRecommend());
        QVERIFY(ui->widgetFriendSearchContent->isVisibleTo(dialog.get()));
        QVERIFY(!ui->widgetFriendHotTag->isVisibleTo(dialog.get()));
    }

    void repeatedPersonSearch()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        Ui_SearchDialog *ui = dialog->Form();
        Type(ui->lineEditKeyword, "彩");
        dialog->OnBtnSearchFriend();
        m_core->File(kPersons, PersonList(People(20)));
        QTRY_COMPARE(dialog->FindFriends().size(), 20);

        // Same criteria with a keyword: page 0 of what is held again, nothing sent.
        dialog->OnBtnSearchFriend();
        QCOMPARE(m_core->SentIds(), QList<quint32>{12});
        QCOMPARE(dialog->PageCalls().last(), QString("ShowResultFriend(0,16,1)"));
        QCOMPARE(dialog->FindFriends().size(), 20);
        QCOMPARE(dialog->FriendPage(), 0);

        // Another condition is a new search.
        ui->comboBoxSex->setCurrentIndex(1);
        dialog->OnBtnSearchFriend();
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 12}));
        QVERIFY(dialog->FindFriends().isEmpty());

        // An empty box sends every time.
        ui->lineEditKeyword->clear();
        dialog->OnBtnSearchFriend();
        dialog->OnBtnSearchFriend();
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 12, 12, 12}));
    }

    void boxStillShowingItsHintSendsNoKeyword()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->Form()->lineEditKeyword->setText("提示文字"); // set, not typed: the hint is still up
        dialog->OnBtnSearchFriend();
        dialog->OnBtnSearchFriend();
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 12}));
        QCOMPARE(LeReader(m_core->sent.at(0).body, 12).text(32), QByteArray());
    }

    void roomSearch()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        Ui_SearchDialog *ui = dialog->Form();
        dialog->OnBtnSearchRoom(); // an empty box: the held rooms again
        QVERIFY(m_core->sent.isEmpty());
        QCOMPARE(dialog->PageCalls(), QStringList{"ShowResultRoom(0,6,1)"});

        dialog->SearchRoomByKeyword("快三");
        QCOMPARE(m_core->SentIds(), QList<quint32>{88});
        const Sent &sent = m_core->sent.at(0);
        QCOMPARE(sent.head.business, quint8(5));
        QCOMPARE(sent.body, LeWriter().text(kOwnId, 12).text("快三", 128).data());
        QCOMPARE(ui->tabWidgetSearch->currentIndex(), 1);
        QCOMPARE(ui->stackedWidgetRoom->currentIndex(), 1); // nothing-found until the answer

        dialog->OnBtnSearchRoom(); // the same keyword
        QCOMPARE(m_core->SentIds(), QList<quint32>{88});
        QCOMPARE(ui->stackedWidgetRoom->currentIndex(), 1);

        m_core->File(kRooms, RoomList({{20001, "快三群", 40, 1, 6}}));
        QTRY_COMPARE(ui->stackedWidgetRoom->currentIndex(), 0);
        QCOMPARE(dialog->FindRooms().size(), 1);
    }

    // ---- Replies ------------------------------------------------------------

    void recommendationsTakenOnceAndAppended()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        QList<Person> first = People(3);
        first[1].id.clear(); // skipped, leaving a gap
        m_core->File(kRecommendPersons, PersonList(first));
        QTRY_COMPARE(Keys(dialog->RecommendFriends()), (QList<int>{0, 2}));
        QCOMPARE(Keys(dialog->FindFriends()), (QList<int>{0, 2}));
        QVERIFY(dialog->IsFriendRecommend());
        QCOMPARE(dialog->FriendCount(), 2);
        QCOMPARE(dialog->PageCalls(), QStringList{"ShowResultFriend(0,16,1)"});

        m_core->File(kRecommendPersons, PersonList(People(2, 10)));
        QTRY_COMPARE(dialog->FindFriends().size(), 4);
        QCOMPARE(Keys(dialog->RecommendFriends()), (QList<int>{0, 2}));
        QCOMPARE(Nick(dialog->RecommendFriends().value(2)), QString("人2"));
        // Behind the highest key held, so nobody held is overwritten.
        QCOMPARE(Keys(dialog->FindFriends()), (QList<int>{0, 2, 3, 4}));
        QCOMPARE(Nick(dialog->FindFriends().value(2)), QString("人2"));
        QCOMPARE(Nick(dialog->FindFriends().value(3)), QString("人10"));
    }

    void personListPages()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        m_core->File(kPersons, PersonList(People(33)));
        QTRY_COMPARE(dialog->FindFriends().size(), 33);
        QCOMPARE(dialog->FriendPageCount(), 3); // 16 a page
        QCOMPARE(dialog->FriendCount(), 33);
        QCOMPARE(dialog->PageCalls(), QStringList{"ShowResultFriend(0,16,1)"});
        QCOMPARE(dialog->Form()->stackedWidgetFriend->currentIndex(), 0);
        QCOMPARE(dialog->Form()->labelTitleFriendContent->text(), QString());
        const _st_LikeMenInfo p = dialog->FindFriends().value(7);
        QCOMPARE(fixedfield::Utf8(p.szZqId), QString("500007"));
        QCOMPARE(p.nArea, 610000);
        QCOMPARE(p.nSex, 1);
        QCOMPARE(p.nAge, 27);
        QCOMPARE(p.nHeadPic, 7);
        QCOMPARE(fixedfield::Utf8(p.szSignature), QString("签名7"));
    }

    void roomListsFixUpAndCountPagesFromN()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        const QList<Room> rooms = {{20001, "普通游戏群", 55, 2, 0}, // kind 0: picture of its type
                                   {20002, "高级群", 41, 1, 6},     // kind 6 keeps its picture
                                   {0, "无效", 1, 1, 0},            // dropped
                                   {20004, "d", 1, 3, 0},
                                   {20005, "e", 1, 0, 0},
                                   {20006, "f", 1, 0, 0},
                                   {20007, "g", 1, 0, 0}};
        m_core->File(kRooms, RoomList(rooms));
        QTRY_COMPARE(dialog->FindRooms().size(), 6);
        QCOMPARE(dialog->FindRooms().value(0).nPicture, 2);
        QCOMPARE(dialog->FindRooms().value(1).nPicture, 41);
        QVERIFY(!dialog->FindRooms().contains(2));
        QCOMPARE(dialog->RoomCount(), 7);
        QCOMPARE(dialog->RoomPageCount(), 2);
        QCOMPARE(dialog->PageCalls(), QStringList{"ShowResultRoom(0,6,1)"});

        m_core->File(kRecommendRooms, RoomList(rooms.mid(0, 2)));
        QTRY_COMPARE(dialog->RecommendRooms().size(), 2);
        QCOMPARE(dialog->RecommendRooms().value(0).nPicture, 2);
        QCOMPARE(dialog->FindRooms().size(), 2); // the recommendations become the rooms shown

        m_core->File(kRooms, RoomList({}));
        QTRY_VERIFY(dialog->FindRooms().isEmpty());
        QCOMPARE(dialog->Form()->stackedWidgetRoom->currentIndex(), 0); // an empty first page
        QCOMPARE(dialog->RoomPageCount(), 0);
    }

    void failuresShowNothingFound_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("people");
        QTest::newRow("person list") << kPersons << PersonList(People(2), 7) << true;
        QTest::newRow("empty person list") << kPersons << PersonList({}) << true;
        QTest::newRow("room list") << kRooms << RoomList({{20001, "x", 1, 1, 0}}, 7) << false;
    }
    void failuresShowNothingFound()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(bool, people);
        std::unique_ptr<SearchDialog> dialog(Make());
        QStackedWidget *stack =
            people ? dialog->Form()->stackedWidgetFriend : dialog->Form()->stackedWidgetRoom;
        stack->setCurrentIndex(0);
        m_core->File(msgId, body);
        QTRY_COMPARE(stack->currentIndex(), 1);
        QVERIFY(dialog->FindFriends().isEmpty());
        QVERIFY(dialog->FindRooms().isEmpty());
        if (LeReader(body, people ? 0 : 12).u32() != 0)
            QVERIFY(CapturedLog::Text().contains("消息内容7"));
    }

    void unknownReplyIsLogged()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        m_core->File(0x1234, QByteArray(40, '\0'));
        Sentinel(dialog.get());
        QVERIFY(CapturedLog::Text().contains("UI--SearchDialog: the RecvMsg Type=[4660] is UnKnow!!"));
    }

    void malformedRepliesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no whole head") << QByteArray(27, '\x01') << "has no whole head";
        QTest::newRow("short lookup")
            << ClientRequest(kLookup, LookupReply("880001").left(198)) << "shorter than its 199";
        QTest::newRow("short person list")
            << ClientRequest(kPersons, QByteArray(23, '\0')) << "shorter than its 24";
        QTest::newRow("short recommended people")
            << ClientRequest(kRecommendPersons, QByteArray(23, '\0')) << "shorter than its 24";
        QTest::newRow("short recommended rooms")
            << ClientRequest(kRecommendRooms, QByteArray(19, '\0')) << "shorter than its 20";
        QTest::newRow("short room list")
            << ClientRequest(kRooms, QByteArray(19, '\0')) << "shorter than its 20";
    }
    void malformedRepliesChangeNothing()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(QString, logged);
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->QueryFriendToAdd("880001", 0);
        m_core->FileRaw(buffer);
        Sentinel(dialog.get());
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        QVERIFY(dialog->FindFriends().isEmpty());
        QVERIFY(dialog->RecommendFriends().isEmpty());
        QVERIFY(dialog->RecommendRooms().isEmpty());
        QVERIFY(dialog->IsFriendRecommend());
        QCOMPARE(dialog->PendingLookups(), 1);
        QVERIFY(dialog->IsLookupPending());
        QVERIFY(dialog->PageCalls().isEmpty());
    }

    void countsAreClampedToTheRecords_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("logged");
        QTest::newRow("people beyond")
            << kPersons << PersonList(People(2), 0, 9) << 2 << "claims 9 records but holds 2";
        QTest::newRow("people negative")
            << kPersons << PersonList(People(2), 0, -4) << 0 << "claims -4 records";
        QTest::newRow("rooms beyond")
            << kRooms << RoomList({{20001, "a", 1, 1, 0}}, 0, 5) << 1 << "claims 5 records but holds 1";
        QTest::newRow("rooms negative")
            << kRooms << RoomList({{20001, "a", 1, 1, 0}}, 0, -1) << 0 << "claims -1 records";
        QTest::newRow("people beyond a cut record")
            << kPersons << PersonList(People(2), 0, 2).left(24 + 204 + 100) << 1
            << "claims 2 records but holds 1";
    }
    void countsAreClampedToTheRecords()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(int, kept);
        QFETCH(QString, logged);
        std::unique_ptr<SearchDialog> dialog(Make());
        m_core->File(msgId, body);
        QTRY_VERIFY(!dialog->PageCalls().isEmpty() || CapturedLog::Text().contains(logged));
        Sentinel(dialog.get());
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        if (msgId == kPersons)
            QCOMPARE(dialog->FindFriends().size(), kept);
        else
            QCOMPARE(dialog->RoomCount(), kept);
    }

    void textsWithoutZeroStayInTheirFields()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show(); // a shown window stays when the wizard closes
        dialog->QueryFriendToAdd("880001", 0);
        const QString fullName(32, QLatin1Char('N'));
        const QString fullSignature(128, QLatin1Char('S'));
        m_core->File(kLookup, LookupReply("880001", 0, fullName, 3, 0, 20, fullSignature));
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        AddFriendAndRoomDialog *wizard = dialog->AddDialogs().value("880001");
        QCOMPARE(fixedfield::Utf8(wizard->Person().szNickName), fullName);
        QCOMPARE(fixedfield::Utf8(wizard->Person().szSignature), fullSignature);
        wizard->reject();

        QList<Person> people = People(1);
        people[0].nick = QString(40, QLatin1Char('n')); // cut to its 32 bytes by the writer: no zero
        m_core->File(kPersons, PersonList(people));
        QTRY_COMPARE(dialog->FindFriends().size(), 1);
        QCOMPARE(Nick(dialog->FindFriends().value(0)), QString(32, QLatin1Char('n')));
    }

    // ---- Account lookups ------------------------------------------------------

    void lookupRefreshesFriendOrChatPartner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("update");
        QTest::newRow("mode 3 friend") << 3 << "stranger 880001 老张/老张/老张 签名 12 1";
        QTest::newRow("mode 6 chat window") << 6 << "chat 880001 老张/老张/老张 签名 12 1";
    }
    void lookupRefreshesFriendOrChatPartner()
    {
        QFETCH(int, mode);
        QFETCH(QString, update);
        QPointer<SearchDialog> dialog(Make());
        QSignalSpy closed(dialog.data(), &SearchDialog::CloseSearchDlg);
        connect(dialog.data(), &SearchDialog::CloseSearchDlg, dialog.data(), &QObject::deleteLater);
        dialog->QueryFriendToAdd("880001", mode);
        m_core->File(kLookup, LookupReply("880001", 0, "老张", 12, 1, 30, "签名"));
        QTRY_COMPARE(m_main.updates, QStringList{update});
        // Hidden with nothing pending: it closes itself and is deleted once.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(closed.count(), 1);
    }

    void lookupNotices_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("relation");
        QTest::addColumn<QString>("notice");
        QTest::newRow("own account") << QString(kOwnId) << 2 << "不能添加自己为好友";
        QTest::newRow("a friend") << "880001" << 0 << "他（她）已经是您的好友";
    }
    void lookupNotices()
    {
        QFETCH(QString, account);
        QFETCH(int, relation);
        QFETCH(QString, notice);
        NoticeRecorder notices;
        m_main.relations[account] = relation;
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        dialog->QueryFriendToAdd(account, 0);
        m_core->File(kLookup, LookupReply(account));
        QTRY_COMPARE(notices.Texts(), QStringList{notice});
        QCOMPARE(notices.notices.at(0).title, QString("系统提示"));
        QVERIFY(dialog->AddDialogs().isEmpty());
        QVERIFY(dialog->isVisible()); // a shown window stays
    }

    void lookupOpensWizard_data()
    {
        QTest::addColumn<int>("relation");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("autoAdd");
        QTest::addColumn<bool>("shown");
        QTest::newRow("chat partner") << 1 << 0 << 0 << true;
        QTest::newRow("unknown") << 2 << 1 << 0 << true;
        QTest::newRow("mode 2 without auto") << 2 << 2 << 0 << true;
        QTest::newRow("mode 2 auto adds hidden") << 2 << 2 << 1 << false;
        QTest::newRow("auto outside mode 2 is shown") << 2 << 4 << 1 << true;
    }
    void lookupOpensWizard()
    {
        QFETCH(int, relation);
        QFETCH(int, mode);
        QFETCH(int, autoAdd);
        QFETCH(bool, shown);
        m_main.relations["880001"] = relation;
        std::unique_ptr<SearchDialog> dialog(Make());
        m_core->File(kRecommendPersons, PersonList(People(3)));
        QTRY_COMPARE(dialog->RecommendFriends().size(), 3);
        dialog->QueryFriendToAdd("880001", mode, autoAdd, "我是小明");
        m_core->File(kLookup, LookupReply("880001", 0, "老张", 12, 1, 30, "签名"));
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        AddFriendAndRoomDialog *wizard = dialog->AddDialogs().value("880001");
        QVERIFY(wizard->IsPersonForm());
        QCOMPARE(wizard->Mode(), mode);
        QCOMPARE(wizard->PresetGroupId(), autoAdd);
        QCOMPARE(wizard->PresetRemark(), QString("我是小明"));
        QCOMPARE(wizard->MainWindowOf(), static_cast<ISearchMainWindow *>(&m_main));
        QCOMPARE(wizard->isVisible(), shown);
        QCOMPARE(wizard->NextCount(), shown ? 0 : 1);
        QCOMPARE(wizard->RecommendFriends().size(), 3);
        const _st_LikeMenInfo &p = wizard->Person();
        QCOMPARE(fixedfield::Utf8(p.szZqId), QString("880001"));
        QCOMPARE(Nick(p), QString("老张"));
        QCOMPARE(fixedfield::Utf8(p.szSignature), QString("签名"));
        QCOMPARE(p.nHeadPic, 12);
        QCOMPARE(p.nSex, 1);
        QCOMPARE(p.nAge, 30);
        QCOMPARE(p.nArea, 0);
        QPointer<AddFriendAndRoomDialog> gone(wizard);
        wizard->reject();
        QVERIFY(dialog->AddDialogs().isEmpty());
        QTRY_VERIFY(gone.isNull());
    }

    void shortLookupFormCarriesNoEarlierAutoFlag()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->QueryFriendToAdd("880001", 2, 1, "自动");
        dialog->QueryFriendToAdd("880002", 2);
        m_core->File(kLookup, LookupReply("880002"));
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        AddFriendAndRoomDialog *wizard = dialog->AddDialogs().value("880002");
        QCOMPARE(wizard->PresetGroupId(), 0);
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->NextCount(), 0);
        wizard->reject();
    }

    void olderAnswerIsDroppedButCounted()
    {
        QPointer<SearchDialog> dialog(Make());
        QSignalSpy closed(dialog.data(), &SearchDialog::CloseSearchDlg);
        connect(dialog.data(), &SearchDialog::CloseSearchDlg, dialog.data(), &QObject::deleteLater);
        dialog->QueryFriendToAdd("880001", 0);
        dialog->QueryFriendToAdd("880002", 0);
        m_core->File(kLookup, LookupReply("880001"));
        QTRY_COMPARE(dialog->PendingLookups(), 1);
        QVERIFY(dialog->AddDialogs().isEmpty());
        QCOMPARE(closed.count(), 0);

        m_core->File(kLookup, LookupReply("880002"));
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        QCOMPARE(dialog->PendingLookups(), 0);
        QCOMPARE(closed.count(), 0); // the wizard is open

        dialog->AddDialogs().value("880002")->reject();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(closed.count(), 1);
    }

    void failedLookupClosesHiddenWindow()
    {
        QPointer<SearchDialog> dialog(Make());
        connect(dialog.data(), &SearchDialog::CloseSearchDlg, dialog.data(), &QObject::deleteLater);
        dialog->QueryFriendToAdd("999999", 0);
        m_core->File(kLookup, LookupReply("999999", 1));
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(m_main.updates.isEmpty());
    }

    void tenDigitIdFindsItsWizard()
    {
        QPointer<SearchDialog> dialog(Make());
        QSignalSpy closed(dialog.data(), &SearchDialog::CloseSearchDlg);
        connect(dialog.data(), &SearchDialog::CloseSearchDlg, dialog.data(), &QObject::deleteLater);
        dialog->QueryFriendToAdd("4000000001", 0);
        m_core->File(kLookup, LookupReply("4000000001"));
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        QSignalSpy wizardClosed(dialog->AddDialogs().value("4000000001"),
                                &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        dialog->AddDialogs().value("4000000001")->reject();
        QCOMPARE(wizardClosed.count(), 1);
        QCOMPARE(wizardClosed.at(0).at(0).toString(), QString("4000000001"));
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(closed.count(), 1);
    }

    // A close from outside (the window manager's close, Alt+F4) ends the window as its own close
    // button does: announced once, so the main window drops it and the next opening starts afresh;
    // with a lookup pending it is only hidden until the answer comes.
    void outsideCloseAnnouncesLikeTheCloseButton_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing pending") << false;
        QTest::newRow("lookup pending") << true;
    }
    void outsideCloseAnnouncesLikeTheCloseButton()
    {
        QFETCH(bool, pending);
        QPointer<SearchDialog> dialog(Make());
        // A window left behind would take the replies meant for the next tests.
        const auto leftBehind = qScopeGuard([&dialog]() { delete dialog.data(); });
        QSignalSpy closed(dialog.data(), &SearchDialog::CloseSearchDlg);
        connect(dialog.data(), &SearchDialog::CloseSearchDlg, dialog.data(), &QObject::deleteLater);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        if (pending)
            dialog->QueryFriendToAdd("999999", 0);
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        if (pending) {
            QCOMPARE(closed.count(), 0);
            m_core->File(kLookup, LookupReply("999999", 1));
        }
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(closed.count(), 1);
    }

    void secondLookupWaitsWhileTheFirstNoticeIsOpen()
    {
        // The real message box; the main window deletes the window at once.
        SearchDialog *dialog = Make();
        QPointer<SearchDialog> alive(dialog);
        int deletions = 0;
        connect(dialog, &SearchDialog::CloseSearchDlg, [&]() {
            ++deletions;
            delete dialog;
        });
        dialog->QueryFriendToAdd(kOwnId, 0);
        dialog->QueryFriendToAdd(kOwnId, 0);
        m_core->File(kLookup, LookupReply(kOwnId));

        int notices = 0;
        bool waited = false;
        WhenShown<NoticeDialog>([&](NoticeDialog *first) {
            ++notices;
            // The second answer arrives while the first box is open. Qt holds
            // back the poll timer whose handler is on the stack; any other
            // call of the poll must leave the answer waiting too.
            m_core->File(kLookup, LookupReply(kOwnId));
            for (int i = 0; i < 3; ++i)
                alive->RecvMessageHandle();
            waited = alive && alive->PendingLookups() == 2 && notices == 1;
            WhenShown<NoticeDialog>([&](NoticeDialog *second) {
                ++notices;
                second->OnBtnAccept();
            });
            first->OnBtnAccept();
        });
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
        QVERIFY(waited);
        QCOMPARE(notices, 2);
        QCOMPARE(deletions, 1);
    }

    // ---- Hot labels, keys, address box -----------------------------------------

    void hotLabelSearches()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QPushButton *label = nullptr;
        for (QPushButton *b : dialog->Form()->widgetFriendHotTag->findChildren<QPushButton *>("btnHotLabel"))
            if (b->text() == "快三")
                label = b;
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(dialog->Form()->lineEditKeyword->text(), QString("快三"));
        QTRY_VERIFY(dialog->Form()->lineEditKeyword->hasFocus());
        QCOMPARE(m_core->SentIds(), QList<quint32>{12});
        QCOMPARE(LeReader(m_core->sent.at(0).body, 12).text(32), QByteArray("快三"));

        QStringList roomLabels;
        for (QPushButton *b : dialog->Form()->widgetRoomHotTag->findChildren<QPushButton *>("btnHotLabel"))
            roomLabels << b->text();
        QCOMPARE(roomLabels, (QStringList{"快三", "11选5", "快乐8"}));
        QTest::mouseClick(dialog->Form()->widgetRoomHotTag->findChildren<QPushButton *>("btnHotLabel").at(1),
                          Qt::LeftButton);
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 88}));
    }

    void returnAndEnterSearchOnTheCurrentTab()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QCOMPARE(m_core->SentIds(), QList<quint32>{12});
        dialog->Form()->tabWidgetSearch->setCurrentIndex(1);
        Type(dialog->Form()->lineEditRoom, "游戏");
        QTest::keyClick(dialog.get(), Qt::Key_Enter);
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 88}));
        QTest::keyClick(dialog.get(), Qt::Key_A);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(m_core->SentIds(), (QList<quint32>{12, 88}));
    }

    void addressBoxListsTopLevelAreas()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        QComboBox *box = dialog->Form()->comboBoxAdress;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i) + "=" + box->itemData(i).toString();
        QCOMPARE(items, QStringList{"不限=0"} + FixtureTopAreas());
        QCOMPARE(box->currentIndex(), 0);
        QStringList sexes;
        for (int i = 0; i < dialog->Form()->comboBoxSex->count(); ++i)
            sexes << dialog->Form()->comboBoxSex->itemText(i) + "=" +
                         dialog->Form()->comboBoxSex->itemData(i).toString();
        QCOMPARE(sexes, (QStringList{"不限=2", "男=0", "女=1"}));
        QCOMPARE(dialog->Form()->comboBoxAge->count(), 5);
        QCOMPARE(dialog->Form()->comboBoxAge->itemText(4), QString("超过41"));
    }

    void missingAreaDatabaseLeavesOnlyAny()
    {
        QVERIFY(QFile::remove(m_folder->FilePath("data.db")));
        std::unique_ptr<SearchDialog> dialog(Make());
        QComboBox *box = dialog->Form()->comboBoxAdress;
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QString("不限"));
        QVERIFY(CapturedLog::Text().contains("sqlite of single Info connect is err!"));
        QVERIFY(!QFile::exists(m_folder->FilePath("data.db"))); // never created
    }
};

QTEST_MAIN(TestSearchDialog)
#include "tst_searchdialog.moc"
