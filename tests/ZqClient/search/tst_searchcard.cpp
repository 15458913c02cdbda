// The search result card: the layouts of the five types, the head-picture
// kinds, the painted frame, the area names from the program folder's
// "data.db", and the add and look-at flows against a recording main window
// and the wizard and member-manager stand-ins.
#include "searchtesting.h"

#include "rooms/roommemmanage.h"
#include "search/addfriendandroomdialog.h"
#include "search/searchcontentdialog.h"

#include "BaseClass/bytereader.h"

#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/iwidgetkitowner.h"

#include "capturedlog.h"
#include "dialogwatch.h"
#include "noticerecorder.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace searchtest;

namespace {

_st_LikeMenInfo PersonRecord(const QString &id, const QString &nick, int area, int sex, int age = 25,
                             int pic = 7)
{
    _st_LikeMenInfo p;
    fixedfield::Set(p.szZqId, id.toUtf8());
    fixedfield::Set(p.szNickName, nick.toUtf8());
    p.nArea = area;
    p.nSex = sex;
    p.nAge = age;
    p.nHeadPic = pic;
    return p;
}

_st_RoomInfo RoomRecord(int id, const QString &name, int kind, int joinRule = 0)
{
    _st_RoomInfo r;
    r.nRoomId = id;
    r.nRoomNum = id + 1;
    r.nJoinRule = joinRule;
    fixedfield::Set(r.szRoomName, name.toUtf8());
    fixedfield::Set(r.szIntroduce, QStringLiteral("一个好群").toUtf8());
    r.nPicture = 4;
    r.nMemberCount = 12;
    r.nMaxMember = 200;
    r.nRoomType = 2;
    r.nRoomLevel = kind;
    return r;
}

QStringList LabelTexts(QWidget *card, const QString &name)
{
    QStringList out;
    for (QLabel *label : card->findChildren<QLabel *>(name))
        out << label->text();
    return out;
}

} // namespace

class TestSearchCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Core> m_core;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<StandInMainWindow> m_main;
    RecordingOwner m_owner;
    Friend m_friend;
    Friend m_partner;

    std::unique_ptr<SearchContentDialog> Person(const _st_LikeMenInfo &p, int type = 0)
    {
        QMap<int, _st_LikeMenInfo> recommended;
        recommended.insert(0, PersonRecord("700001", QStringLiteral("推荐"), 610100, 0));
        return std::make_unique<SearchContentDialog>(recommended, p, m_main.get(), type);
    }
    std::unique_ptr<SearchContentDialog> RoomCard(const _st_RoomInfo &r, int type = 3)
    {
        QMap<int, _st_RoomInfo> recommended;
        recommended.insert(0, RoomRecord(9001, QStringLiteral("推荐群"), 0));
        return std::make_unique<SearchContentDialog>(recommended, r, m_main.get(), type);
    }

private slots:
    void initTestCase()
    {
        CapturedLog::Install();
        WidgetKit::SetOwner(&m_owner);
        m_friend.setGroupId(3);
        m_partner.setGroupId(kStrangerGroupId);
    }
    void cleanupTestCase()
    {
        WidgetKit::SetOwner(nullptr);
        CapturedLog::Uninstall();
    }
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(WriteAreaFixture(m_folder->FilePath("data.db")));
        m_core = std::make_unique<Core>();
        m_main = std::make_unique<StandInMainWindow>();
        m_main->friends.insert("600001", &m_friend);
        m_main->friends.insert("600002", &m_partner);
        _STROOMINFOOFUSER_RESP_ member;
        member.nRoomId = 501;
        member.nRole = 1;
        m_main->rooms.insert(501, member);
        member.nRoomId = 506;
        m_main->rooms.insert(506, member);
        m_owner.status = 0;
        CapturedLog::Clear();
    }
    void cleanup()
    {
        m_main.reset();
        m_core.reset();
        m_folder.reset();
    }

    // ---- Layouts ------------------------------------------------------------

    void layoutsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("elisions");
        QTest::newRow("0 person") << 0 << QSize(174, 78)
                                  << QStringList{"btnHeadPic", "labelName", "labelSexWoman", "btnAddFriend"}
                                  << QStringList{"labelName 80", "labelFriendSignalAndAdress 70"};
        QTest::newRow("1 person with age")
            << 1 << QSize(174, 78) << QStringList{"btnHeadPic", "searchNickName", "labelLine", "btnAddFriend"}
            << QStringList{"searchNickName 80", "labelFriendSignalAndAdress 70"};
        QTest::newRow("2 recommended person")
            << 2 << QSize(60, 100) << QStringList{"btnHeadPic", "labelName", "btnAddRecFriend"}
            << QStringList{"labelName 40"};
        QTest::newRow("3 room") << 3 << QSize(250, 170)
                                << QStringList{"widgetTopRoom", "labelRoomIcon", "labelAddRIcon",
                                               "btnAddRoom"}
                                << QStringList{"labelName 70", "labelRoomContent 500"};
        QTest::newRow("4 recommended room")
            << 4 << QSize(140, 86) << QStringList{"widgetTopRoom", "labelRoomIcon", "btnAddRoom"}
            << QStringList{"labelName 70"};
    }
    void layoutsByType()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(QStringList, names);
        QFETCH(QStringList, elisions);
        auto card = type <= 2 ? Person(PersonRecord("600009", QStringLiteral("小明"), 610100, 1, 31), type)
                              : RoomCard(RoomRecord(777, QStringLiteral("大家的群"), 0), type);
        QCOMPARE(card->size(), size);
        QCOMPARE(card->minimumSize(), size);
        QCOMPARE(card->maximumSize(), size);
        QVERIFY(card->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(card->windowType() != Qt::Tool &&
                !card->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
        for (const QString &name : names)
            QVERIFY2(card->findChild<QWidget *>(name), qPrintable(name));
        for (const QString &elision : elisions)
            QVERIFY2(m_main->elisions.contains(elision), qPrintable(m_main->elisions.join('|')));
        if (type <= 2) {
            QVERIFY(LabelTexts(card.get(), type == 1 ? "searchNickName" : "labelName").contains("小明"));
        } else {
            QVERIFY(LabelTexts(card.get(), "labelName").contains("大家的群"));
            QVERIFY(LabelTexts(card.get(), "labelRoomContent").contains("12/200"));
        }
        if (type == 1)
            QVERIFY(LabelTexts(card.get(), "labelFriendSignalAndAdress").contains("31岁"));
        if (type == 0 || type == 1) {
            QLabel *area = nullptr;
            for (QLabel *label : card->findChildren<QLabel *>("labelFriendSignalAndAdress"))
                if (!label->toolTip().isEmpty())
                    area = label;
            QVERIFY(area);
            QCOMPARE(area->text(), QString("陕西  西安"));
            QCOMPARE(area->toolTip(), QString("陕西省  西安市"));
        }
        if (type == 3)
            QVERIFY(LabelTexts(card.get(), "labelRoomContent").contains("游戏"));
    }

    void textsFromTheServerArePlain()
    {
        auto card = Person(PersonRecord("600009", "<b>x</b>", 610100, 0));
        QLabel *name = card->findChild<QLabel *>("labelName");
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), QString("<b>x</b>"));
    }

    void sexIcon_data()
    {
        QTest::addColumn<int>("sex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("man") << 0 << "labelSexMan" << true;
        QTest::newRow("woman") << 1 << "labelSexWoman" << true;
        QTest::newRow("2") << 2 << "labelSexMan" << false;
        QTest::newRow("-1") << -1 << "labelSexMan" << false;
    }
    void sexIcon()
    {
        QFETCH(int, sex);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        auto card = Person(PersonRecord("600009", "n", 610100, sex));
        QLabel *icon = card->findChild<QLabel *>(name);
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(12, 13));
        QCOMPARE(!icon->isHidden(), shown);
    }

    void headPictureKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("pictureKind");
        QTest::newRow("person") << 0 << 0 << 7 << 1;
        QTest::newRow("recommended person") << 2 << 0 << 7 << 1;
        QTest::newRow("room kind 0") << 3 << 0 << 4 << 3;
        QTest::newRow("room kind 6") << 3 << 6 << 4 << 3;
        QTest::newRow("room kind 3") << 3 << 3 << 4 << 5;
        QTest::newRow("recommended room by type") << 4 << 0 << 2 << 3;
        QTest::newRow("recommended room kind 3") << 4 << 3 << 2 << 5;
    }
    void headPictureKind()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(int, pictureKind);
        auto card = type <= 2 ? Person(PersonRecord("600009", "n", 610100, 0), type)
                              : RoomCard(RoomRecord(777, "r", kind), type);
        QCOMPARE(card->HeadPicNumber(), number);
        QCOMPARE(card->HeadPicKind(), pictureKind);
    }

    void frameIsPaintedForRooms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("framed");
        QTest::newRow("person") << 0 << false;
        QTest::newRow("recommended person") << 2 << false;
        QTest::newRow("room") << 3 << true;
        QTest::newRow("recommended room") << 4 << true;
    }
    void frameIsPaintedForRooms()
    {
        QFETCH(int, type);
        QFETCH(bool, framed);
        auto card = type <= 2 ? Person(PersonRecord("600009", "n", 610100, 0), type)
                              : RoomCard(RoomRecord(777, "r", 0), type);
        QImage image(card->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        card->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground); // the card's own painting
        const QColor middle = image.pixelColor(card->width() / 2, card->height() - 3);
        const QColor edge = image.pixelColor(card->width() / 2, 0);
        if (framed) {
            QCOMPARE(middle, QColor("#f4f4f4"));
            QVERIFY(edge.alpha() > 0);                        // the antialiased frame line
            QVERIFY(edge.red() >= 0xe5 && edge.red() < 0xf4); // darker than the fill: the frame
        } else {
            QCOMPARE(middle.alpha(), 0);
            QCOMPARE(edge.alpha(), 0);
        }
    }

    void unknownTypeStaysEmpty()
    {
        auto card = Person(PersonRecord("600009", "n", 610100, 0), 7);
        QVERIFY(CapturedLog::Text().contains("传入未定义的类型 7！"));
        QVERIFY(!card->layout());
        QVERIFY(card->findChildren<QPushButton *>().isEmpty());
    }

    // ---- Area names ------------------------------------------------------------

    void areaNames_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("fullText");
        QTest::newRow("three-character province and city") << 610100 << "陕西  西安"
                                                           << "陕西省  西安市";
        QTest::newRow("two-character province stays whole") << 820000 << "澳门  澳门"
                                                            << "澳门  澳门";
        QTest::newRow("no city row") << 440199 << "广东"
                                     << "广东省";
    }
    void areaNames()
    {
        QFETCH(int, area);
        QFETCH(QString, shortText);
        QFETCH(QString, fullText);
        auto card = Person(PersonRecord("600009", "n", 0, 0));
        QString full = "old";
        QCOMPARE(card->GetAddressNameById(area, full), shortText);
        QCOMPARE(full, fullText);
    }

    void areaZeroWithoutRow()
    {
        auto card = Person(PersonRecord("600009", "n", 0, 0));
        QString full = "old";
        QCOMPARE(card->GetAddressNameById(0, full), QString());
        QCOMPARE(full, QString());
        QVERIFY(CapturedLog::Text().contains("没有Id= 0的地区"));
    }

    void missingDatabaseLogsOnceAndCreatesNoFile()
    {
        ProgramFolder empty;
        const QString path = empty.FilePath("data.db");
        auto first = Person(PersonRecord("600009", "n", 610100, 0));
        auto second = Person(PersonRecord("600010", "n", 610100, 0));
        QString full;
        QCOMPARE(first->GetAddressNameById(610100, full), QString());
        QCOMPARE(full, QString());
        QCOMPARE(CapturedLog::Text().count("sqlite of single Info connect is err!"), 1);
        QVERIFY(!QFileInfo::exists(path));
    }

    void aPageReadsEachAreaOnce()
    {
        const int before = SearchContentDialog::AreaQueries();
        std::vector<std::unique_ptr<SearchContentDialog>> cards;
        for (int i = 0; i < 16; ++i)
            cards.push_back(Person(PersonRecord(QString::number(600100 + i), "n", 610100, 0)));
        QCOMPARE(SearchContentDialog::AreaQueries() - before, 2); // the province and the city
    }

    // ---- Adding -------------------------------------------------------------------

    void addPersonRefused_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("friend") << "600001" << false << QStringList{"他（她）已经是您的好友"};
        QTest::newRow("own id") << QString(kOwnId) << false << QStringList{"您不能加自己为好友!"};
        QTest::newRow("full list") << "600009" << true << QStringList{};
    }
    void addPersonRefused()
    {
        QFETCH(QString, account);
        QFETCH(bool, full);
        QFETCH(QStringList, notices);
        NoticeRecorder recorder;
        m_main->full = full;
        auto card = Person(PersonRecord(account, "n", 610100, 0));
        bool wizardSeen = false;
        QPointer<QTimer> watch = WhenShown<AddFriendAndRoomDialog>(
            [&](AddFriendAndRoomDialog *w) {
                wizardSeen = true;
                w->reject();
            },
            300);
        card->OnBtnClick();
        QCOMPARE(recorder.Texts(), notices);
        QCOMPARE(m_main->fullChecks, 1);
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!wizardSeen);
    }

    void chatPartnerOpensOneWizard()
    {
        auto card = Person(PersonRecord("600002", QStringLiteral("聊友"), 610100, 0));
        int wizards = 0;
        QString seen;
        WhenShown<AddFriendAndRoomDialog>([&](AddFriendAndRoomDialog *w) {
            ++wizards;
            seen = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(w->IsPersonForm())
                       .arg(w->Mode())
                       .arg(w->PresetGroupId())
                       .arg(w->PresetRemark().isEmpty())
                       .arg(w->RecommendFriends().value(0).szZqId);
            QCOMPARE(card->AddWizard(), w);
            card->OnBtnClick(); // a second click while it runs
            w->reject();
        });
        card->OnBtnClick();
        QCOMPARE(wizards, 1);
        QCOMPARE(seen, QString("1 0 0 1 700001"));
        QVERIFY(!card->AddWizard());
        int top = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            top += qobject_cast<AddFriendAndRoomDialog *>(w) ? 1 : 0;
        QCOMPARE(top, 0);
    }

    void addRoom_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("joinRule");
        QTest::addColumn<QString>("notice");
        QTest::newRow("member") << 501 << 0 << "您已经是该群成员!";
        QTest::newRow("closed") << 777 << 2 << "本群不允许您加入!";
        QTest::newRow("open") << 777 << 1 << "";
    }
    void addRoom()
    {
        QFETCH(int, room);
        QFETCH(int, joinRule);
        QFETCH(QString, notice);
        NoticeRecorder recorder;
        auto card = RoomCard(RoomRecord(room, QStringLiteral("群"), 0, joinRule));
        int roomId = 0;
        QPointer<QTimer> watch = WhenShown<AddFriendAndRoomDialog>(
            [&](AddFriendAndRoomDialog *w) {
                roomId = w->IsPersonForm() ? -1 : w->Room().nRoomId;
                w->reject();
            },
            notice.isEmpty() ? 5000 : 300);
        card->OnBtnClick();
        if (notice.isEmpty()) {
            QVERIFY(recorder.Texts().isEmpty());
            QCOMPARE(roomId, room);
        } else {
            QCOMPARE(recorder.Texts(), QStringList{notice});
            QCOMPARE(recorder.notices.at(0).title, QString("系统提示"));
            QTRY_VERIFY(watch.isNull());
            QCOMPARE(roomId, 0);
        }
    }

    // ---- Looking at -----------------------------------------------------------------

    void personPictureOpensProfile()
    {
        auto card = Person(PersonRecord("600009", "n", 610100, 0, 25, 13));
        card->show();
        bool wizardSeen = false;
        QPointer<QTimer> watch = WhenShown<AddFriendAndRoomDialog>(
            [&](AddFriendAndRoomDialog *w) {
                wizardSeen = true;
                w->reject();
            },
            300);
        auto *picture = card->findChild<QPushButton *>("btnHeadPic")->findChild<QLabel *>();
        QTest::mouseClick(picture, Qt::LeftButton); // the press also reaches the button under it
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!wizardSeen);
        QCOMPARE(m_core->SentIds(), QList<quint32>{11});
        QCOMPARE(m_core->sent.at(0).body, LeWriter().text(kOwnId, 12).text("600009", 12).data());
        QCOMPARE(m_main->profiles, QStringList{"600009 13 1"});
    }

    void roomPictureOpensManager_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<quint32>>("sent");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("member, kind 0")
            << 501 << 0 << QList<quint32>{119, 124, 40}
            << QStringList{"InitRoomHomePage 501", "SetUserRole 0,1", "SetRoomIntroduce"};
        QTest::newRow("member, kind 6")
            << 506 << 6 << QList<quint32>{40}
            << QStringList{"InitRoomHomePage 506", "SetMemberCount 12,200", "SetRoomInfo 506",
                           "SetUserRole 2,1", "SetRoomIntroduce"};
        QTest::newRow("not a member")
            << 777 << 0 << QList<quint32>{40}
            << QStringList{"InitRoomHomePage 777", "SetMemberCount 12,200", "SetRoomInfo 777",
                           "SetUserRole 2,1", "SetRoomIntroduce"};
    }
    void roomPictureOpensManager()
    {
        QFETCH(int, room);
        QFETCH(int, kind);
        QFETCH(QList<quint32>, sent);
        QFETCH(QStringList, calls);
        auto card = RoomCard(RoomRecord(room, QStringLiteral("群"), kind, 1));
        card->ShowFriendInfo();
        QCOMPARE(m_core->SentIds(), sent);
        RoomMemManage *manager = card->MemberManager();
        QVERIFY(manager);
        QVERIFY(manager->isVisible());
        QCOMPARE(manager->Calls(), calls);
        QCOMPARE(manager->Param().roomNumber, room + 1);
        QCOMPARE(manager->Param().role, room == 501 && kind == 0 ? 1 : 2);
        QCOMPARE(manager->Param().level, kind);
        QCOMPARE(manager->Introduction(), QString("一个好群"));

        card->ShowFriendInfo(); // raises the one manager
        QCOMPARE(card->MemberManager(), manager);
        QCOMPARE(card->findChildren<RoomMemManage *>().size(), 1);
        QCOMPARE(m_core->SentIds(), sent);

        QPointer<RoomMemManage> gone(manager);
        manager->close();
        QVERIFY(!card->MemberManager());
        QTRY_VERIFY(gone.isNull());
    }

    void offlineRoomShowsNotice()
    {
        m_owner.status = RecordingOwner::kStatusOffline;
        auto card = RoomCard(RoomRecord(501, QStringLiteral("群"), 0));
        QString shown;
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *d) {
            for (QWidget *w : d->findChildren<QWidget *>())
                shown += w->toolTip();
            d->close();
        });
        card->ShowFriendInfo();
        QVERIFY2(shown.contains("您当前处于离线状态，不能查看群信息！"), qPrintable(shown));
        QVERIFY(!card->MemberManager());
        QVERIFY(m_core->sent.isEmpty());
    }
};

QTEST_MAIN(TestSearchCard)
#include "tst_searchcard.moc"
