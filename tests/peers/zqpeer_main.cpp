// Hosts the loopback peers for manual runs.
//
//   zqpeer [--port N] [--echo]     a bare frame peer: records frames, --echo sends them back
//   zqpeer --demo [--port-offset N] [--state DIR] the authentication, login and IM, lottery,
//                                  advertising, file and P2P servers on fixed loopback ports,
//                                  with the demo accounts; with --state they keep what a
//                                  server keeps between runs in DIR (the messages delivered,
//                                  the uploaded files)
//   zqpeer --remember-demo DB [--account ID] stores a demo account (100200300, or the second
//                                  one, 100200301, 100200302 or 100200303) in the client's login database as
//                                  a remembered account with automatic login
//   zqpeer --lottery-db DB [--port-offset N] writes the lottery database the demo client
//                                  keeps (the lottery peer's kinds, the followed ones and the
//                                  page addresses, which name the lottery page server below)
//   zqpeer --lottery-pages [--port-offset N] a web server with the demo's lottery pages
//                                  ("/trend/<id>", "/history/<id>"); prints its address
//   zqpeer --brimle-args [--port-offset N] [--role N] the 21 start arguments of ZqBrimle for the
//                                  demo Brimle room, one a line; --role gives the user's role
//                                  (argument 7: 0 host, 1 manager, 2 member, the default)
//   zqpeer --grab FILE [--delay MS] [--window X,Y,W,H] saves a picture of the whole screen (e.g.
//                                  under Xvfb); with --window only when that area (the window
//                                  the picture is named after) is not blank
//   zqpeer --rows X,Y,W,H [--file PNG] prints "FIRST LAST" for each run of screen rows of the area
//                                  that holds more than its background colour (the rows of a list)
//   zqpeer --colours X,Y,W,H [--top N] [--file PNG] prints the distinct colours of a screen area
//                                  (or of a picture file's) as "colours N" and its N most
//                                  frequent ones ("#rrggbb count"), for a step's check
//   zqpeer --advert-page [--port-offset N] a web server with the demo's advertisement page for
//                                  the pop-up (Glimmet); prints the page's address
//   zqpeer --plan-page --plan-key KEY [--port-offset N] a web server with the demo's plan-manager
//                                  page ("/plan/index.php?p=...&sign=..."): it shows the decoded
//                                  parameters and whether the signature, MD5 over their GBK bytes
//                                  and KEY, matches; prints its address
//   zqpeer --tray                  claims the X screen's system-tray selection, so that a
//                                  bare Xvfb display counts as having a tray (icons are
//                                  accepted and never drawn)
//
// The protocol peers build their bytes field by field from the protocol
// tables; only --remember-demo uses the client's stored-password cipher, so
// that the stored row is exactly what the client reads.
#include "advertpeer.h"
#include "authpeer.h"
#include "deliverylog.h"
#include "fileserverpeer.h"
#include "httppeer.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "loopbackpeer.h"
#include "lotterydemodb.h"
#include "lotterypeer.h"
#include "p2pserverpeer.h"
#include "screenpicture.h"
#include "pbwire.h"
#include "udtroompeer.h"
#include "tarnelpeer.h"

#include "BaseClass/utility.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The demo account the README names, and the second account it chats with.
constexpr char kDemoId[] = "100200300";
constexpr char kDemoPassword[] = "demo123";
constexpr char kSecondId[] = "100200301";
constexpr char kSecondPassword[] = "hello456";
const char *const kDemoNick = "演示用户"; // as ZqBrimle's start arguments name the user
const char *const kSecondNick = "李小红";
const char *const kDemoSignature = "今天也要开开心心";
const char *const kSecondSignature = "明天见，不见不散";
// The group of the demo account's friends that the two share.
const char *const kChatGroupName = "我的好友";
// The demo account's ten friends besides the second account: account id, nick name, signature. Friend i
// sits in group i % 3 + 1; the first one is 张伟, who writes the history demo's messages.
struct DemoFriend
{
    const char *id;
    const char *nick;
    const char *signature;
};
const DemoFriend kDemoFriends[] = {
    {"100318526", "张伟", "周末去爬山，有一起的吗？"}, {"100427731", "李娜", "努力工作，认真生活"},
    {"100509844", "王芳", "最近在学做饭，欢迎来蹭饭"}, {"100612087", "刘洋", "忙，勿扰"},
    {"100733150", "陈静", "心若向阳，无畏悲伤"},       {"100845962", "杨磊", "晨光球守号中，第十二期"},
    {"100951473", "赵敏", "出差中，回复会慢一些"},     {"101062398", "黄强", "周三晚上篮球约起来"},
    {"101174605", "周丽", "今天也是元气满满的一天"},   {"101286719", "吴刚", "云海乐又差一个号"},
};
// The authentication server's pass phrase, the same built-in value as the link's.
constexpr char kAuthPassPhrase[] = "2718281828459045";

// Demo ports; --port-offset moves them all, so several demo runs can share a
// machine (scripts/run passes ZQ_RUN_PORT_OFFSET).
quint16 authPort = 18051;
quint16 imPort = 18080;
quint16 lotteryPort = 18090;
quint16 advertPort = 18100;
quint16 fileServerPort = 18110;
quint16 p2pServerPort = 18120;   // UDP (UDT)
quint16 brimlePort = 18140;      // UDP (UDT), the Brimle room server
quint16 roomListPort = 18150;    // the room-list server
quint16 advertPagePort = 18105;  // the advertisement pages (HTTP)
quint16 lotteryPagePort = 18106; // the lottery trend and history pages (HTTP)
quint16 planPagePort = 18107;    // the plan-manager page (HTTP)

bool ShiftDemoPorts(int offset)
{
    if (offset < 0 || offset > 40000)
        return false;
    for (quint16 *port : {&authPort, &imPort, &lotteryPort, &advertPort, &fileServerPort, &p2pServerPort,
                          &brimlePort, &roomListPort, &advertPagePort, &lotteryPagePort, &planPagePort})
        *port = quint16(*port + offset);
    return true;
}
// Server types of the server list.
constexpr quint32 kTypeLogin = 2;
constexpr quint32 kTypeLottery = 4;
constexpr quint32 kTypeAdvert = 7;
constexpr quint32 kTypeFileServer = 8;
constexpr quint32 kTypeP2PServer = 9;
constexpr quint32 kTypeRoomList = 11;

bool HasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// ---- Lottery demo: the peer's own kinds, draws and omitted numbers; every
// 20 seconds kind 101 announces a new issue ("-"), 8 seconds later its numbers.
// A drawn issue becomes the peer's latest draw of the kind and moves its
// omitted numbers on (drawn 0, the others one more), so the omitted-numbers
// panel and a reconnect show the issue the push announced.
constexpr quint32 kDemoDrawKind = 101;

// Six red balls of 1-33 (ascending) and one blue of 1-16, different for each issue.
QPair<QByteArray, QByteArray> DemoDrawNumbers(int issue)
{
    QList<int> red;
    quint32 seed = quint32(issue) * 2654435761u;
    while (red.size() < 6) {
        seed = seed * 1103515245u + 12345u;
        const int ball = int((seed >> 16) % 33) + 1;
        if (!red.contains(ball))
            red << ball;
    }
    std::sort(red.begin(), red.end());
    QByteArrayList texts;
    for (int ball : red)
        texts << QByteArray::number(ball).rightJustified(2, '0');
    seed = seed * 1103515245u + 12345u;
    return {texts.join(','), QByteArray::number(int((seed >> 16) % 16) + 1).rightJustified(2, '0')};
}

void RecordDemoDraw(LotteryPeer &lottery, const LotteryPeer::Draw &drawn)
{
    LotteryPeer::LotteryData &data = lottery.Data();
    for (LotteryPeer::Draw &draw : data.draws)
        if (draw.id == drawn.id)
            draw = drawn;
    QList<int> red, blue;
    for (const QByteArray &ball : drawn.red.split(','))
        red << ball.toInt();
    for (const QByteArray &ball : drawn.blue.split(','))
        blue << ball.toInt();
    auto omits = data.omits.find(drawn.id);
    if (omits == data.omits.end())
        return;
    for (LotteryPeer::Omit &omit : *omits) {
        // Types 21-23 are the red zones, 31 the blue one.
        const bool hit = omit.type == 31 ? blue.contains(omit.number) : red.contains(omit.number);
        omit.value = hit ? 0 : omit.value + 1;
    }
}

void StartLotteryDemo(LotteryPeer &lottery, QCoreApplication &app)
{
    lottery.UseLotteryData();
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [&lottery, &app]() {
        static int issue = 2026146;
        const int current = issue++;
        const QByteArray number = QByteArray::number(current);
        lottery.SendDraws({{kDemoDrawKind, number, "-", ""}});
        // With the time (ms since the epoch), so that a demo step can tell when the next draw comes.
        qInfo().noquote() << "zqpeer: lottery issue" << number << "announced at"
                          << QDateTime::currentMSecsSinceEpoch();
        QTimer::singleShot(8000, &app, [&lottery, number, current]() {
            const QPair<QByteArray, QByteArray> balls = DemoDrawNumbers(current);
            const LotteryPeer::Draw drawn{kDemoDrawKind, number, balls.first, balls.second};
            RecordDemoDraw(lottery, drawn);
            lottery.SendDraws({drawn});
            qInfo().noquote() << "zqpeer: lottery issue" << number << "drawn at"
                              << QDateTime::currentMSecsSinceEpoch();
        });
    });
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(20000);
}

// ---- History demo: 张伟 (the first row of the friend page) writes to the demo account after its first
// login of a day, two messages stamped yesterday and three today (one with a face), so the history panel
// has today's page and the calendar two marked days. The client stores the time text it receives, so
// yesterday's rows need no seeding of its database. The server time is the real one: the client's dated
// notices and the history's "today" then agree. Like a server's offline messages they are delivered once:
// with a state folder the day of the delivery is kept there, and later logins of that day get none, so a
// second run on the same home shows the same pages.
constexpr char kHistoryFriendId[] = "100318526"; // 张伟
constexpr char kHistoryLogFile[] = "history-delivered.txt";
// The face-folder token of chat markup: a face travels as token + "/" + file name.
constexpr char kFaceFolderToken[] = "$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@";

void StartHistoryDemo(ImLoginPeer &im, QCoreApplication &app, const QString &stateDir)
{
    im.SetServerTime(quint32(QDateTime::currentSecsSinceEpoch()));
    QObject::connect(&im, &ImLoginPeer::loggedIn, &app, [&im, &app, stateDir](const QString &id) {
        if (id != QLatin1String(kDemoId))
            return;
        // Shortly after the login, once the client has taken its lists.
        QTimer::singleShot(1500, &app, [&im, stateDir]() {
            const QDateTime now = QDateTime::currentDateTime();
            const DeliveryLog delivered(stateDir, QLatin1String(kHistoryLogFile));
            if (delivered.Delivered(QLatin1String(kDemoId), now.date())) {
                qInfo().noquote() << "zqpeer: history demo: the messages of" << kHistoryFriendId
                                  << "were delivered earlier today";
                return;
            }
            const QDate yesterday = now.date().addDays(-1);
            const auto at = [](const QDate &day, const QTime &time) {
                return QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            };
            // A few seconds back, but never before today's midnight.
            const auto ago = [&now, &at](int seconds) {
                const QDateTime time = now.addSecs(-seconds);
                return time.date() == now.date() ? at(time.date(), time.time()) : at(now.date(), QTime(0, 0));
            };
            const QString face =
                QStringLiteral("<img src=\"%1/fhappy.gif\" />").arg(QLatin1String(kFaceFolderToken));
            const QList<QPair<QString, QString>> messages = {
                {at(yesterday, QTime(20, 15, 3)), QStringLiteral("晚上好，明天的会议改到上午十点。")},
                {at(yesterday, QTime(20, 16, 41)), QStringLiteral("资料我已经发到你的邮箱了。")},
                {ago(120), QStringLiteral("会议资料看了吗？")},
                {ago(60), QStringLiteral("我们十点在三楼会议室见。") + face},
                {ago(0), QStringLiteral("别忘了带笔记本电脑。")},
            };
            int relayed = 0;
            for (const auto &message : messages)
                relayed += im.RelayChatFrom(kHistoryFriendId, kDemoId, message.first,
                                            QStringLiteral("<body>%1</body>").arg(message.second))
                               ? 1
                               : 0;
            if (relayed == messages.size())
                delivered.Record(QLatin1String(kDemoId), now.date());
            qInfo().noquote() << "zqpeer: history demo:" << relayed << "messages of" << kHistoryFriendId
                              << "relayed";
        });
    });
}

// ---- Online states and rooms demo: the demo friends in mixed states in
// every online-list answer (also the keep-alive's), two ordinary rooms on a
// chat-room server over UDT at 18130 + offset, one Brimle room (8001, level 2).
bool StartRoomsDemo(QCoreApplication &app, AuthPeer &auth, ImLoginPeer &im, UdtRoomPeer &chatRoom)
{
    // The offset scripts/run passed, as every demo port carries it.
    const quint16 chatRoomPort = quint16(18130 + (authPort - 18051));
    // The chat-room server tells its time on connect, as the room's messages are stamped by it.
    chatRoom.SetConnectTime(quint32(QDateTime::currentSecsSinceEpoch()));
    if (!chatRoom.Start(chatRoomPort)) {
        qCritical() << "zqpeer: the chat-room port is taken:" << chatRoomPort;
        return false;
    }
    // 0 online, 3 busy, 1 hidden; friends not listed are offline. Friend i
    // sits in group i % 3, so every group shows a mix.
    const auto entry = [](int i, quint32 status) {
        return ImLoginPeer::OnlineEntry{QString::fromLatin1(kDemoFriends[i].id),
                                        QString::fromUtf8(kDemoFriends[i].nick), quint32(i + 1), status};
    };
    im.SetOnlineList({entry(0, 0), entry(3, 3), entry(6, 1), entry(1, 0), entry(7, 3), entry(5, 0)});
    auto ordinary = [chatRoomPort](quint32 id, const QString &name, quint32 picture) {
        AuthPeer::RoomEntry room;
        room.id = id;
        room.name = name;
        room.address = QStringLiteral("127.0.0.1");
        room.port = chatRoomPort;
        room.picture = picture;
        return room;
    };
    AuthPeer::RoomEntry brimle;
    brimle.id = 8001;
    brimle.level = 2;
    brimle.name = QStringLiteral("Brimle彩票交流群"); // as the Brimle peer names room 8001
    brimle.address = QStringLiteral("127.0.0.1");
    brimle.port = brimlePort;
    brimle.picture = 3;
    AuthPeer::RoomEntry lottery = ordinary(3001, QStringLiteral("彩票交流群"), 1);
    lottery.role = 0; // the demo account is the room's master
    auth.SetRooms({lottery, ordinary(3002, QStringLiteral("同学聚会"), 2), brimle});
    // The members of both ordinary rooms: the demo account and F0 to F5 in mixed states
    // (0 online, 3 busy, 1 hidden, 2 offline), and an offline page of three messages for 3001.
    const auto member = [](const char *id, const char *card, quint32 role, quint32 online) {
        UdtRoomPeer::RoomMember m;
        m.id = id;
        m.nick = card;
        m.card = card;
        m.role = role;
        m.online = online;
        return m;
    };
    const quint32 states[] = {0, 3, 1, 2, 0, 2};
    for (quint32 roomId : {3001u, 3002u}) {
        QList<UdtRoomPeer::RoomMember> members{member(kDemoId, kDemoNick, roomId == 3001 ? 0 : 2, 0)};
        for (int i = 0; i < 6; ++i)
            members << member(kDemoFriends[i].id, kDemoFriends[i].nick, i == 1 ? 1 : 2, states[i]);
        chatRoom.SetRoomMembers(roomId, members);
    }
    // The member manager of 3001: the demo account as master, F2 and F3 as managers; the room asks
    // for identity checks, lets others change no card and receives with a prompt.
    im.SetRoomManagers(
        3001, {{QString::fromLatin1(kDemoId), QString::fromUtf8(kDemoNick), 0, 1},
               {QString::fromLatin1(kDemoFriends[2].id), QString::fromUtf8(kDemoFriends[2].nick), 1, 3},
               {QString::fromLatin1(kDemoFriends[3].id), QString::fromUtf8(kDemoFriends[3].nick), 1, 4}});
    chatRoom.SetRoomSettings(3001, 1, 0, 0);
    // A room the creation wizard makes is 3003 on this chat-room server, with the demo account as master.
    im.SetCreatedRoom(0, 3003, QStringLiteral("127.0.0.1"), chatRoomPort);
    chatRoom.SetRoomMembers(3003, {member(kDemoId, "", 0, 0)});
    chatRoom.SetCreateTime(3001, "2025-11-20 09:30:00");
    chatRoom.SetOfflinePage(3001, "", 0, "",
                            {{kDemoFriends[0].id, "2026-12-14 20:00:00", "<p>今晚开奖，大家看好哪几注？</p>"},
                             {kDemoFriends[1].id, "2026-12-14 20:01:30", "<p>我守 03 08 15 的号</p>"},
                             {kDemoFriends[4].id, "2026-12-14 20:03:10", "<p>周五一起对奖</p>"}});
    // The connects the chat-room server gets (wire type 1, room id at 4), in the log.
    auto *watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, &app, [&chatRoom, seen = 0, listed = 0, chats = 0]() mutable {
        // The chat lines the server relayed (wire type 7, room id at 4).
        const QList<UdtRoomPeer::Received> said = chatRoom.ReceivedOfType(7);
        for (; chats < said.size(); ++chats)
            qInfo() << "zqpeer: room chat relayed in room" << LeReader(said.at(chats).body, 4).u32();
        const QList<UdtRoomPeer::Received> connects = chatRoom.ReceivedOfType(1);
        for (; seen < connects.size(); ++seen)
            qInfo() << "zqpeer: chat-room connect of room" << LeReader(connects.at(seen).body, 4).u32();
        // The member lists the chat-room server answered (wire type 2, room id at 4).
        const QList<UdtRoomPeer::Received> lists = chatRoom.ReceivedOfType(2);
        for (; listed < lists.size(); ++listed)
            qInfo() << "zqpeer: member list of room" << LeReader(lists.at(listed).body, 4).u32();
    });
    watch->start(500);
    // The member lists of the owner's exit window (wire type 20, room id at 4), in the log.
    auto *exitWatch = new QTimer(&app);
    QObject::connect(exitWatch, &QTimer::timeout, &app, [&chatRoom, seen = 0]() mutable {
        const QList<UdtRoomPeer::Received> lists = chatRoom.ReceivedOfType(20);
        for (; seen < lists.size(); ++seen)
            qInfo() << "zqpeer: exit-window members of room" << LeReader(lists.at(seen).body, 4).u32();
    });
    exitWatch->start(500);
    // Every 30 s, once somebody has spoken in the room, F1 says something in room 3001, with a
    // face the receiver finds in its face folder (an animated face keeps a window from settling,
    // so the room stays quiet for the steps before).
    auto *talk = new QTimer(&app);
    QObject::connect(talk, &QTimer::timeout, &app, [&chatRoom]() {
        if (chatRoom.ReceivedOfType(7).isEmpty())
            return;
        const QByteArray text = QByteArray("<p>今晚我守 03 08 15，祝大家好运！<img src=\"") +
                                "$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@" +
                                "/fsmile.gif\" /></p>";
        const QByteArray time =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
        if (chatRoom.PushChat(3001, UdtRoomPeer::ChatNotice(3001, kDemoFriends[1].id, time, text)) > 0)
            qInfo() << "zqpeer: room chat pushed into room 3001";
    });
    talk->start(30000);
    qInfo() << "zqpeer: demo chat-room server (UDT) on" << chatRoomPort;
    return true;
}

// ---- Brimle room demo: room 8001 on the Brimle peer, with the room-list peer
// beside it. After each room connect five members join, three come online.
constexpr quint32 kDemoRoom = 8001;
const char *const kDemoRoomName = "Brimle彩票交流群";
constexpr quint32 kDemoRoomPicture = 3;
constexpr quint32 kDemoRoomLevel = 2;
constexpr quint32 kDemoRoomMaxUser = 500; // as many as the level's row in data.db allows
constexpr char kRoomListPassPhrase[] = "1732050807568877";

QStringList DemoBrimleArguments(const QString &role)
{
    // ZqBrimle's 21 start arguments as ZqClient writes them for demo room
    // 8001 after the demo login (the demo step that opens the room from the
    // room page compares them): user, room, Brimle server, name, picture, the
    // room record's public talk ("欢迎" in the authentication server's room
    // record), role (2 member unless asked otherwise), room type (that record carries the picture
    // there), flag, user number, the user's head picture and nick name from
    // the login answer (7, the demo nick), "0", level, online state, room-list
    // server, Flash server (the demo server list has none: empty, 0), badge.
    return {QString::fromLatin1(kDemoId),
            QString::number(kDemoRoom),
            QStringLiteral("127.0.0.1"),
            QString::number(brimlePort),
            QString::fromUtf8(kDemoRoomName),
            QString::number(kDemoRoomPicture),
            QStringLiteral("欢迎"),
            role,
            QString::number(kDemoRoomPicture),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("7"),
            QString::fromUtf8(kDemoNick),
            QStringLiteral("0"),
            QString::number(kDemoRoomLevel),
            QStringLiteral("0"),
            QStringLiteral("127.0.0.1"),
            QString::number(roomListPort),
            QString(),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

// The room's 30 members: the demo user and 29 others with Chinese cards, head pictures 1-3,
// every third one online; the id list (56, on the wire 8) in two parts, the details (78, on the
// wire 9) of the asked ids in parts of 20. Roles travel as pushes (65598, on the wire 65551): a
// manager, two planners, a promoter; one member is banned (65593, 65571). A ban request (57, 35)
// is answered and pushed back to the room as the notice.
void ServeDemoRoomMembers(UdtRoomPeer &brimle, QCoreApplication &app)
{
    static const char *const cards[] = {
        "彩民小王", "云海乐达人", "号码研究员", "老李",     "幸运星",   "开奖守望者", "七星高照", "双色球迷",
        "阿强",     "小红",       "数据分析师", "福彩老张", "体彩小刘", "追号人",     "大乐透",   "小白学彩",
        "胆拖高手", "守号十年",   "冷号猎人",   "热号控",   "每日一注", "周末彩友",   "东北彩民", "广东阿华",
        "四川老周", "杭州小美",   "北京大刘",   "上海阿伦", "深圳小陈"};
    const QByteArray own(kDemoId);
    QList<QByteArray> ids{own};
    for (int i = 0; i < 29; ++i)
        ids << QByteArray::number(300100201 + i);
    QList<UdtRoomPeer::MemberIdEntry> entries;
    for (int i = 0; i < ids.size(); ++i)
        entries << UdtRoomPeer::MemberIdEntry{ids.at(i), 1, 1, i % 3 == 0 ? 0 : 2};
    brimle.SetAnswerParts(8, [own, entries](const QByteArray &) {
        qInfo() << "zqpeer: demo room member list of" << entries.size() << "members in two parts";
        return QList<QByteArray>{UdtRoomPeer::MemberIdsAnswer(kDemoRoom, own, 30, 0, entries.mid(0, 15)),
                                 UdtRoomPeer::MemberIdsAnswer(kDemoRoom, own, 30, 15, entries.mid(15))};
    });
    brimle.SetAnswerParts(9, [own](const QByteArray &request) {
        const QList<QByteArray> asked = UdtRoomPeer::AskedIds(request);
        QList<UdtRoomPeer::MemberDetailEntry> details;
        for (const QByteArray &id : asked) {
            UdtRoomPeer::MemberDetailEntry e;
            e.id = id;
            const int n = id == own ? -1 : int(id.toUInt() - 300100201);
            e.card = n >= 0 && n < 29 ? QByteArray(cards[n]) : QByteArray(kDemoNick);
            e.nick = e.card;
            e.picture = quint32((n + 1) % 3 + 1);
            e.time = "2026-12-15 20:00:00";
            details << e;
        }
        QList<QByteArray> parts;
        for (int at = 0; at < details.size(); at += 20)
            parts << UdtRoomPeer::MemberDetailsAnswer(kDemoRoom, own, quint32(details.size()), quint32(at),
                                                      details.mid(at, 20));
        qInfo() << "zqpeer: demo room member details of" << asked.size() << "members";
        return parts;
    });
    auto *watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, &app, [&brimle, own] {
        static int lists = 0;
        static int bans = 0;
        const int now = brimle.ReceivedOfType(8).size();
        if (now != lists) {
            lists = now;
            // Roles and a ban of the listed members, after the list.
            const QList<QPair<QByteArray, quint32>> roles{
                {"300100202", 1}, {"300100203", 3}, {"300100204", 3}, {"300100205", 4}};
            for (const auto &role : roles)
                brimle.Push(65551, UdtRoomPeer::RoleNotice(kDemoRoom, own, role.first, role.second));
            brimle.Push(65571, UdtRoomPeer::SpeakNotice(kDemoRoom, own, "300100210", 0, 2));
            qInfo() << "zqpeer: demo room roles and a ban pushed";
        }
        const QList<UdtRoomPeer::Received> requests = brimle.ReceivedOfType(35);
        for (; bans < requests.size(); ++bans) {
            const PbReader ban(requests.at(bans).body);
            brimle.Push(65571, UdtRoomPeer::SpeakNotice(kDemoRoom, ban.text(2), ban.text(3),
                                                        quint32(ban.number(4)), quint32(ban.number(5))));
            qInfo().noquote() << "zqpeer: demo room ban request 57 for" << QString::fromUtf8(ban.text(3))
                              << "may speak" << ban.number(4);
        }
    });
    watch->start(200);
}

/** @brief The demo member's picture: five drawn balls on a blue card, as PNG bytes. */
QByteArray DemoDrawPicture()
{
    QImage image(160, 60, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x4e, 0x9a));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(i < 4 ? QColor(0xe8, 0x3b, 0x3b) : QColor(0x2f, 0x8f, 0xf0));
        painter.drawEllipse(QPoint(18 + i * 31, 30), 13, 13);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void ServeDemoBrimleRoom(UdtRoomPeer &brimle, FileServerPeer &files, QCoreApplication &app,
                         const QString &stateDir)
{
    const QByteArray own(kDemoId);
    brimle.SetBrimle(true);
    // 2 base information, 63 role permissions (on the wire 16), 58 last public talks (11).
    brimle.SetAnswerBody(
        2, UdtRoomPeer::RoomInfoAnswer(kDemoRoom, own, QByteArray(kDemoRoomName), kDemoRoomPicture,
                                       kDemoRoomLevel, QByteArray("欢迎来到Brimle演示群"), kDemoRoomMaxUser));
    brimle.SetRoleWords({{0, 0xFF}, {1, 0x0F}, {3, 0x04}, {4, 0}});
    // 73 the day's quotas (on the wire 26): three tips (kind 0) and ten private messages (kind 1).
    brimle.SetTipsCount(0, 3);
    brimle.SetVipMsgCount(1, 0, 10);
    // 54 the room's rules (on the wire 6): identity check 1, visitors may speak (2), cards free (0).
    brimle.SetRoomRules(0, 1, 2, 0);
    brimle.SetAnswerBody(
        11,
        UdtRoomPeer::PubNotesAnswer(
            kDemoRoom, own,
            {QByteArray("今晚20:30云海乐开奖，欢迎大家交流号码，开奖后请在群里晒出中奖号码，"
                        "管理团队会为中奖的朋友送上魔法表情祝贺！"),
             QByteArray("新朋友请先修改群名片：格式为 地区+昵称，例如 广东阿华，方便大家交流，谢谢配合！"),
             QByteArray(
                 "禁止发广告，禁止刷屏，禁止发布与彩票无关的链接，违者将被管理团队禁言或移出本群。")}));
    // 52 the manager team (on the wire 4): the demo user as host, two managers (the first comes
    // online with the members below), a planner and a promoter. A step that plays an ordinary member
    // writes 2 into the state folder's "brimle-role" while it runs: the team then names another host
    // and leaves the demo user out, so the program keeps the member role of its arguments.
    const QString roleFile =
        stateDir.isEmpty() ? QString() : QDir(stateDir).filePath(QStringLiteral("brimle-role"));
    brimle.SetAnswerParts(4, [own, roleFile](const QByteArray &) {
        QFile role(roleFile);
        const bool member =
            !roleFile.isEmpty() && role.open(QIODevice::ReadOnly) && role.readAll().trimmed() == "2";
        QList<UdtRoomPeer::ManagerEntry> team{{"300100201", 1, "阿强", "", 2, ""},
                                              {"300100204", 1, "老张", "", 3, ""},
                                              {"300100202", 3, "小王", "", 1, ""},
                                              {"300100205", 4, "小红", "", 2, ""}};
        team.prepend(member ? UdtRoomPeer::ManagerEntry{"300100200", 0, "群主老周", "", 3, ""}
                            : UdtRoomPeer::ManagerEntry{own, 0, "演示群主", "", 1, ""});
        return QList<QByteArray>{UdtRoomPeer::ManagerInfoAnswer(kDemoRoom, own, team)};
    });
    ServeDemoRoomMembers(brimle, app);
    // 20 s after the latest join a manager sends a magic face (80, notice 65616 on the wire 65570)
    // and a broadcast tip (71, notice 65607 on the wire 65560) to the room. A program that joined
    // earlier and left never has its face land on the next: a new connect stops the wait at once
    // (its members join 1.5 s later and start it anew), and a wait that was due meanwhile is
    // dropped, since it counted for a connect that is no longer the latest. A face landing on the
    // next program would keep that program's own face from playing (one face at a time).
    auto *greeting = new QTimer(&app);
    greeting->setSingleShot(true);
    greeting->setInterval(20000);
    auto greetedConnect = std::make_shared<int>(0);
    QObject::connect(greeting, &QTimer::timeout, &app, [&brimle, greetedConnect] {
        if (brimle.ReceivedOfType(1).size() != *greetedConnect) {
            qInfo() << "zqpeer: demo room" << kDemoRoom << "face and tip dropped: a newer program connected";
            return;
        }
        const QByteArray manager("300100202");
        brimle.Push(UdtRoomPeer::kMagicFaceNotice,
                    UdtRoomPeer::ChatRecord(kDemoRoom, manager, 1, 0, "大笑.gif", "", 0));
        brimle.Push(UdtRoomPeer::kTipsNotice,
                    UdtRoomPeer::TipsRecord(kDemoRoom, manager, "今晚20:30云海乐开奖，祝大家好运！"));
        qInfo() << "zqpeer: demo room" << kDemoRoom << "face and tip sent";
    });
    auto *watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, &app, [&brimle, &files, &app, greeting, greetedConnect] {
        static int connects = 0;
        const int now = brimle.ReceivedOfType(1).size();
        if (now == connects)
            return;
        connects = now;
        greeting->stop();
        QTimer::singleShot(1500, &app, [&brimle, &files, greeting, greetedConnect, now] {
            // Join notices 69707 and state notices 65613 travel as 65559 and 65567.
            const QList<QByteArray> members{"300100201", "300100202", "300100203", "300100204", "300100205"};
            for (const QByteArray &id : members)
                brimle.Push(65559, UdtRoomPeer::JoinNotice(kDemoRoom, id, 1, 0));
            for (int i = 0; i < 3; ++i)
                brimle.Push(65567, UdtRoomPeer::StateNotice(kDemoRoom, members.at(i), 0));
            qInfo() << "zqpeer: demo room" << kDemoRoom << "members joined";
            // Room chat (notice 65596, on the wire 65549; compressed paragraphs, the face folder as
            // its marker): a member's line with a face on the public channel and a manager's line on
            // the manager channel.
            const QByteArray face = "$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@";
            brimle.Push(UdtRoomPeer::kChatNotice,
                        UdtRoomPeer::ChatRecord(kDemoRoom, members.at(0), 0, 0,
                                                "<<*今晚云海乐我看好 07 12 25 <img src=\"" + face +
                                                    "/fsmile.gif\" /></p>",
                                                "2026-12-15 20:00:00", 1));
            brimle.Push(UdtRoomPeer::kChatNotice,
                        UdtRoomPeer::ChatRecord(kDemoRoom, members.at(1), 0, 1,
                                                "<<*管理团队：开奖前十分钟停止讨论号码</p>",
                                                "2026-12-15 20:01:00", 2));
            qInfo() << "zqpeer: demo room" << kDemoRoom << "chat said";
            // A picture through the file server: the line names it in the user's picture folder
            // (its marker) as a sender's client writes it, and the upload notice (65597, on the wire 65550)
            // lets the room client have ZqClient fetch it before the line is drawn again.
            const QByteArray pictureName = "demo-draw.png";
            const QByteArray picture = DemoDrawPicture();
            files.SetDownload(pictureName, picture);
            const QByteArray pictureFolder =
                "$4EBDDF78ACAD4BCBBB8D5946E54EC142A28349A78D78424190F51C38349B820C@";
            brimle.Push(UdtRoomPeer::kChatNotice,
                        UdtRoomPeer::ChatRecord(kDemoRoom, members.at(0), 0, 0,
                                                "<<*今晚的开奖号码 <a href=\"file:///" + pictureFolder + "/" +
                                                    pictureName + "\"><img src=\"" + pictureFolder + "/" +
                                                    pictureName + "\" title=\"双击可查看原图片\"/></a></p>",
                                                "2026-12-15 20:02:00", 3));
            brimle.Push(UdtRoomPeer::kPictureNotice,
                        UdtRoomPeer::UploadNotice(
                            kDemoRoom, members.at(0),
                            QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex(), pictureName));
            qInfo() << "zqpeer: demo room" << kDemoRoom << "picture offered";
            *greetedConnect = now;
            greeting->start();
        });
    });
    watch->start(200);
    // The member's own chat requests (60, on the wire 13), one log line each, for the demo step to
    // wait on.
    auto *chat = new QTimer(&app);
    QObject::connect(chat, &QTimer::timeout, &app, [&brimle] {
        static int said = 0;
        const QList<UdtRoomPeer::Received> requests = brimle.ReceivedOfType(UdtRoomPeer::kChatCommand);
        for (; said < requests.size(); ++said)
            qInfo() << "zqpeer: demo room chat request 60 of" << requests.at(said).body.size() << "bytes";
    });
    chat->start(200);
    // The room administration requests, one log line each (what the demo steps wait on): 79 the room
    // picture, 51 the room record, 64 the role words, 55 the rules, 62 a role, 65 a removal, 66 a card.
    auto *admin = new QTimer(&app);
    QObject::connect(admin, &QTimer::timeout, &app, [&brimle] {
        static QMap<quint32, int> seen;
        const QList<QPair<quint32, int>> commands{
            {UdtRoomPeer::kRoomPictureCommand, 79},   {UdtRoomPeer::kRoomInfoCommand, 51},
            {UdtRoomPeer::kSetRoleLimitsCommand, 64}, {UdtRoomPeer::kSetSettingsCommand, 55},
            {UdtRoomPeer::kSetManagerCommand, 62},    {UdtRoomPeer::kRemoveMemberCommand, 65},
            {UdtRoomPeer::kMemberCardCommand, 66}};
        for (const auto &command : commands) {
            const QList<UdtRoomPeer::Received> requests = brimle.ReceivedOfType(command.first);
            for (int &n = seen[command.first]; n < requests.size(); ++n) {
                const PbReader request(requests.at(n).body);
                QString fields;
                if (command.second == 64) {
                    for (const QByteArray &record : request.texts(3)) {
                        const PbReader role(record);
                        fields += QStringLiteral(" role %1 word %2").arg(role.number(1)).arg(role.number(3));
                    }
                } else if (command.second == 79) {
                    fields = QStringLiteral(" picture %1").arg(request.number(3));
                } else if (command.second == 51) {
                    fields =
                        QStringLiteral(" name %1").arg(QString::fromUtf8(PbReader(request.text(2)).text(2)));
                } else if (command.second == 55) {
                    fields = QStringLiteral(" identity %1 visit %2 card %3")
                                 .arg(request.number(3))
                                 .arg(request.number(4))
                                 .arg(request.number(5));
                }
                qInfo().noquote()
                    << QStringLiteral("zqpeer: demo room request %1%2").arg(command.second).arg(fields);
            }
        }
    });
    admin->start(200);
}

// ---- Demo accounts: 100200300 with three groups, the ten demo friends and
// the rooms of the rooms demo; 100200301 (its own password) with no rooms,
// so its room page shows the recommended rooms. The two are friends of each
// other in a group with a Chinese name and both log in at the same time.
void AddDemoAccounts(AuthPeer &auth, ImLoginPeer &im)
{
    const QString demoId = QString::fromLatin1(kDemoId);
    const QString secondId = QString::fromLatin1(kSecondId);
    AuthPeer::Account demo;
    demo.id = demoId;
    demo.digest = AuthPeer::PasswordDigest(QString::fromLatin1(kDemoPassword));
    demo.nick = QString::fromUtf8(kDemoNick);
    demo.signature = QString::fromUtf8(kDemoSignature);
    demo.groups = {
        {1, QString::fromUtf8(kChatGroupName)}, {2, QStringLiteral("同学")}, {3, QStringLiteral("家人")}};
    // Friend i: group i % 3, head picture i + 1, every other one busy.
    for (int i = 0; i < int(std::size(kDemoFriends)); ++i) {
        AuthPeer::FriendRecord mate;
        mate.id = QString::fromLatin1(kDemoFriends[i].id);
        mate.groupId = quint32(i % 3 + 1);
        mate.nick = QString::fromUtf8(kDemoFriends[i].nick);
        mate.signature = QString::fromUtf8(kDemoFriends[i].signature);
        mate.headPicture = quint32(i + 1);
        mate.status = quint32(i % 2);
        demo.friends << mate;
    }
    AuthPeer::FriendRecord second;
    second.id = secondId;
    second.groupId = 1;
    second.nick = QString::fromUtf8(kSecondNick);
    second.signature = QString::fromUtf8(kSecondSignature);
    second.headPicture = 5;
    demo.friends.append(second);
    demo.rooms = auth.Rooms();

    AuthPeer::Account other;
    other.id = secondId;
    other.digest = AuthPeer::PasswordDigest(QString::fromLatin1(kSecondPassword));
    other.nick = second.nick;
    other.signature = second.signature;
    other.groups = {{1, QStringLiteral("聊天好友")}};
    AuthPeer::FriendRecord first;
    first.id = demoId;
    first.groupId = 1;
    first.nick = demo.nick;
    first.signature = demo.signature;
    first.headPicture = 1;
    other.friends = {first};
    auth.AddAccount(demo);
    auth.AddAccount(other);
    im.AddAccount(demoId, demo.nick, 1, {secondId});
    im.AddAccount(secondId, other.nick, 5, {demoId});
    im.AddKnownAccount(secondId);
    // Looked up by account, each shows its own name, signature and picture.
    const auto card = [&im](const AuthPeer::Account &account, int picture) {
        ImLoginPeer::SearchPerson shown;
        shown.id = account.id;
        shown.nick = account.nick;
        shown.signature = account.signature;
        shown.headPic = picture;
        im.SetAccountCard(shown);
    };
    card(demo, 1);
    card(other, 5);

    // The two search people who are accounts too (the second account's password), friends of nobody:
    // one added at once, one who must agree to a request.
    for (const ImLoginPeer::SearchPerson &person :
         {ImLoginPeer::RuleZeroPerson(), ImLoginPeer::RuleThreePerson()}) {
        AuthPeer::Account account;
        account.id = person.id;
        account.digest = AuthPeer::PasswordDigest(QString::fromLatin1(kSecondPassword));
        account.nick = person.nick;
        account.signature = person.signature;
        account.groups = {{1, QString::fromUtf8(kChatGroupName)}};
        auth.AddAccount(account);
        im.AddAccount(person.id, person.nick, quint32(person.headPic), {});
    }
}

// ---- Profiles: the two demo accounts' profiles (11, 18, 10) and the cards of
// room 3001's members (131); a card saved in the chat room (wire type 12)
// goes into the card table, as the two servers share it. Each request is
// logged for the profile step's checks.
void AddDemoProfiles(QCoreApplication &app, ImLoginPeer &im, UdtRoomPeer &chatRoom)
{
    ImLoginPeer::Profile demo;
    demo.nick = QString::fromUtf8(kDemoNick);
    demo.name = QStringLiteral("王演示");
    demo.sex = 0;
    demo.birthday = QStringLiteral("1988-03-12");
    demo.phone = QStringLiteral("13800138000");
    demo.tel = QStringLiteral("029-88886666");
    demo.email = QStringLiteral("demo@example.com");
    demo.signature = QString::fromUtf8(kDemoSignature);
    demo.areaId = 110000; // 北京市, which has no cities in the demo's table
    demo.picture = 1;
    im.SetProfile(QString::fromLatin1(kDemoId), demo);
    ImLoginPeer::Profile second;
    second.nick = QString::fromUtf8(kSecondNick);
    second.name = QStringLiteral("李红");
    second.sex = 1;
    second.birthday = QStringLiteral("1992-05-07");
    second.phone = QStringLiteral("13900139001");
    second.email = QStringLiteral("hong@example.com");
    second.signature = QString::fromUtf8(kSecondSignature);
    second.areaId = 610113;
    second.picture = 5;
    im.SetProfile(QString::fromLatin1(kSecondId), second);
    ImLoginPeer::MemberCard own;
    own.name = QString::fromUtf8(kDemoNick);
    own.phone = demo.phone;
    own.email = demo.email;
    own.remark = QStringLiteral("群主");
    own.sex = 0;
    im.SetMemberCard(3001, QString::fromLatin1(kDemoId), own);
    for (int i = 0; i < 6; ++i) {
        ImLoginPeer::MemberCard card;
        card.name = QString::fromUtf8(kDemoFriends[i].nick);
        card.phone = QStringLiteral("1370013700%1").arg(i);
        card.email = QStringLiteral("member%1@example.com").arg(i);
        card.remark = QString::fromUtf8(kDemoFriends[i].signature);
        card.sex = quint32(i % 2);
        im.SetMemberCard(3001, QString::fromLatin1(kDemoFriends[i].id), card);
    }
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        const QByteArray body = im.Messages().constLast().plainBody;
        const QString sender = QString::fromUtf8(LeReader(body).text(12));
        if (command == 11 && body.size() >= 24)
            qInfo().noquote() << "zqpeer: profile of" << QString::fromUtf8(LeReader(body, 12).text(12))
                              << "asked by" << sender;
        if (command == 131 && body.size() >= 28)
            qInfo().noquote() << "zqpeer: card of" << QString::fromUtf8(LeReader(body, 12).text(12))
                              << "in room" << LeReader(body, 24).u32() << "asked";
        // 18 in the server's order: 12 nick (32), 208 birthday (20), 228 area, 398 lunar flag.
        if (command == 18 && body.size() >= 406)
            qInfo().noquote() << "zqpeer: profile of" << sender << "saved: nick"
                              << QString::fromUtf8(LeReader(body, 12).text(32)) << "area"
                              << LeReader(body, 228).u32() << "birthday"
                              << QString::fromUtf8(LeReader(body, 208).text(20)) << "lunar"
                              << LeReader(body, 398).u32();
    });
    auto *cards = new QTimer(&app);
    QObject::connect(cards, &QTimer::timeout, &app, [&im, &chatRoom, seen = 0]() mutable {
        const QList<UdtRoomPeer::CardChange> changes = chatRoom.CardChanges();
        for (; seen < changes.size(); ++seen) {
            const UdtRoomPeer::CardChange &c = changes.at(seen);
            im.UpdateMemberCard(c.roomId, QString::fromUtf8(c.zqid), QString::fromUtf8(c.card),
                                QString::fromUtf8(c.remark));
            qInfo().noquote() << "zqpeer: card of" << QString::fromUtf8(c.zqid) << "in room" << c.roomId
                              << "saved:" << QString::fromUtf8(c.card);
        }
    });
    cards->start(500);
}

// The plan-manager page: "p" carries the parameter text percent-encoded from UTF-8, "sign" the
// upper-case MD5 of its GBK bytes followed by the key.
QByteArray PlanPage(const QByteArray &target, const QByteArray &key, bool *matches)
{
    const int query = target.indexOf('?');
    QByteArray params, sign;
    for (const QByteArray &pair : target.mid(query < 0 ? target.size() : query + 1).split('&')) {
        if (pair.startsWith("p="))
            params = QByteArray::fromPercentEncoding(pair.mid(2));
        else if (pair.startsWith("sign="))
            sign = pair.mid(5);
    }
    const QString text = QString::fromUtf8(params);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QByteArray expected =
        gbk ? QCryptographicHash::hash(gbk->fromUnicode(text) + key, QCryptographicHash::Md5)
                  .toHex()
                  .toUpper()
            : QByteArray();
    *matches = !sign.isEmpty() && sign == expected;
    QString rows;
    for (const QString &field : text.split(QLatin1Char('|'))) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        const QString label = name == QLatin1String("g")   ? QStringLiteral("群号")
                              : name == QLatin1String("a") ? QStringLiteral("用户")
                              : name == QLatin1String("n") ? QStringLiteral("昵称")
                                                           : name.toHtmlEscaped();
        rows += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(label, value.toHtmlEscaped());
    }
    const QString verdict =
        *matches ? QStringLiteral("<p class=ok>签名正确</p>") : QStringLiteral("<p class=bad>签名不符</p>");
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>计划管理</title><style>"
               "body{font-family:sans-serif;margin:24px;background:#f4f8fc;color:#234}"
               "h1{font-size:20px;color:#1a5a9a}table{border-collapse:collapse;margin:12px 0}"
               "th,td{border:1px solid #9bc;padding:6px 14px;text-align:left}th{background:#dbe9f6}"
               ".ok{color:#fff;background:#2e9e4f;padding:8px 14px;display:inline-block}"
               ".bad{color:#fff;background:#c0392b;padding:8px 14px;display:inline-block}"
               "</style></head><body><h1>群计划管理</h1><table>%1</table>%2"
               "<p>签名：%3</p></body></html>")
        .arg(rows, verdict, QString::fromLatin1(sign).toHtmlEscaped())
        .toUtf8();
}

int RunPlanPage(const QByteArray &key)
{
    HttpPeer pages;
    pages.SetContentType("text/html; charset=utf-8");
    if (!pages.Start(planPagePort)) {
        qCritical() << "zqpeer: the plan page port is taken:" << planPagePort;
        return 1;
    }
    // The answer is made from the body in force when the request has been announced.
    QObject::connect(&pages, &HttpPeer::requestReceived, [&pages, key](const QByteArray &target) {
        bool matches = false;
        pages.SetBody(PlanPage(target, key, &matches));
        qInfo().noquote() << "zqpeer: plan page requested:" << QString::fromLatin1(target)
                          << (matches ? "signature matches" : "signature does not match");
    });
    qInfo().noquote() << "zqpeer: plan page on"
                      << QString::fromLatin1(pages.BaseUrl() + "/plan/index.php?p=@@@@&sign=");
    return QCoreApplication::exec();
}

QString LotteryPageBase();

// Lottery page block: the trend and history pages by path ("/trend/<id>",
// "/history/<id>"), their addresses delivered as the login server's web
// addresses 6 and 7 (answer to 43), the play explanations pointing there
// too, and no followed kind for the second account, whose lottery page then
// shows the recommendations.
bool StartLotteryPagesDemo(HttpPeer &pages, ImLoginPeer &im, LotteryPeer &lottery)
{
    const QMap<QByteArray, QByteArray> all = LotteryDemoDb::Pages(lottery.Data());
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        pages.SetPage(it.key(), it.value());
    if (!pages.Start(lotteryPagePort))
        return false;
    QObject::connect(&pages, &HttpPeer::requestReceived, [](const QByteArray &path) {
        qInfo().noquote() << "zqpeer: lottery page requested:" << QString::fromLatin1(path);
    });
    const QString base = LotteryPageBase();
    im.SetWebAddresses({{6, base + QStringLiteral("/trend/%1")}, {7, base + QStringLiteral("/history/%1")}});
    lottery.Data().explainBase = base.toLatin1();
    lottery.Data().followedOf.insert(kSecondId, {});
    return true;
}

// ---- Friend requests and a block list: what the accounts ask each other
// is logged for the two-client run's steps (21 by type: requests and their
// answers; 9: adds), and the demo user's block list holds one search person
// already, so the list the server keeps shows from the start.
void StartFriendRequestDemo(ImLoginPeer &im, QCoreApplication &app)
{
    const ImLoginPeer::SearchPerson blocked = ImLoginPeer::SearchPeople().at(12);
    im.SetBlockedUsers(QString::fromLatin1(kDemoId),
                       {{blocked.id, blocked.nick, quint32(blocked.headPic), quint32(blocked.sex)}});
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        const QByteArray body = im.Messages().constLast().plainBody;
        const QString from = QString::fromUtf8(LeReader(body).text(12));
        if (command == 21 && body.size() >= 48)
            qInfo().noquote() << "zqpeer: common notice" << LeReader(body, 44).u32() << "from" << from << "to"
                              << QString::fromUtf8(LeReader(body, 12).text(12));
        if (command == 9 && body.size() >= 24)
            qInfo().noquote() << "zqpeer: add friend from" << from << "to"
                              << QString::fromUtf8(LeReader(body, 12).text(12));
    });
}

int RunDemo(QCoreApplication &app, const QString &stateDir)
{
    if (!stateDir.isEmpty() && !QDir().mkpath(stateDir)) {
        qCritical().noquote() << "zqpeer: cannot make the state folder" << stateDir;
        return 1;
    }
    AuthPeer auth(kAuthPassPhrase);
    ImLoginPeer im;
    // A friend's client hears at once that a demo account came online or went away.
    im.SetPushOnlineLists(true);
    im.SetSearchData(true);  // people and rooms for the search window
    im.SetRoomMissResult(1); // a room search without a match is answered as not found
    im.AddKnownAccount(QString::fromLatin1(kDemoId));
    LotteryPeer lottery;
    AdvertPeer advert;
    FileServerPeer files;
    // Uploads stay on disk: in the state folder, or in a temporary one of the peer's.
    if (!stateDir.isEmpty() && !files.SetStorageDir(QDir(stateDir).filePath(QStringLiteral("files")))) {
        qCritical().noquote() << "zqpeer: cannot make the file server's folder in" << stateDir;
        return 1;
    }
    P2PServerPeer p2p;
    if (!auth.Listen(authPort) || !im.Listen(imPort) || !lottery.Raw().Listen(lotteryPort) ||
        !advert.Raw().Listen(advertPort) || !files.Link().Listen(fileServerPort) ||
        !p2p.Start(p2pServerPort)) {
        qCritical() << "zqpeer: a demo port is taken:" << authPort << imPort << lotteryPort << advertPort
                    << fileServerPort << p2pServerPort;
        return 1;
    }
    auth.SetServers({{kTypeLogin, QStringLiteral("127.0.0.1"), imPort},
                     {kTypeRoomList, QStringLiteral("127.0.0.1"), roomListPort},
                     {kTypeLottery, QStringLiteral("127.0.0.1"), lotteryPort},
                     {kTypeAdvert, QStringLiteral("127.0.0.1"), advertPort},
                     {kTypeFileServer, QStringLiteral("127.0.0.1"), fileServerPort},
                     {kTypeP2PServer, QStringLiteral("127.0.0.1"), p2pServerPort}});
    // Friend lists go out in packets of at most four.
    auth.SetFriends(0, 4);
    QObject::connect(&im, &ImLoginPeer::loggedIn, &app, [](const QString &id) {
        qInfo().noquote() << "zqpeer: logged in at the login server:" << id
                          << "(its online state pushed to its logged-in friends)";
    });
    // The online list each client asks for after its login and as its keep-alive, and a new
    // signature (49: 12 account id, 128 signature), for the steps' checks.
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        const QByteArray body = im.Messages().constLast().plainBody;
        if (command == 5)
            qInfo().noquote() << "zqpeer: online list to" << QString::fromUtf8(LeReader(body).text(12));
        if (command == 49 && body.size() >= 140)
            qInfo().noquote() << "zqpeer: signature of" << QString::fromUtf8(LeReader(body).text(12)) << "now"
                              << QString::fromUtf8(LeReader(body, 12).text(128));
    });
    // The settings window's requests (39 asks, 40 sets the verification mode) and problem reports (37).
    im.SetVerifyMode(QString::fromLatin1(kDemoId), 0);
    im.SetBlockedUsers(QString::fromLatin1(kDemoId),
                       {{QStringLiteral("100200377"), QStringLiteral("推销小王"), 3, 0},
                        {QStringLiteral("100200388"), QStringLiteral("刷屏达人"), 6, 1}});
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        const QByteArray body = im.Messages().constLast().plainBody;
        if (command == 39 && body.size() >= 12)
            qInfo().noquote() << "zqpeer: settings asked by" << QString::fromUtf8(LeReader(body).text(12));
        if (command == 40 && body.size() >= 16)
            qInfo().noquote() << "zqpeer: verification mode of" << QString::fromUtf8(LeReader(body).text(12))
                              << "now" << LeReader(body, 12).u32();
        if (command == 37 && body.size() >= 44)
            qInfo().noquote() << "zqpeer: problem report from" << QString::fromUtf8(LeReader(body).text(12))
                              << "titled" << QString::fromUtf8(LeReader(body, 12).text(32));
    });
    StartLotteryDemo(lottery, app);
    HttpPeer lotteryPages;
    if (!StartLotteryPagesDemo(lotteryPages, im, lottery)) {
        qCritical() << "zqpeer: a demo port is taken:" << lotteryPagePort;
        return 1;
    }
    StartHistoryDemo(im, app, stateDir);
    UdtRoomPeer chatRoom;
    if (!StartRoomsDemo(app, auth, im, chatRoom))
        return 1;
    AddDemoAccounts(auth, im);
    StartFriendRequestDemo(im, app);
    AddDemoProfiles(app, im, chatRoom);
    // Chat messages as the server sees them, for the two-client run's steps.
    // A shake (48 as the server has it: 12 sender, 12 receiver, 20 time), for the file-offer step.
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        const QByteArray body = im.Messages().constLast().plainBody;
        if (command == 48 && body.size() >= 24)
            qInfo().noquote() << "zqpeer: shake from" << QString::fromUtf8(LeReader(body).text(12)) << "to"
                              << QString::fromUtf8(LeReader(body, 12).text(12));
    });
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int client, quint32 command) {
        if (command != 22)
            return;
        const QByteArray body = im.Messages().constLast().plainBody;
        qInfo().noquote() << "zqpeer: chat message from" << QString::fromUtf8(LeReader(body).text(12)) << "to"
                          << QString::fromUtf8(LeReader(body, 12).text(12)) << "of"
                          << LeReader(body, 44).u32() << "bytes (client" << client << ")";
    });
    // A room notice (129), such as an invitation from a room window, as the server receives it: 12 sender,
    // 12 room name (32), 44 room, 48 kind, 52 value, 56 text (128), 184 count, then 12 bytes per id.
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        if (command != 129)
            return;
        const QByteArray body = im.Messages().constLast().plainBody;
        LeReader head(body);
        const QByteArray sender = head.text(12);
        head.skip(32);
        const quint32 room = head.u32();
        const quint32 kind = head.u32();
        head.skip(4);
        const QByteArray text = head.text(128);
        const quint32 count = head.u32();
        QStringList ids;
        LeReader list(body, 188);
        for (quint32 i = 0; i < count && list.remaining() >= 12; ++i)
            ids << QString::fromUtf8(list.text(12));
        if (!head.ok() || quint32(ids.size()) != count) {
            qWarning() << "zqpeer: room notice of" << body.size() << "bytes dropped: short for" << count
                       << "ids";
            return;
        }
        qInfo().noquote() << "zqpeer: room notice from" << QString::fromUtf8(sender) << "room" << room
                          << "kind" << kind << QString::fromUtf8(text) << "for" << ids.join(QLatin1Char(','));
    });
    // Rooms the server recommends to a user without rooms (answer 4193 to 97, the
    // server's number for the client's 39): two
    // ordinary rooms (their type picks the picture) and one Brimle room.
    {
        ImLoginPeer::SearchRoom lotteryFans;
        lotteryFans.id = 51001;
        lotteryFans.name = QStringLiteral("晨光球爱好者");
        lotteryFans.introduction = QStringLiteral("一起研究晨光球走势");
        lotteryFans.type = 0;
        lotteryFans.members = 86;
        lotteryFans.limit = 200;
        ImLoginPeer::SearchRoom colleagues = lotteryFans;
        colleagues.id = 51002;
        colleagues.name = QStringLiteral("同城彩友会");
        colleagues.introduction = QStringLiteral("本地彩友交流");
        colleagues.type = 1;
        colleagues.members = 40;
        ImLoginPeer::SearchRoom brimle = lotteryFans;
        brimle.id = 51003;
        brimle.name = QStringLiteral("Brimle 云海乐讲堂");
        brimle.introduction = QStringLiteral("每晚八点直播");
        brimle.kind = 2;
        brimle.headPic = 5;
        brimle.members = 150;
        brimle.limit = 500;
        im.SetRecommendedRooms({lotteryFans, colleagues, brimle});
    }
    // Brimle room window block: the Brimle server and the room-list server of demo room 8001.
    UdtRoomPeer brimle;
    TarnelPeer roomList(kRoomListPassPhrase);
    if (!brimle.Start(brimlePort) || !roomList.Link().Listen(roomListPort)) {
        qCritical() << "zqpeer: a Brimle demo port is taken:" << brimlePort << roomListPort;
        return 1;
    }
    ServeDemoBrimleRoom(brimle, files, app, stateDir);
    {
        // The plan centre of the demo room: three plans, the two data pages, a tool and a
        // VIP list of five.
        using Entry = TarnelPeer::PlanEntry;
        const Entry plans[] = {{1, QStringLiteral("双色球冷热计划").toUtf8(), 1, "", "", 0},
                               {2, QStringLiteral("大乐透追号计划").toUtf8(), 2, "", "", 0},
                               {4, QStringLiteral("福彩3D定胆计划").toUtf8(), 4, "", "", 0}};
        const Entry trend{30, QStringLiteral("走势图").toUtf8(), 30, "", "Nolvex", 1};
        const Entry draws{31, QStringLiteral("开奖数据").toUtf8(), 31, "", "Mervix", 1};
        const Entry filter{21, QStringLiteral("号码过滤").toUtf8(), 21, "", "Sievo", 2};
        TarnelPeer::RecommendLists lists;
        lists.roomId = kDemoRoom;
        lists.catalogue = {plans[0], plans[1], plans[2], trend, draws, filter};
        lists.vip = {plans[0], plans[1], draws, filter, plans[2]};
        roomList.SetRecommendLists(lists);
    }
    // The demo room's draw video: lottery 100 with Flash package 1 until the host chooses another.
    roomList.SetFlashInfo(0, 100, 1);
    qInfo() << "zqpeer: Brimle room" << kDemoRoom << "on 127.0.0.1: Brimle (UDT)" << brimlePort << "room list"
            << roomListPort;
    // Friend-drag block: a friend moved to another group (20 as the login link carries
    // it, 32 bytes: 12 friend id, 24 u32 old group, 28 u32 new group), in the log for
    // the drag step.
    QObject::connect(&im, &ImLoginPeer::messageReceived, &app, [&im](int, quint32 command) {
        if (command != 20 || im.MessagesWithCommand(20).isEmpty())
            return;
        const QByteArray body = im.MessagesWithCommand(20).last().plainBody;
        if (body.size() < 32)
            return;
        qInfo().noquote() << QStringLiteral("zqpeer: friend %1 moved from group %2 to group %3")
                                 .arg(QString::fromLatin1(LeReader(body, 12).text(12)))
                                 .arg(LeReader(body, 24).u32())
                                 .arg(LeReader(body, 28).u32());
    });
    QObject::connect(&lottery, &LotteryPeer::requestReceived, &app, [&lottery](quint32 command) {
        if (command == 2)
            qInfo() << "zqpeer: lottery link connected";
        // Follow (9: 12 account id, u32 n, n x (u32 kind, u32 group, u32 0)), for the menu step's checks.
        if (command == 9) {
            LeReader body(lottery.Requests().constLast().plainBody);
            const QByteArray account = body.text(12);
            const quint32 n = body.u32();
            QStringList kinds;
            for (quint32 i = 0; i < n && i < 64 && body.ok(); ++i) {
                const quint32 kind = body.u32();
                body.u32();
                body.u32();
                if (body.ok())
                    kinds << QString::number(kind);
            }
            qInfo().noquote() << "zqpeer: lottery kinds followed by" << QString::fromLatin1(account) << ":"
                              << kinds.join(QLatin1Char(','));
        }
    });
    QObject::connect(&advert, &AdvertPeer::requestReceived, &app, [](quint32 command) {
        if (command == 1)
            qInfo() << "zqpeer: advertising link connected";
    });
    qInfo() << "zqpeer: demo servers on 127.0.0.1: authentication" << authPort << "login" << imPort
            << "lottery" << lotteryPort << "advertising" << advertPort << "file" << fileServerPort
            << "P2P (UDT)" << p2pServerPort;
    return app.exec();
}

int RememberDemo(const QString &dbPath, const QString &account)
{
    const bool second = account == QLatin1String(kSecondId) || account == ImLoginPeer::RuleZeroPerson().id ||
                        account == ImLoginPeer::RuleThreePerson().id;
    if (!second && account != QLatin1String(kDemoId)) {
        qCritical().noquote() << "zqpeer: no demo account" << account;
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zqpeer"));
    db.setDatabaseName(dbPath);
    if (!db.open()) {
        qCritical() << "zqpeer: cannot open" << dbPath;
        return 1;
    }
    QSqlQuery q(db);
    // The twelve columns of the client's table of remembered accounts.
    q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"LoginInfo\" (\"userZqId\" TEXT NOT NULL, \"userPhone\" "
        "TEXT, \"userEmail\" TEXT, \"userPwd\" TEXT, \"userRPwd\" INTEGER, \"userState\" "
        "INTEGER, \"autLogin\" INTEGER, \"headPic\" INTEGER, \"remark\" TEXT, \"loginTime\" "
        "TEXT, \"lastLoginName\" TEXT, \"userAliseName\" TEXT, PRIMARY KEY (\"userZqId\" ASC));"));
    q.exec(QStringLiteral("UPDATE LoginInfo SET loginTime = '';"));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO LoginInfo VALUES (?,?,?,?,?,?,?,?,?,?,?,?);"));
    const QString id = account;
    const char *password = second ? kSecondPassword : kDemoPassword;
    for (const QVariant &v :
         QVariantList{id, QString(), QString(), QString::fromLatin1(Utility::EncryptText(password, id)), 1, 0,
                      1, 1, QString(), QStringLiteral("1"), id, QString()})
        q.addBindValue(v);
    if (!q.exec()) {
        qCritical() << "zqpeer: cannot store the demo account:" << q.lastError().text();
        return 1;
    }
    qInfo().noquote() << "zqpeer: demo account" << id << "remembered in" << dbPath;
    return 0;
}

// ---- Advertisement page: what the advertising server's pop-up address leads to,
// a 252 x 172 page that the pop-up shows as it stands.
const char kAdvertPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>demo advert</title></head>
<body style="margin:0; width:252px; height:172px; overflow:hidden; font-family:'WenQuanYi Micro Hei',sans-serif;
             background:linear-gradient(160deg,#d9322b 0%,#f0703a 100%); color:#fff;">
<div style="padding:16px 14px 0 14px;">
  <div style="font-size:13px; opacity:0.85;">云海乐 第2026147期</div>
  <div style="font-size:24px; font-weight:bold; margin-top:6px;">奖池 12.6 亿</div>
  <div style="font-size:12px; margin-top:6px; line-height:18px;">今晚21:15开奖，机选一注仅需2元</div>
  <a href="/ad/pop?id=1&amp;more=1" style="display:inline-block; margin-top:12px; padding:5px 16px;
     background:#ffe066; color:#b3261e; border-radius:12px; font-size:13px; text-decoration:none;">立即查看</a>
</div>
</body></html>
)";

int RunAdvertPage()
{
    HttpPeer pages;
    pages.SetContentType("text/html; charset=utf-8");
    pages.SetBody(QByteArray(kAdvertPage));
    if (!pages.Start(advertPagePort)) {
        qCritical() << "zqpeer: the advertisement page port is taken:" << advertPagePort;
        return 1;
    }
    QObject::connect(&pages, &HttpPeer::requestReceived, [](const QByteArray &path) {
        qInfo().noquote() << "zqpeer: advertisement page requested:" << QString::fromLatin1(path);
    });
    qInfo().noquote() << "zqpeer: advertisement page on"
                      << QString::fromLatin1(pages.BaseUrl() + "/ad/pop?id=1");
    return QCoreApplication::exec();
}

QString LotteryPageBase()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(lotteryPagePort);
}

int RunLotteryPages()
{
    HttpPeer pages;
    const QMap<QByteArray, QByteArray> all = LotteryDemoDb::Pages(LotteryPeer::DemoLotteryData());
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        pages.SetPage(it.key(), it.value());
    if (!pages.Start(lotteryPagePort)) {
        qCritical() << "zqpeer: the lottery page port is taken:" << lotteryPagePort;
        return 1;
    }
    QObject::connect(&pages, &HttpPeer::requestReceived, [](const QByteArray &path) {
        qInfo().noquote() << "zqpeer: lottery page requested:" << QString::fromLatin1(path);
    });
    qInfo().noquote() << "zqpeer: lottery pages on" << LotteryPageBase();
    return QCoreApplication::exec();
}

// The picture is taken after @p delayMs; with a valid @p window it is saved only
// when that area shows something (a window that is still blank, or black
// where it should be drawn, fails the step that wanted its picture).
// Saves the screen to @p path after @p delayMs; with @p window, only once that
// area is not blank: a blank area is looked at again every 100 ms until
// @p waitMs have passed (a window still being drawn), then refused.
int Grab(const QString &path, int delayMs, const QRect &window, int waitMs)
{
    auto waited = std::make_shared<QElapsedTimer>();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [path, window, waitMs, waited, attempt] {
        if (!waited->isValid())
            waited->start();
        QScreen *screen = QGuiApplication::primaryScreen();
        const QImage picture = screen ? screen->grabWindow(0).toImage() : QImage();
        if (picture.isNull()) {
            qCritical().noquote() << "zqpeer: no screen to grab for" << path;
            QCoreApplication::exit(1);
            return;
        }
        if (window.isValid() && ScreenPicture::IsBlank(picture, window)) {
            if (waited->elapsed() < waitMs) {
                QTimer::singleShot(100, *attempt);
                return;
            }
            qCritical().noquote() << QStringLiteral(
                                         "zqpeer: the window at %1,%2 %3x%4 is blank (%5 colours); "
                                         "no picture saved to %6")
                                         .arg(window.x())
                                         .arg(window.y())
                                         .arg(window.width())
                                         .arg(window.height())
                                         .arg(ScreenPicture::DistinctColours(picture, window))
                                         .arg(path);
            QCoreApplication::exit(2);
            return;
        }
        const bool saved = picture.save(path);
        if (saved)
            qInfo().noquote() << "zqpeer: screen saved to" << path;
        else
            qCritical().noquote() << "zqpeer: cannot save the screen to" << path;
        QCoreApplication::exit(saved ? 0 : 1);
    };
    QTimer::singleShot(delayMs, *attempt);
    const int code = QCoreApplication::exec();
    // The attempt holds itself while it may run again; the loop is over now.
    *attempt = nullptr;
    return code;
}

// The colours of @p area of the screen, or of the picture file @p file when given.
// The screen, or the picture file @p file when given; a null image when neither can be read.
QImage ScreenOrFile(const QString &file)
{
    if (!file.isEmpty())
        return QImage(file);
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

int PrintColours(const QRect &area, int top, const QString &file)
{
    const QImage picture = ScreenOrFile(file);
    if (!area.isValid() || picture.isNull()) {
        qCritical().noquote() << "zqpeer: no area or no picture" << file;
        return 1;
    }
    std::printf("colours %d\n", ScreenPicture::DistinctColours(picture, area, 1 << 24));
    for (const QPair<QRgb, int> &colour : ScreenPicture::CommonColours(picture, area, top))
        std::printf("%s %d\n", qPrintable(QColor(colour.first).name()), colour.second);
    std::fflush(stdout);
    return 0;
}

int PrintRows(const QRect &area, const QString &file)
{
    const QImage picture = ScreenOrFile(file);
    if (!area.isValid() || picture.isNull()) {
        qCritical().noquote() << "zqpeer: no area or no picture" << file;
        return 1;
    }
    for (const QPair<int, int> &run : ScreenPicture::FilledRows(picture, area))
        std::printf("%d %d\n", run.first, run.second);
    std::fflush(stdout);
    return 0;
}

// A tray that owns the selection clients look for and docks nothing. Runs
// until the display goes away.
int RunTrayStandIn()
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "zqpeer: no X display for --tray\n");
        xcb_disconnect(c);
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_screen_t *screen = it.data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
    xcb_intern_atom_reply_t *trayAtom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    xcb_intern_atom_reply_t *managerAtom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 7, "MANAGER"), nullptr);
    if (!trayAtom || !managerAtom) {
        std::free(trayAtom);
        std::free(managerAtom);
        xcb_disconnect(c);
        return 1;
    }
    xcb_set_selection_owner(c, window, trayAtom->atom, XCB_CURRENT_TIME);
    // Tell waiting clients that a tray manager is there.
    xcb_client_message_event_t announce = {};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    announce.window = screen->root;
    announce.type = managerAtom->atom;
    announce.data.data32[0] = XCB_CURRENT_TIME;
    announce.data.data32[1] = trayAtom->atom;
    announce.data.data32[2] = window;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&announce));
    xcb_flush(c);
    std::free(trayAtom);
    std::free(managerAtom);
    std::printf("zqpeer: tray selection held\n");
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c))
        std::free(event);
    xcb_disconnect(c);
    return 0;
}

// The X connection for an option that acts on the window @p target (its id
// as xdotool prints it): null, with a line on stderr, when the id is no
// number or there is no display.
xcb_connection_t *ConnectForWindow(const char *option, const char *target, xcb_window_t *window)
{
    char *end = nullptr;
    const unsigned long wanted = std::strtoul(target ? target : "", &end, 0);
    if (!target || !*target || *end || wanted == 0 || wanted > 0xffffffffUL) {
        std::fprintf(stderr, "zqpeer: %s takes a window id\n", option);
        return nullptr;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "zqpeer: no X display for %s\n", option);
        xcb_disconnect(c);
        return nullptr;
    }
    *window = xcb_window_t(wanted);
    return c;
}

// The windows that lie over @p target on the screen: the mapped top-level
// windows above it in the stacking order whose area meets its own, printed
// one a line as their ids. Without a window manager the X server's stacking
// order is what the screen shows, so a picture of the target's area shows
// the target only when nothing is printed. Fails when the window is unknown.
int PrintCovering(const char *target)
{
    xcb_window_t top = XCB_NONE;
    xcb_connection_t *c = ConnectForWindow("--covering", target, &top);
    if (!c)
        return 1;
    auto geometry = [c](xcb_window_t window, QRect *area) {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (!g)
            return false;
        const int border = g->border_width;
        *area = QRect(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
        std::free(g);
        return true;
    };
    // The top-level window (a child of the root) that holds the target.
    xcb_window_t root = XCB_NONE;
    for (int depth = 0; depth < 64; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            break;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        top = parent;
    }
    QRect own;
    if (root == XCB_NONE || !geometry(top, &own)) {
        std::fprintf(stderr, "zqpeer: no window %s\n", target);
        xcb_disconnect(c);
        return 1;
    }
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) {
        xcb_disconnect(c);
        return 1;
    }
    // The root's children come bottom first: those after the target lie over it.
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    bool above = false;
    for (int i = 0; i < count; ++i) {
        if (children[i] == top) {
            above = true;
            continue;
        }
        if (!above)
            continue;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                              attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        std::free(attributes);
        QRect area;
        if (viewable && geometry(children[i], &area) && area.intersects(own))
            std::printf("%u\n", unsigned(children[i]));
    }
    std::free(tree);
    std::fflush(stdout);
    xcb_disconnect(c);
    return above ? 0 : 1;
}

// Asks the window @p target to close as a window manager's close button
// does: the WM_DELETE_WINDOW message of the window's protocols (the
// program closes it the way it closes it for its own close button; no window
// is destroyed under it).
int AskToClose(const char *target)
{
    xcb_window_t window = XCB_NONE;
    xcb_connection_t *c = ConnectForWindow("--close", target, &window);
    if (!c)
        return 1;
    xcb_intern_atom_reply_t *protocols =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "WM_PROTOCOLS"), nullptr);
    xcb_intern_atom_reply_t *deleteWindow =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 16, "WM_DELETE_WINDOW"), nullptr);
    if (!protocols || !deleteWindow) {
        std::free(protocols);
        std::free(deleteWindow);
        xcb_disconnect(c);
        return 1;
    }
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols->atom;
    message.data.data32[0] = deleteWindow->atom;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&message));
    xcb_generic_error_t *error = xcb_request_check(c, sent);
    std::free(protocols);
    std::free(deleteWindow);
    xcb_disconnect(c);
    if (error) {
        std::fprintf(stderr, "zqpeer: no window %s to close\n", target);
        std::free(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (HasArgument(argc, argv, "--tray"))
        return RunTrayStandIn();
    // The X checks of the demo steps need no Qt application.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--covering") == 0)
            return PrintCovering(argv[i + 1]);
        if (std::strcmp(argv[i], "--close") == 0)
            return AskToClose(argv[i + 1]);
    }

    std::unique_ptr<QCoreApplication> app;
    if (HasArgument(argc, argv, "--grab") || HasArgument(argc, argv, "--colours") ||
        HasArgument(argc, argv, "--rows"))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Loopback peer host");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "Port on 127.0.0.1 (0 picks one).", "port", "0");
    QCommandLineOption echoOption("echo", "Send every received payload back.");
    QCommandLineOption demoOption("demo", "Run the demo servers on their fixed ports.");
    QCommandLineOption rememberOption("remember-demo", "Store the demo account in this login database.",
                                      "db");
    QCommandLineOption grabOption("grab", "Save a picture of the screen to this file.", "file");
    QCommandLineOption delayOption("delay", "Milliseconds before --grab.", "ms", "0");
    QCommandLineOption waitOption(
        "wait", "With --grab --window: milliseconds to wait for the area to be drawn.", "ms", "0");
    QCommandLineOption windowOption("window", "With --grab: save only when this area is not blank.",
                                    "x,y,w,h");
    QCommandLineOption coloursOption("colours", "Print the colours of this screen area.", "x,y,w,h");
    QCommandLineOption topOption("top", "With --colours: how many frequent colours to print.", "n", "8");
    QCommandLineOption fileOption("file", "With --colours, --rows: read this picture instead of the screen.",
                                  "png");
    QCommandLineOption rowsOption("rows", "Print the filled rows of this screen area.", "x,y,w,h");
    QCommandLineOption portOffsetOption("port-offset", "Added to every demo port.", "n", "0");
    QCommandLineOption accountOption("account", "The demo account --remember-demo stores.", "id", kDemoId);
    QCommandLineOption brimleArgsOption("brimle-args", "Print ZqBrimle's start arguments for the demo room.");
    QCommandLineOption roleOption(
        "role", "With --brimle-args: the user's role in the room (0 host, 2 member).", "n", "2");
    QCommandLineOption lotteryDbOption("lottery-db", "Write the demo's lottery database to this file.", "db");
    QCommandLineOption lotteryPagesOption("lottery-pages",
                                          "Serve the demo's lottery trend and history pages.");
    QCommandLineOption stateOption("state", "With --demo: keep the servers' state between runs here.", "dir");
    QCommandLineOption advertPageOption("advert-page", "Serve the demo's advertisement page for the pop-up.");
    QCommandLineOption planPageOption("plan-page", "Serve the demo's plan-manager page.");
    QCommandLineOption planKeyOption("plan-key", "With --plan-page: the key the signatures are made with.",
                                     "key");
    parser.addOptions({portOption,    echoOption,      demoOption,         rememberOption,
                       grabOption,    delayOption,     portOffsetOption,   brimleArgsOption,
                       accountOption, lotteryDbOption, lotteryPagesOption, advertPageOption,
                       windowOption,  coloursOption,   topOption,          stateOption,
                       fileOption,    rowsOption,      roleOption,         planPageOption,
                       planKeyOption, waitOption});
    parser.process(*app);

    if (parser.isSet(grabOption)) {
        const QRect window = ScreenPicture::ParseArea(parser.value(windowOption));
        if (parser.isSet(windowOption) && !window.isValid()) {
            qCritical() << "zqpeer: --window takes x,y,w,h";
            return 1;
        }
        return Grab(parser.value(grabOption), parser.value(delayOption).toInt(), window,
                    parser.value(waitOption).toInt());
    }
    if (parser.isSet(rowsOption))
        return PrintRows(ScreenPicture::ParseArea(parser.value(rowsOption)), parser.value(fileOption));
    if (parser.isSet(coloursOption))
        return PrintColours(ScreenPicture::ParseArea(parser.value(coloursOption)),
                            parser.value(topOption).toInt(), parser.value(fileOption));
    if (parser.isSet(rememberOption))
        return RememberDemo(parser.value(rememberOption), parser.value(accountOption));
    if (parser.isSet(lotteryDbOption) || parser.isSet(lotteryPagesOption)) {
        bool offsetOk = false;
        const int offset = parser.value(portOffsetOption).toInt(&offsetOk);
        if (!offsetOk || !ShiftDemoPorts(offset)) {
            qCritical() << "zqpeer: --port-offset must be 0 to 40000";
            return 1;
        }
        if (parser.isSet(lotteryPagesOption))
            return RunLotteryPages();
        return LotteryDemoDb::Write(parser.value(lotteryDbOption), LotteryPeer::DemoLotteryData(),
                                    LotteryPageBase())
                   ? 0
                   : 1;
    }
    if (parser.isSet(brimleArgsOption)) {
        bool offsetOk = false;
        if (!ShiftDemoPorts(parser.value(portOffsetOption).toInt(&offsetOk)) || !offsetOk)
            return 1;
        bool roleOk = false;
        const int role = parser.value(roleOption).toInt(&roleOk);
        if (!roleOk || role < 0 || role > 5) {
            qCritical() << "zqpeer: --role must be 0 to 5";
            return 1;
        }
        for (const QString &argument : DemoBrimleArguments(QString::number(role)))
            std::printf("%s\n", argument.toUtf8().constData());
        return 0;
    }
    if (parser.isSet(demoOption)) {
        bool offsetOk = false;
        const int offset = parser.value(portOffsetOption).toInt(&offsetOk);
        if (!offsetOk || !ShiftDemoPorts(offset)) {
            qCritical() << "zqpeer: --port-offset must be 0 to 40000";
            return 1;
        }
        return RunDemo(*app, parser.value(stateOption));
    }
    if (parser.isSet(advertPageOption)) {
        bool offsetOk = false;
        const int offset = parser.value(portOffsetOption).toInt(&offsetOk);
        if (!offsetOk || !ShiftDemoPorts(offset)) {
            qCritical() << "zqpeer: --port-offset must be 0 to 40000";
            return 1;
        }
        return RunAdvertPage();
    }
    if (parser.isSet(planPageOption)) {
        bool offsetOk = false;
        const int offset = parser.value(portOffsetOption).toInt(&offsetOk);
        if (!offsetOk || !ShiftDemoPorts(offset) || parser.value(planKeyOption).isEmpty()) {
            qCritical() << "zqpeer: --plan-page takes --plan-key and a --port-offset of 0 to 40000";
            return 1;
        }
        return RunPlanPage(parser.value(planKeyOption).toUtf8());
    }

    LoopbackPeer peer;
    if (!peer.Listen(quint16(parser.value(portOption).toUInt()))) {
        qCritical() << "zqpeer: cannot listen on port" << parser.value(portOption);
        return 1;
    }
    qInfo() << "zqpeer: listening on 127.0.0.1 port" << peer.Port();
    const bool echo = parser.isSet(echoOption);
    peer.SetFrameHandler([echo](LoopbackPeer &p, const QByteArray &payload) {
        qInfo() << "zqpeer: frame of" << payload.size() << "bytes:" << payload.left(64).toHex(' ');
        if (echo)
            p.SendFrame(payload);
    });
    return app->exec();
}
