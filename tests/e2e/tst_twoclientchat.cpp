// Two users chat: two client processes (the chat driver over the client's
// libraries), each with its own installation folder and home, log in as two
// accounts against the servers hosted here, and talk to each other through
// their windows. What each user sees, what each stores and what crossed the
// IM server are checked from outside the processes.
#include "advertpeer.h"
#include "authpeer.h"
#include "fileserverpeer.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lotterypeer.h"
#include "p2pserverpeer.h"
#include "slowdatagramrelay.h"
#include "udtroompeer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// The authentication server's copy of the built-in pass phrase.
constexpr char kAuthPassPhrase[] = "2718281828459045";
const QString kIdA = QStringLiteral("100200300");
const QString kIdB = QStringLiteral("100200301");
const QString kNickA = QStringLiteral("张小明");
const QString kNickB = QStringLiteral("李小红");
const QString kFirstText = QStringLiteral("你好，明天见！");
const QString kAnswerText = QStringLiteral("好的，不见不散");
// The token chat text names the face folder by on the wire and in stored rows of received text.
const QString kFaceToken =
    QStringLiteral("$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@");

bool CopyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// One user: an installation folder (faces, server settings, log), a home,
// and the driver process acting for the user.
class User
{
public:
    User(const QString &id, const QString &password, quint16 authPort) : m_id(id), m_password(password)
    {
        // The driver program in a folder of its own: a hard link where the
        // file system allows one (the program finds its folder by the path
        // it was started by), else a copy.
        m_program = m_root.filePath(QStringLiteral("program"));
        QDir().mkpath(m_program);
        m_driver = m_program + QStringLiteral("/zqchatdriver");
        if (::link(ZQ_CHAT_DRIVER, QFile::encodeName(m_driver).constData()) != 0)
            QFile::copy(QStringLiteral(ZQ_CHAT_DRIVER), m_driver);
        CopyFolder(QStringLiteral(ZQ_CHAT_DRIVER_DIR "/face"), m_program + QStringLiteral("/face"));
        QSettings ini(m_program + QStringLiteral("/loginMsg.ini"), QSettings::IniFormat);
        ini.setValue("AUTHTCPSEVER/REGION", "127.0.0.1");
        ini.setValue("AUTHTCPSEVER/REGION1", "127.0.0.1");
        ini.setValue("AUTHTCPSEVER/PORT", authPort);
        ini.setValue("AUTHTCPSEVER/IP", 0);
    }
    ~User()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(20000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    bool Start()
    {
        const QString home = m_root.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("runtime")));
        QDir().mkpath(m_root.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(m_root.filePath(QStringLiteral("stderr.txt")));
        m_process.start(m_driver,
                        {QStringLiteral("--account"), m_id, QStringLiteral("--password"), m_password});
        return m_process.waitForStarted(10000);
    }
    bool WaitReady() { return ReadLine(60000) == "ready"; }

    // One command, its answer split into words; the first word is "ok" or "err".
    QList<QByteArray> Ask(const QByteArray &command)
    {
        m_process.write(command + '\n');
        const QByteArray line = ReadLine(20000);
        return line.split(' ');
    }
    QString Text(const QByteArray &command, int word = 1)
    {
        const QList<QByteArray> answer = Ask(command);
        return answer.size() > word ? QString::fromUtf8(QByteArray::fromBase64(answer.at(word))) : QString();
    }
    bool Ok(const QByteArray &command) { return Ask(command).value(0) == "ok"; }
    /** @brief Asks again until the answer is "ok" (a command that acts, so not for QTRY's repeated reads). */
    bool OkWithin(const QByteArray &command, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!Ok(command)) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(200);
        }
        return true;
    }

    // Ends the driver as a user quits; its exit code (a sanitizer finding makes it non-zero).
    int Quit()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(30000))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }
    QString ProgramFolder() const { return m_program; }
    /** @brief A file of @p size patterned bytes in the user's home; its path. */
    QString MakeFile(const QString &name, int size) const
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((quint32(i) * 131u + quint32(i) / 4099u) & 0xFFu);
        const QString path = m_root.filePath(QStringLiteral("home/Documents/") + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
            return QString();
        return path;
    }
    QStringList Rows(const QString &peer)
    {
        QStringList names;
        const QList<QByteArray> answer = Ask("rows " + peer.toUtf8());
        for (int i = 1; i < answer.size(); ++i)
            names << QString::fromUtf8(QByteArray::fromBase64(answer.at(i)));
        return names;
    }
    QString ErrorOutput() const
    {
        // From a sanitizer's report where there is one, else the last lines.
        QFile file(m_root.filePath(QStringLiteral("stderr.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray all = file.readAll();
        int from = -1;
        for (const char *mark : {"==ERROR", "runtime error", "Sanitizer"})
            if (const int at = all.indexOf(mark); at >= 0 && (from < 0 || at < from))
                from = at;
        return QString::fromUtf8(from >= 0 ? all.mid(qMax(0, from - 200), 6000) : all.right(4000));
    }

    /** @brief The end of the client's own log (in the program folder), for a check that failed. */
    QString LogTail() const
    {
        const QFileInfoList logs = QDir(m_program + QStringLiteral("/Log"))
                                       .entryInfoList({QStringLiteral("ZqClient_*.log")}, QDir::Files);
        if (logs.isEmpty())
            return QStringLiteral("(no client log)");
        QFile file(logs.last().filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll().right(6000));
    }

private:
    QByteArray ReadLine(int ms)
    {
        (void)QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, ms);
        return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray("err no answer");
    }

    // Beside the driver, so that a hard link to it can be made.
    QTemporaryDir m_root{QStringLiteral(ZQ_CHAT_DRIVER_DIR "/twoclient-XXXXXX")};
    QString m_program, m_driver;
    QString m_id, m_password;
    QProcess m_process;
};

AuthPeer::Account Account(const QString &id, const QString &password, const QString &nick,
                          const QString &mateId, const QString &mateNick)
{
    AuthPeer::Account account;
    account.id = id;
    account.digest = AuthPeer::PasswordDigest(password);
    account.nick = nick;
    account.signature = nick + QStringLiteral("的个性签名");
    account.groups = {{1, QStringLiteral("我的好友")}};
    AuthPeer::FriendRecord mate;
    mate.id = mateId;
    mate.groupId = 1;
    mate.nick = mateNick;
    mate.signature = mateNick + QStringLiteral("的个性签名");
    account.friends = {mate};
    return account;
}

// The servers two users need, on loopback; with @p files also the file
// server and the P2P server of the file offers.
struct Servers
{
    explicit Servers(bool files = false, const QList<AuthPeer::RoomEntry> &rooms = {})
    {
        ok = auth.Listen() && im.Listen() && lottery.Listen() && advert.Listen();
        QList<AuthPeer::ServerEntry> servers{{2, QStringLiteral("127.0.0.1"), im.Port()},
                                             {4, QStringLiteral("127.0.0.1"), lottery.Port()},
                                             {7, QStringLiteral("127.0.0.1"), advert.Port()}};
        if (files) {
            ok = ok && fileServer.Listen() && p2p.Start();
            servers.append({8, QStringLiteral("127.0.0.1"), fileServer.Port()});
            servers.append({9, QStringLiteral("127.0.0.1"), quint16(p2p.Port())});
        }
        auth.SetServers(servers);
        AuthPeer::Account a = Account(kIdA, QStringLiteral("demo123"), kNickA, kIdB, kNickB);
        AuthPeer::Account b = Account(kIdB, QStringLiteral("hello456"), kNickB, kIdA, kNickA);
        a.rooms = b.rooms = rooms;
        auth.AddAccount(a);
        auth.AddAccount(b);
        im.AddAccount(kIdA, kNickA, 1, {kIdB});
        im.AddAccount(kIdB, kNickB, 2, {kIdA});
        // As a server does, a login is told to the friends already there.
        im.SetPushOnlineLists(true);
    }
    AuthPeer auth{kAuthPassPhrase};
    ImLoginPeer im;
    LotteryPeer lottery;
    AdvertPeer advert;
    FileServerPeer fileServer;
    P2PServerPeer p2p;
    bool ok = false;
};

struct ChatRow
{
    QString src, dest, content;
};

QList<ChatRow> ChatRows(const QString &userDir, const QString &table = QStringLiteral("ChatHistory"))
{
    QList<ChatRow> rows;
    const QString name = QStringLiteral("rows") + userDir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(userDir + QStringLiteral("/data/DBChat.db"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT srczqid, destzqid, content FROM %1 ORDER BY rowid").arg(table),
                        db);
            while (q.next())
                rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The account ids of the friendList table in a user's DBChat.db.
QStringList StoredFriends(const QString &userDir)
{
    QStringList ids;
    const QString name = QStringLiteral("friends") + userDir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(userDir + QStringLiteral("/data/DBChat.db"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT zqid FROM friendList"), db);
            while (q.next())
                ids << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ids;
}

// What the IM peer saw of the friend request's exchange: "21/type" for a
// common notice, "9" for an add, each with its sender.
QStringList FriendExchange(const ImLoginPeer &im)
{
    QStringList seen;
    for (const ImLoginPeer::Message &m : im.Messages()) {
        const QString from = QString::fromUtf8(LeReader(m.plainBody).text(12));
        if (m.command == 21)
            seen << QStringLiteral("%1 21/%2").arg(from).arg(LeReader(m.plainBody, 44).u32());
        else if (m.command == 9)
            seen << QStringLiteral("%1 9").arg(from);
    }
    return seen;
}

// The program folder's address table with a province, its city and one of the city's counties.
bool WriteAreas(const QString &programFolder)
{
    const QString name = QStringLiteral("areas") + programFolder;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(programFolder + QStringLiteral("/data.db"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE AREAS (Id INTEGER PRIMARY KEY, Name TEXT, CountryId "
                                       "INTEGER, ParentId INTEGER)")) &&
                 q.exec(QStringLiteral("INSERT INTO AREAS VALUES (610000, '陕西省', 86, NULL), "
                                       "(610100, '西安市', 86, 610000), (610113, '雁塔区', 86, 610100), "
                                       "(110000, '北京市', 86, NULL)"));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The words of an answer after "ok": the first @p plain as they are, the rest base64 texts; an
// empty text at the end of the line is kept.
QStringList Words(const QList<QByteArray> &answer, int plain, int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << (i <= plain ? QString::fromLatin1(answer.value(i))
                             : QString::fromUtf8(QByteArray::fromBase64(answer.value(i))));
    return words;
}

} // namespace

class TestTwoClientChat : public QObject
{
    Q_OBJECT

private slots:
    void twoUsersChatBothWays()
    {
        Servers servers;
        QVERIFY(servers.ok);
        ImLoginPeer &im = servers.im;

        // Both log in at the same time.
        User a(kIdA, QStringLiteral("demo123"), servers.auth.Port());
        User b(kIdB, QStringLiteral("hello456"), servers.auth.Port());
        QVERIFY(a.Start());
        QVERIFY(b.Start());
        QVERIFY2(a.WaitReady(), qPrintable(a.ErrorOutput()));
        QVERIFY2(b.WaitReady(), qPrintable(b.ErrorOutput()));

        // A opens the chat with B by the friend row and sends the greeting.
        QVERIFY2(a.Ok("open " + kIdB.toUtf8()), qPrintable(a.ErrorOutput()));
        QVERIFY(a.Ok("type " + kFirstText.toUtf8()));
        QVERIFY(a.Ok("send"));

        // B's row waits; B opens the chat and reads it under A's name.
        QTRY_COMPARE_WITH_TIMEOUT(b.Ask("flashing " + kIdA.toUtf8()).value(1), QByteArray("1"), 20000);
        QVERIFY(b.Ok("open " + kIdA.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(b.Text("chat " + kIdA.toUtf8()).contains(kFirstText), 10000);
        const QString seenByB = b.Text("chat " + kIdA.toUtf8());
        QVERIFY2(seenByB.indexOf(kNickA) >= 0 && seenByB.indexOf(kNickA) < seenByB.indexOf(kFirstText),
                 qPrintable(seenByB));
        QTRY_COMPARE_WITH_TIMEOUT(b.Ask("flashing " + kIdA.toUtf8()).value(1), QByteArray("0"), 10000);

        // B answers with a face and Chinese text; A's open window shows both,
        // the face from A's own face folder.
        const QString face = b.Text("face 3");
        QVERIFY(!face.isEmpty());
        QVERIFY(b.Ok("type " + kAnswerText.toUtf8()));
        QVERIFY(b.Ok("send"));
        QTRY_VERIFY_WITH_TIMEOUT(a.Text("chat " + kIdB.toUtf8()).contains(kAnswerText), 10000);
        const QString htmlAtA = a.Text("chat " + kIdB.toUtf8(), 2);
        const QString faceAtA = a.ProgramFolder() + QStringLiteral("/face/") + face;
        QCOMPARE(a.Text("facefolder"), a.ProgramFolder() + QStringLiteral("/face"));
        QVERIFY2(htmlAtA.contains(faceAtA), qPrintable(htmlAtA.right(1500)));
        QVERIFY(!htmlAtA.contains(b.ProgramFolder()));
        QVERIFY(!htmlAtA.contains(kFaceToken));
        QVERIFY(a.Text("chat " + kIdB.toUtf8()).contains(kNickB));

        // The IM server saw two chat messages whose length fields are their texts.
        const QList<ImLoginPeer::Message> chats = im.MessagesWithCommand(22);
        QCOMPARE(chats.size(), 2);
        for (int i = 0; i < chats.size(); ++i) {
            const QByteArray &body = chats.at(i).plainBody;
            const quint32 length = LeReader(body, 44).u32();
            QVERIFY(body.size() >= 48 + int(length));
            const QByteArray text = body.mid(48, int(length));
            QVERIFY(text.startsWith("<body"));
            QVERIFY(!text.contains('\0'));
            QVERIFY2(body.size() - 48 - int(length) < 8 &&
                         body.mid(48 + int(length)).count('\0') == body.size() - 48 - int(length),
                     "only the cipher's zero padding follows the text");
            const QString sent = QString::fromUtf8(text);
            QVERIFY(sent.contains(i == 0 ? kFirstText : kAnswerText));
            QCOMPARE(QString::fromUtf8(LeReader(body).text(12)), i == 0 ? kIdA : kIdB);
            QCOMPARE(QString::fromUtf8(LeReader(body, 12).text(12)), i == 0 ? kIdB : kIdA);
        }
        QVERIFY(
            QString::fromUtf8(chats.at(1).plainBody.mid(48)).contains(kFaceToken + QLatin1Char('/') + face));

        // Each chat database holds both rows, contents from "<body": B's own
        // row names B's face folder, A's received row the face marker.
        const QString dirA = a.Text("userdir");
        const QString dirB = b.Text("userdir");
        QList<ChatRow> rowsA, rowsB;
        QTRY_VERIFY_WITH_TIMEOUT((rowsA = ChatRows(dirA)).size() >= 2 && (rowsB = ChatRows(dirB)).size() >= 2,
                                 10000);
        QCOMPARE(rowsA.size(), 2);
        QCOMPARE(rowsB.size(), 2);
        for (const QList<ChatRow> &rows : {rowsA, rowsB}) {
            QCOMPARE(rows.at(0).src, kIdA);
            QCOMPARE(rows.at(0).dest, kIdB);
            QCOMPARE(rows.at(1).src, kIdB);
            QCOMPARE(rows.at(1).dest, kIdA);
            for (const ChatRow &row : rows)
                QVERIFY2(row.content.startsWith(QLatin1String("<body")), qPrintable(row.content.left(80)));
            QVERIFY(rows.at(0).content.contains(kFirstText));
            QVERIFY(rows.at(1).content.contains(kAnswerText));
        }
        QVERIFY(rowsB.at(1).content.contains(b.ProgramFolder() + QStringLiteral("/face/") + face));
        QVERIFY(!rowsB.at(1).content.contains(kFaceToken));
        QVERIFY(rowsA.at(1).content.contains(kFaceToken + QLatin1Char('/') + face));

        // Both session pages list the partner first, with the time of today
        // and the extract of the face message.
        const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d$"));
        for (User *user : {&a, &b}) {
            const QList<QByteArray> first = user->Ask("sessions");
            QCOMPARE(first.value(0), QByteArray("ok"));
            QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(first.value(1))), user == &a ? kIdB : kIdA);
            QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(first.value(2))), user == &a ? kNickB : kNickA);
            const QString time = QString::fromUtf8(QByteArray::fromBase64(first.value(3)));
            QVERIFY2(clock.match(time).hasMatch(), qPrintable(time));
            QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(first.value(4))), QStringLiteral("[图片]"));
        }

        // Both users quit with their windows open; the processes end cleanly.
        QVERIFY2(a.Quit() == 0, qPrintable(a.ErrorOutput()));
        QVERIFY2(b.Quit() == 0, qPrintable(b.ErrorOutput()));
    }

    // Both users sit in room 3001 on the chat-room server. A writes a line
    // with a face; B's open room window shows it under A's room card with
    // the face from B's own face folder. B's stored row keeps the face
    // marker, A's own row the local path. A's picture then goes to the file
    // server under a new name, and the room hears of it by that name.
    void twoUsersTalkInARoom()
    {
        UdtRoomPeer chatRoom;
        chatRoom.SetConnectTime(quint32(QDateTime::currentSecsSinceEpoch()));
        QVERIFY(chatRoom.Start());
        AuthPeer::RoomEntry room;
        room.id = 3001;
        room.name = QStringLiteral("彩票交流群");
        room.address = QStringLiteral("127.0.0.1");
        room.port = chatRoom.Port();
        room.picture = 1;
        Servers servers(true, {room});
        QVERIFY(servers.ok);
        const QString cardA = QStringLiteral("小明的名片");
        const auto member = [](const QString &id, const QString &card, quint32 role) {
            UdtRoomPeer::RoomMember m;
            m.id = id.toUtf8();
            m.nick = m.card = card.toUtf8();
            m.role = role;
            m.online = 0;
            return m;
        };
        chatRoom.SetRoomMembers(3001, {member(kIdA, cardA, 0), member(kIdB, QStringLiteral("小红"), 2)});

        User a(kIdA, QStringLiteral("demo123"), servers.auth.Port());
        User b(kIdB, QStringLiteral("hello456"), servers.auth.Port());
        QVERIFY(a.Start());
        QVERIFY(b.Start());
        QVERIFY2(a.WaitReady(), qPrintable(a.ErrorOutput()));
        QVERIFY2(b.WaitReady(), qPrintable(b.ErrorOutput()));
        for (User *user : {&a, &b}) {
            QVERIFY2(user->OkWithin("room 3001", 20000), user->Ask("room 3001").join(' ').constData());
            QTRY_COMPARE_WITH_TIMEOUT(user->Ask("roommembers 3001").value(1), QByteArray("2"), 20000);
        }

        const QString face = a.Text("roomface 3001 2");
        QVERIFY(!face.isEmpty());
        const QString line = QStringLiteral("大家好，今晚开奖见！");
        QVERIFY(a.Ok("roomtype 3001 " + line.toUtf8()));
        QVERIFY(a.Ok("roomsend 3001"));

        QTRY_VERIFY_WITH_TIMEOUT(b.Text("roomchat 3001").contains(line), 20000);
        const QString textAtB = b.Text("roomchat 3001");
        QVERIFY2(textAtB.indexOf(cardA) >= 0 && textAtB.indexOf(cardA) < textAtB.indexOf(line),
                 qPrintable(textAtB));
        const QString htmlAtB = b.Text("roomchat 3001", 2);
        QVERIFY2(htmlAtB.contains(b.ProgramFolder() + QStringLiteral("/face/") + face),
                 qPrintable(htmlAtB.right(1500)));
        QVERIFY(!htmlAtB.contains(kFaceToken));
        QVERIFY(!htmlAtB.contains(a.ProgramFolder()));

        // What crossed the chat-room server: one line (wire type 7) from A, text from "<body".
        const QList<UdtRoomPeer::Received> said = chatRoom.ReceivedOfType(7);
        QCOMPARE(said.size(), 1);
        QCOMPARE(QString::fromUtf8(LeReader(said.first().body, 8).text(12)), kIdA);
        QVERIFY(QString::fromUtf8(said.first().body.mid(24)).contains(kFaceToken + QLatin1Char('/') + face));

        QList<ChatRow> rowsA, rowsB;
        const QString dirA = a.Text("userdir");
        const QString dirB = b.Text("userdir");
        QTRY_VERIFY_WITH_TIMEOUT((rowsA = ChatRows(dirA, QStringLiteral("RoomHistory"))).size() >= 1 &&
                                     (rowsB = ChatRows(dirB, QStringLiteral("RoomHistory"))).size() >= 1,
                                 10000);
        QCOMPARE(rowsA.size(), 1);
        QCOMPARE(rowsB.size(), 1);
        QVERIFY(rowsA.first().content.contains(line));
        QVERIFY(rowsB.first().content.contains(line));
        QVERIFY2(rowsB.first().content.contains(kFaceToken + QLatin1Char('/') + face),
                 qPrintable(rowsB.first().content));
        QVERIFY2(rowsA.first().content.contains(a.ProgramFolder() + QStringLiteral("/face/") + face),
                 qPrintable(rowsA.first().content));
        QVERIFY(!rowsA.first().content.contains(kFaceToken));

        // A's picture: the file server receives it under a UUID name, which the room's notice names.
        const QString picture = a.MakeFile(QStringLiteral("a.png"), 0);
        // The home has no Pictures folder: the chooser must open where it can pick the file.
        QVERIFY(!QDir(QFileInfo(picture).absolutePath() + QStringLiteral("/.."))
                     .exists(QStringLiteral("Pictures")));
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        QVERIFY(a.Ok("roompicture 3001 " + picture.toUtf8()));
        // The copy to the temp folder runs beside the window: the picture shows in the input once placed.
        QTRY_VERIFY_WITH_TIMEOUT(a.Text("roominput 3001").contains(QLatin1String(".png")), 10000);
        // A send within a second of the last does nothing, so the user presses again until the input empties.
        QElapsedTimer pressing;
        pressing.start();
        do {
            QVERIFY(a.Ok("roomsend 3001"));
        } while (!QTest::qWaitFor([&a] { return !a.Text("roominput 3001").contains(QLatin1String(".png")); },
                                  500) &&
                 pressing.elapsed() < 10000);
        const QRegularExpression uuidName(
            QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.png$"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            uuidName.match(QString::fromUtf8(servers.fileServer.UploadName())).hasMatch(),
            qPrintable(a.ErrorOutput()), 20000);
        const QString uploaded = QString::fromUtf8(servers.fileServer.UploadName());
        QTRY_COMPARE_WITH_TIMEOUT(chatRoom.ReceivedOfType(7).size(), 2, 10000);
        const QString sentLine = QString::fromUtf8(chatRoom.ReceivedOfType(7).at(1).body.mid(24));
        QVERIFY2(sentLine.contains(uploaded.section(QLatin1Char('/'), -1)), qPrintable(sentLine));
        QVERIFY(!sentLine.contains(a.ProgramFolder()));

        QVERIFY2(a.Quit() == 0, qPrintable(a.ErrorOutput()));
        QVERIFY2(b.Quit() == 0, qPrintable(b.ErrorOutput()));
    }

    // A finds B, who asks for requests, by the people search and sends a
    // request through the add wizard; B agrees and picks a group in its own
    // wizard (mode 1); B's agreement makes A's hidden wizard (mode 2) add B
    // with the group A chose, without a page. Both trees and both databases
    // then hold each other; A's checked delete ends it on both sides.
    void friendRequestAgreedThenDeleted()
    {
        const ImLoginPeer::SearchPerson person = ImLoginPeer::RuleThreePerson();
        const QString idB = person.id;
        AuthPeer auth{kAuthPassPhrase};
        ImLoginPeer im;
        LotteryPeer lottery;
        AdvertPeer advert;
        QVERIFY(auth.Listen() && im.Listen() && lottery.Listen() && advert.Listen());
        auth.SetServers({{2, QStringLiteral("127.0.0.1"), im.Port()},
                         {4, QStringLiteral("127.0.0.1"), lottery.Port()},
                         {7, QStringLiteral("127.0.0.1"), advert.Port()}});
        AuthPeer::Account accountA = Account(kIdA, QStringLiteral("demo123"), kNickA, idB, person.nick);
        accountA.friends.clear();
        AuthPeer::Account accountB = Account(idB, QStringLiteral("hello456"), person.nick, kIdA, kNickA);
        accountB.friends.clear();
        accountB.groups = {{1, QStringLiteral("我的好友")}, {4, QStringLiteral("同学")}};
        auth.AddAccount(accountA);
        auth.AddAccount(accountB);
        im.SetSearchData(true);
        im.AddKnownAccount(kIdA);
        im.AddAccount(kIdA, kNickA, 1, {});
        im.AddAccount(idB, person.nick, quint32(person.headPic), {});

        User a(kIdA, QStringLiteral("demo123"), auth.Port());
        User b(idB, QStringLiteral("hello456"), auth.Port());
        QVERIFY(a.Start());
        QVERIFY(b.Start());
        QVERIFY2(a.WaitReady(), qPrintable(a.ErrorOutput()));
        QVERIFY2(b.WaitReady(), qPrintable(b.ErrorOutput()));

        // A: the card's wizard asks for a verification text first (rule 3), then the group.
        const QList<QByteArray> found = a.Ask("searchadd " + idB.toUtf8() + ' ' + person.nick.toUtf8());
        QVERIFY2(found.value(0) == "ok", found.join(' ').constData());
        QVERIFY(a.OkWithin("wizard page", 10000));
        QCOMPARE(a.Ask("wizard page").value(1), QByteArray("0"));
        QVERIFY(a.Ok("wizard next"));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("wizard page").value(1), QByteArray("1"), 10000);
        QVERIFY(a.Ok("wizard next"));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("wizard page").value(1), QByteArray("2"), 10000);
        QVERIFY(a.Ok("wizard finish"));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("wizard page").value(0), QByteArray("err"), 10000);

        // B opens the request, agrees and picks 同学 in its wizard.
        QVERIFY2(b.OkWithin("request " + kIdA.toUtf8(), 20000), qPrintable(b.ErrorOutput()));
        QVERIFY(b.OkWithin("agree", 10000));
        QVERIFY(b.OkWithin("wizard group 同学", 20000));
        QCOMPARE(b.Ask("wizard page").value(1), QByteArray("1"));
        QVERIFY(b.Ok("wizard next"));
        QTRY_COMPARE_WITH_TIMEOUT(b.Ask("wizard page").value(1), QByteArray("2"), 10000);
        QVERIFY(b.Ok("wizard finish"));

        // Both trees and both databases hold each other; B's in 同学.
        QTRY_COMPARE_WITH_TIMEOUT(b.Ask("friend " + kIdA.toUtf8()).value(1), QByteArray("1"), 20000);
        QCOMPARE(b.Ask("friend " + kIdA.toUtf8()).value(2), QByteArray::number(accountB.groups.at(1).id));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("friend " + idB.toUtf8()).value(1), QByteArray("1"), 20000);
        QCOMPARE(a.Ask("wizard page").value(0), QByteArray("err")); // A's second wizard worked hidden
        const QString dirA = a.Text("userdir");
        const QString dirB = b.Text("userdir");
        QTRY_VERIFY_WITH_TIMEOUT(StoredFriends(dirA).contains(idB), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(StoredFriends(dirB).contains(kIdA), 10000);
        QVERIFY(im.IsFriendOf(kIdA, idB) && im.IsFriendOf(idB, kIdA));

        // The request, the agreement, then from each side an add followed by its notice.
        QStringList seen;
        QTRY_COMPARE_WITH_TIMEOUT((seen = FriendExchange(im)).size(), 6, 10000);
        QCOMPARE(seen.mid(0, 2),
                 (QStringList{kIdA + QStringLiteral(" 21/16"), idB + QStringLiteral(" 21/4112")}));
        for (const QString &side : {kIdA, idB}) {
            const int add = seen.indexOf(side + QStringLiteral(" 9"));
            QVERIFY2(add >= 2 && seen.indexOf(side + QStringLiteral(" 21/4113")) > add,
                     qPrintable(seen.join(", ")));
        }

        // A deletes B with the box checked: the friendship ends on both sides.
        QVERIFY(a.Ok("delete " + idB.toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(im.MessagesWithCommand(17).size(), 1, 10000);
        const QByteArray removal = im.MessagesWithCommand(17).first().plainBody;
        QCOMPARE(quint8(removal.at(24)), quint8(1));
        QTRY_VERIFY_WITH_TIMEOUT(!im.IsFriendOf(kIdA, idB) && !im.IsFriendOf(idB, kIdA), 10000);
        QCOMPARE(a.Ask("friend " + idB.toUtf8()).value(1), QByteArray("0"));
        QTRY_VERIFY_WITH_TIMEOUT(!StoredFriends(dirA).contains(idB), 10000);

        QVERIFY2(a.Quit() == 0, qPrintable(a.ErrorOutput()));
        QVERIFY2(b.Quit() == 0, qPrintable(b.ErrorOutput()));
    }

    // A reads and edits the own profile, reads B's, and reads and saves
    // room cards, all through the login link against the peers: what the
    // windows show is what the peers answered, and what A saved comes back
    // from the peers' next answers.
    void profilesAndCardsThroughTheLoginLink()
    {
        AuthPeer auth{kAuthPassPhrase};
        ImLoginPeer im;
        LotteryPeer lottery;
        AdvertPeer advert;
        UdtRoomPeer chatRoom;
        QVERIFY(auth.Listen() && im.Listen() && lottery.Listen() && advert.Listen() && chatRoom.Start());
        auth.SetServers({{2, QStringLiteral("127.0.0.1"), im.Port()},
                         {4, QStringLiteral("127.0.0.1"), lottery.Port()},
                         {7, QStringLiteral("127.0.0.1"), advert.Port()}});
        im.AddAccount(kIdA, kNickA, 1, {kIdB});
        AuthPeer::Account accountA = Account(kIdA, QStringLiteral("demo123"), kNickA, kIdB, kNickB);
        AuthPeer::RoomEntry room;
        room.id = 3001;
        room.name = QStringLiteral("彩票交流群");
        room.address = QStringLiteral("127.0.0.1");
        room.port = chatRoom.Port();
        accountA.rooms = {room};
        auth.AddAccount(accountA);
        UdtRoomPeer::RoomMember memberA, memberB;
        memberA.id = kIdA.toUtf8();
        memberA.nick = memberA.card = kNickA.toUtf8();
        memberA.online = 0;
        memberB.id = kIdB.toUtf8();
        memberB.nick = memberB.card = kNickB.toUtf8();
        chatRoom.SetRoomMembers(room.id, {memberA, memberB});

        // The server's profiles differ from the login's names, so the windows show whose data they hold.
        ImLoginPeer::Profile own;
        own.nick = QStringLiteral("小明同学");
        own.name = QStringLiteral("张明");
        own.sex = 0;
        own.signature = QStringLiteral("服务器上的签名");
        im.SetProfile(kIdA, own);
        ImLoginPeer::Profile mate;
        mate.nick = QStringLiteral("红红");
        mate.name = QStringLiteral("李红");
        mate.sex = 1;
        mate.birthday = QStringLiteral("1992-05-07");
        mate.areaId = 610100;
        mate.signature = QStringLiteral("明天见");
        im.SetProfile(kIdB, mate);
        ImLoginPeer::MemberCard mateCard;
        mateCard.name = QStringLiteral("彩票达人");
        mateCard.phone = QStringLiteral("13700137000");
        mateCard.email = QStringLiteral("hong@example.com");
        mateCard.remark = QStringLiteral("每晚必到");
        mateCard.sex = 1;
        im.SetMemberCard(room.id, kIdB, mateCard);
        ImLoginPeer::MemberCard ownCard;
        ownCard.name = QStringLiteral("小明");
        ownCard.remark = QStringLiteral("新人");
        im.SetMemberCard(room.id, kIdA, ownCard);

        User a(kIdA, QStringLiteral("demo123"), auth.Port());
        QVERIFY(WriteAreas(a.ProgramFolder()));
        QVERIFY(a.Start());
        QVERIFY2(a.WaitReady(), qPrintable(a.ErrorOutput()));
        const QByteArray ownKey = kIdA.toUtf8();

        // The own profile shows the server's data, with the edit button.
        QVERIFY(a.Ok("profile own"));
        QStringList view;
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("profile view " + ownKey).value(0), QByteArray("ok"), 20000);
        view = Words(a.Ask("profile view " + ownKey), 2, 8);
        QCOMPARE(view.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(view.at(2), own.nick);
        QCOMPARE(view.at(3), own.name);
        QCOMPARE(view.at(4), QStringLiteral("男"));
        QCOMPARE(view.at(5), QStringLiteral("-"));
        QCOMPARE(view.at(7), own.signature);

        // A new nick, the area from the lists and a lunar birthday from the picker reach the server.
        QVERIFY(a.Ok("profile edit " + ownKey + ' ' + QStringLiteral("新昵称").toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(im.ProfileOf(kIdA).nick, QStringLiteral("新昵称"), 20000);
        QCOMPARE(im.MessagesWithCommand(18).size(), 1);
        const ImLoginPeer::Profile saved = im.ProfileOf(kIdA);
        QCOMPARE(saved.areaId, 610113u);
        QCOMPARE(saved.lunar, 1u);
        QCOMPARE(saved.birthday, QStringLiteral("1990-08-15"));
        QCOMPARE(saved.name, own.name);
        QCOMPARE(saved.signature, own.signature);

        // Opened again, the window shows the server's next answer.
        QVERIFY(a.Ok("profile close " + ownKey));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("profile view " + ownKey).value(1), QByteArray("no"), 10000);
        const int asked = im.MessagesWithCommand(11).size();
        QVERIFY(a.Ok("profile own"));
        QTRY_COMPARE_WITH_TIMEOUT(im.MessagesWithCommand(11).size(), asked + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("profile view " + ownKey).value(0), QByteArray("ok"), 20000);
        view = Words(a.Ask("profile view " + ownKey), 2, 8);
        QCOMPARE(view.at(2), QStringLiteral("新昵称"));
        QCOMPARE(view.at(5), QStringLiteral("8月15日 （农历生日）"));
        QCOMPARE(view.at(6), QStringLiteral("陕西省 西安市 雁塔区"));

        // B's profile is read-only and shows B's data from the server.
        QVERIFY(a.Ok("profile friend " + kIdB.toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("profile view " + kIdB.toUtf8()).value(0), QByteArray("ok"), 20000);
        view = Words(a.Ask("profile view " + kIdB.toUtf8()), 2, 8);
        QCOMPARE(view.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(view.at(2), mate.nick);
        QCOMPARE(view.at(4), QStringLiteral("女"));
        QCOMPARE(view.at(5), QStringLiteral("5月7日 （公历生日）"));
        QCOMPARE(view.at(6), QStringLiteral("陕西省 西安市"));

        // B's card in the room: the server's card, read-only.
        const QByteArray mateKey = kIdB.toUtf8() + "3001";
        QVERIFY2(a.OkWithin("card 3001 " + kIdB.toUtf8(), 30000), qPrintable(a.ErrorOutput()));
        QStringList card;
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("card view " + mateKey).value(0), QByteArray("ok"), 20000);
        card = Words(a.Ask("card view " + mateKey), 1, 5);
        QCOMPARE(card, (QStringList{QStringLiteral("0"), mateCard.name, mateCard.phone, mateCard.email,
                                    mateCard.remark}));

        // The own card is saved through the chat-room server; a new request returns it.
        const QByteArray ownCardKey = ownKey + "3001";
        QVERIFY(a.Ok("card 3001 " + ownKey));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("card view " + ownCardKey).value(0), QByteArray("ok"), 20000);
        card = Words(a.Ask("card view " + ownCardKey), 1, 5);
        QCOMPARE(card.mid(0, 2), (QStringList{QStringLiteral("1"), ownCard.name}));
        QVERIFY(a.Ok("card save " + ownCardKey + ' ' + QStringLiteral("明明 老会员").toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(chatRoom.CardChanges().size(), 1, 20000);
        const UdtRoomPeer::CardChange change = chatRoom.CardChanges().first();
        QCOMPARE(change.zqid, ownKey);
        QCOMPARE(change.roomId, room.id);
        QCOMPARE(QString::fromUtf8(change.card), QStringLiteral("明明"));
        QCOMPARE(QString::fromUtf8(change.remark), QStringLiteral("老会员"));
        // The two servers share the card table.
        im.UpdateMemberCard(change.roomId, QString::fromUtf8(change.zqid), QString::fromUtf8(change.card),
                            QString::fromUtf8(change.remark));
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("card view " + ownCardKey).value(1), QByteArray("no"), 10000);
        const int cardsAsked = im.MessagesWithCommand(131).size();
        QVERIFY(a.Ok("card 3001 " + ownKey));
        QTRY_COMPARE_WITH_TIMEOUT(im.MessagesWithCommand(131).size(), cardsAsked + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(a.Ask("card view " + ownCardKey).value(0), QByteArray("ok"), 20000);
        card = Words(a.Ask("card view " + ownCardKey), 1, 5);
        QCOMPARE(card.at(1), QStringLiteral("明明"));
        QCOMPARE(card.at(4), QStringLiteral("老会员"));

        QVERIFY2(a.Quit() == 0, qPrintable(a.ErrorOutput()));
    }

private:
    // A and B logged in with the file servers, each in the chat with the other.
    struct FileUsers
    {
        Servers servers{true};
        User a{kIdA, QStringLiteral("demo123"), servers.auth.Port()};
        User b{kIdB, QStringLiteral("hello456"), servers.auth.Port()};
        QString folderB;
    };
    static void Start(FileUsers &u)
    {
        QVERIFY(u.servers.ok);
        QVERIFY(u.a.Start());
        QVERIFY(u.b.Start());
        QVERIFY2(u.a.WaitReady(), qPrintable(u.a.ErrorOutput()));
        QVERIFY2(u.b.WaitReady(), qPrintable(u.b.ErrorOutput()));
        QVERIFY(u.a.Ok("open " + kIdB.toUtf8()));
        QVERIFY(u.b.Ok("open " + kIdA.toUtf8()));
        u.folderB = u.b.Text("recvfolder");
        QVERIFY(!u.folderB.isEmpty());
        // Both file links have logged in at the P2P server.
        QTRY_VERIFY_WITH_TIMEOUT(
            u.servers.p2p.HasAccount(kIdA.toUInt()) && u.servers.p2p.HasAccount(kIdB.toUInt()), 30000);
        // Each sees the other online: a file offered to a friend shown offline goes through the file
        // server instead. Without the server's push, the one who logged in first learnt of the other
        // only from the next minute's online list.
        QTRY_COMPARE_WITH_TIMEOUT(u.a.Ask("peerstatus " + kIdB.toUtf8()).value(1), QByteArray("0"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(u.b.Ask("peerstatus " + kIdA.toUtf8()).value(1), QByteArray("0"), 30000);
    }
    static void Quit(FileUsers &u)
    {
        QVERIFY2(u.a.Quit() == 0, qPrintable(u.a.ErrorOutput()));
        QVERIFY2(u.b.Quit() == 0, qPrintable(u.b.ErrorOutput()));
    }
    // A's file @p name went up to the file server: B gets its row from the
    // notice, accepts, and the file arrives byte for byte; the server saw
    // the upload before the download.
    static void ArrivesThroughTheFileServer(FileUsers &u, const QString &name, const QString &path)
    {
        QTRY_VERIFY_WITH_TIMEOUT(u.b.Rows(kIdA).contains(name), 90000);
        QVERIFY(u.b.Ok("accept " + kIdA.toUtf8() + ' ' + name.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            u.b.Text("chat " + kIdA.toUtf8()).contains(QStringLiteral("接收文件: ") + name), 60000);
        QFile sent(path), arrived(u.folderB + QLatin1Char('/') + name);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        QVERIFY2(arrived.open(QIODevice::ReadOnly), qPrintable(arrived.fileName()));
        QVERIFY(arrived.readAll() == sent.readAll());
        QTRY_VERIFY_WITH_TIMEOUT(u.b.Rows(kIdA).isEmpty(), 10000);
        const QList<quint32> commands = u.servers.fileServer.Commands();
        QVERIFY(commands.contains(5));
        QVERIFY(commands.lastIndexOf(16) > commands.indexOf(5));
    }

private slots:
    // A offers files to B from the chat window peer to peer: one arrives,
    // one is refused. What arrives, what both windows show and what both
    // chat databases hold are checked from outside.
    void twoUsersSendAndRefuseFiles()
    {
        FileUsers u;
        Start(u);
        if (QTest::currentTestFailed())
            return;
        User &a = u.a;
        User &b = u.b;
        const QString folderB = u.folderB;
        // Peer to peer: 300 KB arrive byte for byte; both windows show their notices.
        const QString report = QStringLiteral("报告.bin");
        const QString path = a.MakeFile(report, 300 * 1024);
        QVERIFY(!path.isEmpty());
        QVERIFY(a.Ok("sendfile " + kIdB.toUtf8() + ' ' + path.toUtf8()));
        // Once (a sanitizer run under load) the chat showed no row here.
        QVERIFY2(a.Rows(kIdB).contains(report), qPrintable(a.LogTail()));
        QTRY_VERIFY_WITH_TIMEOUT(b.Rows(kIdA).contains(report), 90000);
        QVERIFY(b.Ok("accept " + kIdA.toUtf8() + ' ' + report.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            b.Text("chat " + kIdA.toUtf8()).contains(QStringLiteral("接收文件: ") + report), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(a.Text("chat " + kIdB.toUtf8()).contains(report + QStringLiteral(" 成功!")),
                                 30000);
        QFile sent(path), arrived(folderB + QLatin1Char('/') + report);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        QVERIFY2(arrived.open(QIODevice::ReadOnly), qPrintable(arrived.fileName()));
        QVERIFY(arrived.readAll() == sent.readAll());
        QVERIFY(b.Rows(kIdA).isEmpty());
        QVERIFY(a.Rows(kIdB).isEmpty());
        const auto hasRow = [](const QString &dir, const QString &text) {
            for (const ChatRow &row : ChatRows(dir))
                if (row.content.contains(text))
                    return true;
            return false;
        };
        const QString dirA = a.Text("userdir");
        const QString dirB = b.Text("userdir");
        QTRY_VERIFY_WITH_TIMEOUT(hasRow(dirA, QStringLiteral("发送文件: ") + report), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(hasRow(dirB, QStringLiteral("接收文件: ") + report), 10000);

        // B refuses the next offer; A's row ends with the refusal.
        const QString unwanted = QStringLiteral("unwanted.txt");
        QVERIFY(a.Ok("sendfile " + kIdB.toUtf8() + ' ' + a.MakeFile(unwanted, 4096).toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(b.Rows(kIdA).contains(unwanted), 90000);
        QVERIFY(b.Ok("refuse " + kIdA.toUtf8() + ' ' + unwanted.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            a.Text("chat " + kIdB.toUtf8()).contains(unwanted + QStringLiteral(" 失败，对方拒绝接收!")),
            30000);
        QTRY_VERIFY_WITH_TIMEOUT(a.Rows(kIdB).isEmpty(), 10000);
        QVERIFY(!QFile::exists(folderB + QLatin1Char('/') + unwanted));

        Quit(u);
    }

    // A sends a file offline: it goes up to the file server, B is told by a
    // notice through the IM server, accepts and fetches it from there.
    void twoUsersSendAnOfflineFile()
    {
        FileUsers u;
        Start(u);
        if (QTest::currentTestFailed())
            return;
        const QString name = QStringLiteral("离线.bin");
        const QString path = u.a.MakeFile(name, 200 * 1024);
        QVERIFY(!path.isEmpty());
        QVERIFY(u.a.Ok("sendoffline " + kIdB.toUtf8() + ' ' + path.toUtf8()));
        QVERIFY(u.a.Rows(kIdB).contains(name));
        ArrivesThroughTheFileServer(u, name, path);
        if (QTest::currentTestFailed())
            return;
        Quit(u);
    }

    // With no way to reach B directly, an online offer ends in state 7 and
    // the same file goes through the file server.
    void twoUsersFallBackToTheFileServer()
    {
        FileUsers u;
        Start(u);
        if (QTest::currentTestFailed())
            return;
        // The P2P server goes silent: neither of B's routes can be learnt.
        u.servers.p2p.SetAnswering(false);
        const QString name = QStringLiteral("fallback.bin");
        const QString path = u.a.MakeFile(name, 150 * 1024);
        QVERIFY(!path.isEmpty());
        QVERIFY(u.a.Ok("sendfile " + kIdB.toUtf8() + ' ' + path.toUtf8()));
        // A's row comes back as an offline offer once the peer cannot be reached; B saw no offer.
        QVERIFY(u.a.OkWithin("sendrow " + kIdB.toUtf8() + ' ' + name.toUtf8(), 90000));
        QVERIFY(u.b.Rows(kIdA).isEmpty());
        ArrivesThroughTheFileServer(u, name, path);
        if (QTest::currentTestFailed())
            return;
        Quit(u);
    }

    // A cancels a file while it travels. The way to B goes through a slow
    // relay, so that the file is still under way when A cancels it.
    void twoUsersCancelAFile()
    {
        FileUsers u;
        Start(u);
        if (QTest::currentTestFailed())
            return;
        User &a = u.a;
        User &b = u.b;
        const QString folderB = u.folderB;
        const P2PServerPeer::Account routeB = u.servers.p2p.AccountOf(kIdB.toUInt());
        SlowDatagramRelay relay(routeB.wan, routeB.wanPort, 256 * 1024);
        QVERIFY(relay.IsOpen());
        u.servers.p2p.SetRoutePort(relay.Port());

        // A cancels a large file while it travels; B's row ends with the sender's cancel.
        const QString withdrawn = QStringLiteral("withdrawn.dat");
        QVERIFY(a.Ok("sendfile " + kIdB.toUtf8() + ' ' + a.MakeFile(withdrawn, 16 * 1024 * 1024).toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(b.Rows(kIdA).contains(withdrawn), 90000);
        QVERIFY(b.Ok("accept " + kIdA.toUtf8() + ' ' + withdrawn.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            b.Ask("progress " + kIdA.toUtf8() + ' ' + withdrawn.toUtf8()).value(1).toInt() > 0, 30000);
        QVERIFY(a.Ok("cancel " + kIdB.toUtf8() + ' ' + withdrawn.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(b.Text("chat " + kIdA.toUtf8())
                                     .simplified()
                                     .contains(withdrawn + QStringLiteral(" 失败,对方取消发送！")),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(b.Rows(kIdA).isEmpty(), 10000);
        QVERIFY(a.Text("chat " + kIdB.toUtf8()).contains(QStringLiteral("取消发送文件：") + withdrawn));
        QVERIFY(!QFile::exists(folderB + QLatin1Char('/') + withdrawn));
        QVERIFY(relay.Forwarded() > 0);

        Quit(u);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientChat)

#include "tst_twoclientchat.moc"
