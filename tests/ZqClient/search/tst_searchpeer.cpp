// The search window through the login link (Quillet) against the IM peer's
// search data: recommendations, a keyword with many matches, an account the
// peer knows, and the peer's malformed answers.
#include "searchtesting.h"

#include "search/addfriendandroomdialog.h"
#include "search/searchcontentdialog.h"
#include "search/searchdialog.h"
#include "search/searchdialogui.h"

#include "Quillet/quillet.h"
#include "core/cbuildmessage.h"

#include "capturedlog.h"
#include "imloginpeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QLabel>
#include <QtTest>

using namespace searchtest;

namespace {

// The link delivers into the real scheduler's mailboxes and the test sees
// which replies came.
struct Delivery
{
    // The real scheduler that each message goes on to once its id is noted.
    IMChatSch *scheduler = nullptr;
    // Message ids in order of arrival, repeats included, so a wait on an id also succeeds when the
    // reply came before the wait began.
    QList<quint32> ids;
};

// The link knows its context only as an IMChatSch pointer, but init hands it the address of
// m_delivery, cast. The cast here must mirror that one exactly: nothing may use context as a
// scheduler, and the real one is reached through the scheduler field.
void Deliver(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    auto *delivery = reinterpret_cast<Delivery *>(context);
    // The id is the 32-bit number read from position 7 of the message.
    delivery->ids << LeReader(message, 7).u32();
    IMChatSch::RecvMsgCallBack(delivery->scheduler, windowCode, key, message);
}

// Keeps the order of the list, so comparing two results checks the order of the people as well as
// who is in it.
QStringList Ids(const QList<ImLoginPeer::SearchPerson> &people)
{
    QStringList out;
    for (const auto &p : people)
        out << p.id;
    return out;
}

// A QMap is walked by ascending key, so the ids come out by position number and can be compared
// directly with a list from the peer.
QStringList Ids(const QMap<int, _st_LikeMenInfo> &map)
{
    QStringList out;
    for (const auto &p : map)
        out << fixedfield::Utf8(p.szZqId);
    return out;
}

} // namespace

// Each test function, and each row of a data-driven one, runs between its own init and cleanup, so
// every test talks to a new peer over a new link and changes to the peer's data don't carry over.
class TestSearchPeer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<Core> m_core;
    std::unique_ptr<ImLoginPeer> m_peer;
    std::unique_ptr<Quillet> m_link;
    // The link holds this member's address as its context. init assigns a new value in place, so
    // the address stays the same from test to test.
    Delivery m_delivery;
    StandInMainWindow m_main;

    // The caller owns the dialog and puts it in a unique_ptr. The short poll and pause times let
    // answers show up well within the default five seconds of the QTRY macros.
    SearchDialog *Make()
    {
        SearchDialog::Timing timing;
        timing.pollMs = 5;
        timing.lookupPauseMs = 1;
        return new SearchDialog(QString::fromLatin1(kOwnId), &m_main, nullptr, timing);
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }

    // The order matters: the area database is written before the core is made, the peer listens
    // before its port is asked for, and the callback is set before the link connects, so the first
    // reply is not missed.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(WriteAreaFixture(m_folder->FilePath("data.db")));
        m_core = std::make_unique<Core>();
        m_peer = std::make_unique<ImLoginPeer>();
        m_peer->SetSearchData(true);
        QVERIFY(m_peer->Listen());

        // Starts with no ids, so the waits below are met by replies on this link and not by those
        // of the test before.
        m_delivery = Delivery{m_core->scheduler.get(), {}};
        m_link = std::make_unique<Quillet>();
        m_link->SetConnectRetryMs(20);
        m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_peer->Port());
        auto *context = reinterpret_cast<IMChatSch *>(&m_delivery);
        m_link->ISetParentObj(context);
        m_link->SetCallBack(context, &Deliver);
        m_link->ISetLoginUserId(QString::fromLatin1(kOwnId));
        m_link->ConnectTcp();
        // The request below goes out only after this reply has come.
        QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4103), 5000);
        // The body is the own id in a field of 128 bytes and a 32-bit 1. One zero byte follows the
        // finished request.
        m_link->IEntryObjMsgHandler(ClientRequest(2, LeWriter().text(kOwnId, 128).i32(1).data()) +
                                    QByteArray(1, '\0'));
        QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4354), 5000);
        // From here the window's requests go out on the link.
        m_core->scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
            // Requests for other link numbers are dropped here. m_link is looked up at the time of
            // the call, through this.
            if (link == 2)
                m_link->IEntryObjMsgHandler(message);
        });
        // The connection's own lines are removed, so a test that searches the log finds only what
        // its own steps caused.
        CapturedLog::Clear();
    }
    // Tears down in the reverse order of init. The link goes first because it is connected to the
    // peer and delivers into the core's scheduler; the folder goes last because the core was set
    // up over its files.
    void cleanup()
    {
        m_link.reset();
        m_peer.reset();
        m_core.reset();
        m_folder.reset();
    }

    // Both recommendation lists are filled by one request, and until a search is made the find
    // lists hold the same people and rooms.
    void openingKeepsRecommendedPeopleAndRooms()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        dialog->SendRecommendRequest();
        QTRY_COMPARE(dialog->RecommendFriends().size(), 20);
        QTRY_COMPARE(dialog->RecommendRooms().size(), 6);
        QCOMPARE(Ids(dialog->RecommendFriends()), Ids(ImLoginPeer::SearchPeople().mid(0, 20)));
        QCOMPARE(Ids(dialog->FindFriends()), Ids(dialog->RecommendFriends()));
        const ImLoginPeer::SearchPerson first = ImLoginPeer::SearchPeople().at(0);
        // Positions count from 0, so value(0) is the peer's first person. A missing key would give
        // an empty record and fail the name check below.
        const _st_LikeMenInfo held = dialog->RecommendFriends().value(0);
        QCOMPARE(fixedfield::Utf8(held.szNickName), first.nick);
        QCOMPARE(fixedfield::Utf8(held.szSignature), first.signature);
        QCOMPARE(held.nArea, first.area);
        QCOMPARE(held.nAge, first.age);
        QCOMPARE(held.nHeadPic, first.headPic);

        const QList<ImLoginPeer::SearchRoom> rooms = ImLoginPeer::SearchRooms();
        QCOMPARE(dialog->FindRooms().size(), 6);
        for (int i = 0; i < 6; ++i) {
            const _st_RoomInfo room = dialog->FindRooms().value(i);
            QCOMPARE(fixedfield::Utf8(room.szRoomName), rooms.at(i).name);
            QCOMPARE(room.nMemberCount, rooms.at(i).members);
            QCOMPARE(room.nRoomLevel, rooms.at(i).kind);
            // Ordinary rooms (kind 0) show the picture of their type.
            QCOMPARE(room.nPicture, rooms.at(i).kind == 0 ? rooms.at(i).type : rooms.at(i).headPic);
        }
    }

    // The peer has more matches than one request asks for, so the window has to hold exactly the
    // requested range.
    void keywordBringsTheFirst46InThePeersOrder()
    {
        const QList<ImLoginPeer::SearchPerson> matches =
            ImLoginPeer::MatchPeople(QStringLiteral("彩"), 2, 0, 0);
        // With 46 matches or fewer, the size check below could not tell a cut list from a complete
        // one.
        QVERIFY(matches.size() > 46);
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        // insert() puts text in the box without key events, so this Shift is the one key press the
        // box gets.
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert(QStringLiteral("彩"));
        dialog->OnBtnSearchFriend();
        QTRY_COMPARE(dialog->FindFriends().size(), 46);
        QCOMPARE(Ids(dialog->FindFriends()), Ids(matches.mid(0, 46)));
        // At 16 cards to a page, 46 people fill two pages and leave 14 for the third.
        QCOMPARE(dialog->FriendPageCount(), 3);
        const ImLoginPeer::SearchCriteria asked = m_peer->LastSearch();
        QCOMPARE(asked.keyword, QStringLiteral("彩"));
        QCOMPARE(asked.from, 0);
        // The range includes both ends: 0 to 45 is 46 people.
        QCOMPARE(asked.to, 45);
        QCOMPARE(asked.sex, 2);
    }

    void resultPagesShowThePeersPeople()
    {
        const QList<ImLoginPeer::SearchPerson> matches =
            ImLoginPeer::MatchPeople(QStringLiteral("彩"), 2, 0, 0);
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert(QStringLiteral("彩"));
        // Starts the search with the Return key on the dialog, where the other tests call the
        // button's slot.
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QTRY_COMPARE(dialog->FriendCards(0).size(), 16);
        // The peer's people live in the fixture's top-level areas, so the
        // city part names the province again; a name of more than two
        // Chinese characters loses its last one in the short text.
        const QMap<int, QPair<QString, QString>> areaTexts = {
            {110000, {QStringLiteral("北京  北京"), QStringLiteral("北京市  北京市")}},
            {310000, {QStringLiteral("上海  上海"), QStringLiteral("上海市  上海市")}},
            {440000, {QStringLiteral("广东  广东"), QStringLiteral("广东省  广东省")}},
            {610000, {QStringLiteral("陕西  陕西"), QStringLiteral("陕西省  陕西省")}},
            {820000, {QStringLiteral("澳门  澳门"), QStringLiteral("澳门  澳门")}},
        };
        for (int page = 0; page < 2; ++page) {
            const QList<SearchContentDialog *> &cards = dialog->FriendCards(page);
            QCOMPARE(cards.size(), 16);
            for (int i = 0; i < 16; ++i) {
                // Card i of a page is match page * 16 + i, so card 3 of page 1 is match 19.
                const ImLoginPeer::SearchPerson &expected = matches.at(page * 16 + i);
                QCOMPARE(fixedfield::Utf8(cards.at(i)->Person().szNickName), expected.nick);
                QLabel *name = cards.at(i)->findChild<QLabel *>("labelName");
                QCOMPARE(name->text(), expected.nick);
                // An area without a row in the table fails here with its number, rather than below
                // as a comparison with empty texts.
                QVERIFY2(areaTexts.contains(expected.area), qPrintable(QString::number(expected.area)));
                QString area, tip;
                // Several labels can share this object name, so their texts and tool tips are
                // joined before they are compared.
                for (QLabel *label : cards.at(i)->findChildren<QLabel *>("labelFriendSignalAndAdress")) {
                    area += label->text();
                    tip += label->toolTip();
                }
                QCOMPARE(area, areaTexts.value(expected.area).first);
                QCOMPARE(tip, areaTexts.value(expected.area).second);
            }
            // Clicked after page 0 only, which is why the dialog must end on page 1.
            if (page == 0)
                QTest::mouseClick(dialog->Form()->btnFriendDownPage, Qt::LeftButton);
        }
        QCOMPARE(dialog->FriendPage(), 1);
    }

    // Paging forward makes the window ask for more, starting after the people it already holds and
    // not after the range it asked for.
    void followUpReachesThePeer()
    {
        const QList<ImLoginPeer::SearchPerson> matches =
            ImLoginPeer::MatchPeople(QStringLiteral("彩"), 2, 0, 0);
        m_peer->SetAnswerBeyondRange(true);
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert(QStringLiteral("彩"));
        dialog->OnBtnSearchFriend();
        // The answer is larger than the 46 asked for. With at least 64 matches the window holds
        // 64, four full pages of 16, and the next request must run from 64 to 109.
        const int first = qMin(64, matches.size());
        QTRY_COMPARE(dialog->FindFriends().size(), first);
        QVERIFY(dialog->FriendPageCount() >= 4);
        QTest::mouseClick(dialog->Form()->btnFriendDownPage, Qt::LeftButton);
        // The first search left from at 0, so this waits until the second request has reached the
        // peer.
        QTRY_COMPARE(m_peer->LastSearch().from, first);
        QCOMPARE(m_peer->LastSearch().to, first + 45);
        QCOMPARE(m_peer->LastSearch().keyword, QStringLiteral("彩"));
    }

    void roomKeywordShowsSixToAPage()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        // The first character of an existing room's name, so at least one room matches.
        const QString keyword = ImLoginPeer::SearchRooms().at(0).name.left(1);
        dialog->SearchRoomByKeyword(keyword);
        QTRY_VERIFY(!dialog->RoomCards(0).isEmpty());
        QVERIFY(dialog->RoomCards(0).size() <= 6);
        QCOMPARE(dialog->RoomCards(0).size(), qMin(6, dialog->FindRooms().size()));
        QCOMPARE(dialog->RoomCards(0).at(0)->Room().nRoomId, dialog->FindRooms().first().nRoomId);
    }

    // Index 2 of the sex box must reach the peer as 1, and index 4 of the address box as area
    // 610000. With no keyword, the conditions alone choose the people.
    void conditionsFilterAtThePeer()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        dialog->Form()->comboBoxSex->setCurrentIndex(2);    // woman
        dialog->Form()->comboBoxAdress->setCurrentIndex(4); // 陕西省
        dialog->OnBtnSearchFriend();
        const QList<ImLoginPeer::SearchPerson> expected = ImLoginPeer::MatchPeople(QString(), 1, 0, 610000);
        // An empty expectation would equal the still empty dialog at once and prove nothing.
        QVERIFY(!expected.isEmpty());
        QTRY_COMPARE(Ids(dialog->FindFriends()), Ids(expected));
    }

    void lookupOfAKnownStrangerOpensTheWizard()
    {
        const ImLoginPeer::SearchPerson person = ImLoginPeer::SearchPeople().at(5);
        std::unique_ptr<SearchDialog> dialog(Make());
        // The dialog itself is not shown; the wizard must become visible all the same.
        dialog->QueryFriendToAdd(person.id, 0);
        QTRY_COMPARE(dialog->AddDialogs().size(), 1);
        AddFriendAndRoomDialog *wizard = dialog->AddDialogs().value(person.id);
        QVERIFY(wizard->isVisible());
        QCOMPARE(fixedfield::Utf8(wizard->Person().szNickName), person.nick);
        QCOMPARE(wizard->Person().nHeadPic, person.headPic);
        // The lookup asked for them first; the person being added is left out.
        QCOMPARE(wizard->RecommendFriends().size(), 19);
        wizard->reject();
    }

    // Two accounts the peer knows answer the look-up each with its own card,
    // not one shared stand-in.
    void lookupAnswersEachAccountsOwnCard()
    {
        // The two cards differ in name, signature and picture, so an answer with the wrong card
        // fails whichever field is looked at.
        ImLoginPeer::SearchPerson first, second;
        first.id = QStringLiteral("100200310");
        first.nick = QStringLiteral("周八");
        first.signature = QStringLiteral("周末见");
        first.headPic = 9;
        second.id = QStringLiteral("100200311");
        second.nick = QStringLiteral("吴九");
        second.signature = QStringLiteral("加我请留言");
        second.headPic = 14;
        // Both accounts are registered before the first look-up, so the peer has to choose between
        // them by id.
        for (const ImLoginPeer::SearchPerson &card : {first, second}) {
            m_peer->AddKnownAccount(card.id);
            m_peer->SetAccountCard(card);
        }
        for (const ImLoginPeer::SearchPerson &card : {first, second}) {
            // A new dialog for each account, so its map of wizards starts empty.
            std::unique_ptr<SearchDialog> dialog(Make());
            dialog->QueryFriendToAdd(card.id, 0);
            QTRY_VERIFY(dialog->AddDialogs().contains(card.id));
            AddFriendAndRoomDialog *wizard = dialog->AddDialogs().value(card.id);
            QCOMPARE(fixedfield::Utf8(wizard->Person().szNickName), card.nick);
            QCOMPARE(fixedfield::Utf8(wizard->Person().szSignature), card.signature);
            QCOMPARE(wizard->Person().nHeadPic, card.headPic);
            wizard->reject();
        }
    }

    // A person list carries the friend-check rule of the account's card.
    void personListsCarryTheAccountsRule_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<int>("rule");
        // No card is set here, so the expected rule is the one in the peer's own search data.
        QTest::newRow("search person as it is") << false << ImLoginPeer::RuleZeroPerson().friendCheck;
        QTest::newRow("its account asks first") << true << 3;
    }
    void personListsCarryTheAccountsRule()
    {
        QFETCH(bool, card);
        QFETCH(int, rule);
        ImLoginPeer::SearchPerson person = ImLoginPeer::RuleZeroPerson();
        // The card changes the signature along with the rule, and both must appear in the list in
        // place of the search data's values.
        if (card) {
            person.friendCheck = rule;
            person.signature = QStringLiteral("先打招呼");
            m_peer->SetAccountCard(person);
        }
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert(person.nick);
        dialog->OnBtnSearchFriend();
        QTRY_COMPARE(dialog->FindFriends().size(), 1);
        const _st_LikeMenInfo found = dialog->FindFriends().first();
        QCOMPARE(fixedfield::Utf8(found.szZqId), person.id);
        // QCOMPARE needs the same type on both sides, hence the cast.
        QCOMPARE(int(found.nFriendCheck), rule);
        QCOMPARE(fixedfield::Utf8(found.szSignature), person.signature);
    }

    void roomWithoutMatchShowsAnEmptyPage()
    {
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        dialog->SearchRoomByKeyword(QStringLiteral("没有这个群"));
        // Checked without waiting: the page is switched when the search starts, before an answer
        // can arrive.
        QCOMPARE(dialog->Form()->stackedWidgetRoom->currentIndex(), 1);
        // The room list is empty both before and after this answer, so the page call is what shows
        // that the answer was handled.
        QTRY_COMPARE(dialog->PageCalls().size(), 1);
        QCOMPARE(dialog->RoomCount(), 0);
        // A search that finds nothing must not block the next one.
        dialog->SearchRoomByKeyword(QStringLiteral("游戏"));
        QTRY_COMPARE(dialog->FindRooms().size(), 2);
    }

    // The people column is the number expected in the find list at the end. A wrong count still
    // leaves the 20 records that really came, while a short body or a failure result leaves none.
    void malformedAnswersAreDropped_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("people");
        QTest::addColumn<QString>("logged");
        using F = ImLoginPeer::SearchFault;
        QTest::newRow("short person list")
            << int(F::ShortBody) << "people" << 0 << "HandleQueryFriendVagueResp";
        QTest::newRow("person count beyond") << int(F::CountBeyondRecords) << "people" << 20 << "cut to them";
        QTest::newRow("negative person count") << int(F::NegativeCount) << "people" << 20 << "cut to them";
        QTest::newRow("failed person list") << int(F::NonZeroResult) << "people" << 0 << "消息内容7";
        QTest::newRow("short lookup") << int(F::ShortBody) << "lookup" << 0 << "HandleQueryFriendexactResp";
        QTest::newRow("failed lookup") << int(F::NonZeroResult) << "lookup" << 0 << "lookup failed with 1";
        QTest::newRow("short room list")
            << int(F::ShortBody) << "rooms" << 0 << "HandleQueryInterestedRoomResp";
    }
    void malformedAnswersAreDropped()
    {
        QFETCH(int, fault);
        QFETCH(QString, request);
        QFETCH(int, people);
        QFETCH(QString, logged);
        std::unique_ptr<SearchDialog> dialog(Make());
        dialog->show();
        if (request == "lookup") {
            // With recommendations held, the lookup sends 8 alone.
            CBuildMessage::BuildSeachInterestedPerson(kOwnId);
            QTRY_COMPARE(dialog->RecommendFriends().size(), 20);
            people = 20;
        }
        // Set after the recommendations have arrived, so in the lookup rows the fault falls on the
        // look-up's answer and not on theirs.
        m_peer->SetNextSearchFault(ImLoginPeer::SearchFault(fault));
        if (request == "people")
            CBuildMessage::BuildSeachInterestedPerson(kOwnId);
        else if (request == "rooms")
            CBuildMessage::BuildSeachInterestedRoom(kOwnId, 0);
        else
            dialog->QueryFriendToAdd(ImLoginPeer::SearchPeople().at(1).id, 0);
        // A failure prints the whole captured log, which shows what was written instead.
        QTRY_VERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        // The link keeps working: an answer that follows is taken whole.
        dialog->OnBtnSearchRoom();
        dialog->SearchRoomByKeyword(QStringLiteral("晨光球"));
        QTRY_COMPARE(dialog->FindRooms().size(), 1);
        // Checked after the room answer, which was asked for later than the faulty one, so
        // leftovers of the faulty answer would be visible by now.
        QCOMPARE(dialog->FindFriends().size(), people);
        QVERIFY(dialog->AddDialogs().isEmpty());
        QVERIFY(dialog->RecommendRooms().isEmpty());
    }
};

QTEST_MAIN(TestSearchPeer)
#include "tst_searchpeer.moc"
