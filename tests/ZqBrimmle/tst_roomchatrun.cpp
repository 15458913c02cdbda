// Two ZqBrimle programs in one room of the Brimle peer, each a child process
// with a scripted user inside and a home of its own, and each with ZqClient's
// end of the window-message link in this process. This test plays ZqClient's
// part in moving the room pictures: it answers the upload by telling A's
// program the picture is up, and B's download by writing the picture into B's
// Images folder. What B's user sees is what his program reports.
#include "roomstartarguments.h"
#include "core/chandledbchat.h"

#include "ZqClient/core/recwindowsmessage.h"
#include "chatfoldertokens.h"
#include "pbwire.h"
#include "recordingwinmsgmainwindow.h"
#include "scriptedftppeer.h"
#include "sqlfilecheck.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kA = QStringLiteral("300100201");
const QString kB = QStringLiteral("300100202");
const QString kCardA = QStringLiteral("阿明");
constexpr quint32 kRoom = 8001;
const QByteArray kPassPhrase = "1732050807568877";
const QString kLine = QStringLiteral("大家好，今晚一起看开奖！");
// The colour of the picture A sends, which nothing else in the chat shows.
const QString kPictureColour = QStringLiteral("#1f9e5a");
// Brimle commands on the wire: 50 base information, 58 public notes.
constexpr quint32 kBaseInfo = 2, kPubNotes = 11;
// The tokens the chat text carries in place of the face and picture folders.
const QString kFaceMarker = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
const QString kPictureMarker = QString::fromLatin1(ChatFolderTokens::kPictureFolder);

// A 1 x 1 GIF picture: the faces of the catalogue beside each program.
const QByteArray kGif = QByteArray::fromHex("474946383961010001008000"
                                            "00ffffff00000021f90401000000002c00000000010001000002024401003b");

void PutFile(const QString &folder, const QString &relative, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

/** A Flash package's list: each file under "resource/" with its MD5 text and size. */
QByteArray FlashList(const QMap<QByteArray, QByteArray> &files)
{
    QByteArray xml = "<list>";
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        xml += "<f path=\"resource/" + it.key() + "\" checksum=\"" +
               QCryptographicHash::hash(it.value(), QCryptographicHash::Md5).toHex() + "\" size=\"" +
               QByteArray::number(it.value().size()) + "\"/>";
    return xml + "</list>";
}

QStringList Arguments(const QString &own, const QString &role, quint16 brimlePort, quint16 listPort)
{
    return RoomStartArguments(own, kRoom, "房间", "1", role, brimlePort, listPort);
}

/** One member's side: the program with its user, its home, and ZqClient's end of its link. */
struct Side
{
    QString id;
    QString role = QStringLiteral("2"); ///< a member unless set
    QTemporaryDir appDir;
    QTemporaryDir home;
    RecordingMainWindow window;
    std::unique_ptr<RecWindowsMessage> client;
    std::unique_ptr<QProcess> process;
    QStringList said;

    QString UserFolder() const
    {
        return home.filePath(QStringLiteral("Documents/ZqClient Files/%1").arg(id));
    }
    QString Log() const
    {
        QFile file(appDir.filePath(QStringLiteral("Log/ZqBrimle_%1.log")
                                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList Said()
    {
        const QString out = QString::fromUtf8(process->readAllStandardOutput());
        said += out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return said;
    }
    QStringList CallsStartingWith(const QString &name) const
    {
        QStringList out;
        for (const QString &call : window.calls)
            if (call.startsWith(name + QLatin1Char('|')))
                out << call;
        return out;
    }
};

} // namespace

class TestRoomChatRun : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TarnelPeer> m_list;
    std::unique_ptr<UdtRoomPeer> m_brimle;
    std::unique_ptr<Side> m_a, m_b;

    void Start(Side &side)
    {
        QVERIFY(side.appDir.isValid() && side.home.isValid());
        const QString program = side.appDir.filePath(QStringLiteral("ZqBrimle"));
        QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_USER_PROGRAM), program));
        // The program's face folder beside it, as the build puts it beside this test.
        const QDir faces(QCoreApplication::applicationDirPath() + QStringLiteral("/face"));
        QVERIFY(QDir().mkpath(side.appDir.filePath(QStringLiteral("face"))));
        for (const QString &face : faces.entryList(QDir::Files))
            QVERIFY(QFile::copy(faces.filePath(face), side.appDir.filePath(QStringLiteral("face/") + face)));
        QVERIFY(!faces.isEmpty());
        // The magic-face catalogue: each face's cell picture ("@X") and player picture ("@M").
        const QString magic = side.appDir.filePath(QStringLiteral("images/magicface"));
        QVERIFY(QDir().mkpath(magic));
        for (const QString &face : {QStringLiteral("大笑"), QStringLiteral("鼓掌")})
            for (const QString &kind : {QStringLiteral("@X"), QStringLiteral("@M")}) {
                QFile gif(magic + QLatin1Char('/') + face + kind + QStringLiteral(".gif"));
                QVERIFY(gif.open(QIODevice::WriteOnly) && gif.write(kGif) == kGif.size());
            }
        side.client = std::make_unique<RecWindowsMessage>(&side.window, side.id);
        side.client->SetTickIntervalMs(10);
        side.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), side.home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), side.home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        side.process->setProcessEnvironment(env);
        side.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        side.process->start(program, Arguments(side.id, side.role, m_brimle->Port(), m_list->Port()));
        QVERIFY(side.process->waitForStarted());
    }

    /** Gives @p side's user @p order and returns his answer: the rest of the first new line starting with
     * @p prefix. */
    QString Ask(Side &side, const QString &order, const QString &prefix)
    {
        const int before = side.Said().size();
        side.process->write(order.toUtf8() + '\n');
        QString answer;
        const auto answered = [&] {
            const QStringList lines = side.Said().mid(before);
            for (const QString &line : lines)
                if (line.startsWith(prefix)) {
                    answer = line.mid(prefix.size());
                    return true;
                }
            return false;
        };
        // A user who never answers fails the comparison the caller makes.
        if (!QTest::qWaitFor(answered, 20000))
            return QStringLiteral("<no answer to \"%1\"; said: %2>")
                .arg(order, side.Said().mid(before).join('|'));
        return answer;
    }

    int Requests(quint32 command) const { return m_brimle->ReceivedOfType(command).size(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty(),
                 "the test needs its own XDG_RUNTIME_DIR");
    }

    void init()
    {
        m_list = std::make_unique<TarnelPeer>(kPassPhrase);
        QVERIFY(m_list->Listen());
        m_brimle = std::make_unique<UdtRoomPeer>();
        m_brimle->SetBrimle(true);
        m_brimle->SetAnswerBody(kBaseInfo, UdtRoomPeer::BaseInfoAnswer(kRoom, kA.toUtf8(), "彩票之家", 7));
        // The member list: both members online, A known by his card.
        m_brimle->SetAnswerParts(8, [](const QByteArray &) {
            return QList<QByteArray>{UdtRoomPeer::MemberIdsAnswer(
                kRoom, kA.toUtf8(), 2, 0, {{kA.toUtf8(), 1, 1, 0}, {kB.toUtf8(), 1, 1, 0}})};
        });
        m_brimle->SetAnswerParts(9, [](const QByteArray &request) {
            QList<UdtRoomPeer::MemberDetailEntry> details;
            for (const QByteArray &id : UdtRoomPeer::AskedIds(request)) {
                UdtRoomPeer::MemberDetailEntry entry;
                entry.id = id;
                entry.nick = id == kA.toUtf8() ? QByteArray("aming") : QByteArray("bo");
                entry.card = id == kA.toUtf8() ? kCardA.toUtf8() : QByteArray();
                entry.time = "2026-12-14 20:00:00";
                details << entry;
            }
            return QList<QByteArray>{
                UdtRoomPeer::MemberDetailsAnswer(kRoom, kA.toUtf8(), quint32(details.size()), 0, details)};
        });
        QVERIFY(m_brimle->Start());
        m_a = std::make_unique<Side>();
        m_a->id = kA;
        m_b = std::make_unique<Side>();
        m_b->id = kB;
    }

    void cleanup()
    {
        for (Side *side : {m_a.get(), m_b.get()}) {
            if (side && side->process && side->process->state() != QProcess::NotRunning) {
                side->process->terminate();
                if (!side->process->waitForFinished(10000))
                    side->process->kill();
                side->process->waitForFinished(10000);
            }
        }
        m_a.reset();
        m_b.reset();
        m_brimle.reset();
        m_list.reset();
    }

    void aLineWithAFaceAndAPictureReachesTheOtherMember()
    {
        // B's room database knows A by his card from an earlier visit; the server's list says the same.
        {
            CHandleDBChat db;
            QVERIFY(db.DBConnect(CHandleDBChat::DatabasePathFor(m_b->UserFolder()), kRoom));
            db.DBInsertBrimleUserInfo(kA, QStringLiteral("aming"), kCardA, QString(), 2, 0, 0, 0, 1,
                                      QString(), 0, QString());
            QVERIFY(db.Flush());
        }
        Start(*m_a);
        Start(*m_b);
        QTRY_VERIFY_WITH_TIMEOUT(m_a->client->PeerWindow() != 0 && m_b->client->PeerWindow() != 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(kPubNotes), 2, 20000);
        QCOMPARE(Ask(*m_b, QStringLiteral("member ") + kA, QStringLiteral("member: ")), kCardA);

        // A pastes the line, picks a face, adds a picture and presses Return.
        QTemporaryDir source;
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(kPictureColour));
        const QString file = source.filePath(QStringLiteral("a.png"));
        QVERIFY(picture.save(file));
        QCOMPARE(Ask(*m_a, QStringLiteral("say %1|%2").arg(kLine, file), QStringLiteral("said")), QString());

        // ZqClient is asked to upload the Temp picture, and the server gets the line.
        QTRY_COMPARE_WITH_TIMEOUT(m_a->CallsStartingWith(QStringLiteral("UploadRoomPicture")).size(), 1,
                                  20000);
        const QStringList upload =
            m_a->CallsStartingWith(QStringLiteral("UploadRoomPicture")).first().split('|');
        const QString name = upload.value(2);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}\\.png$")).match(name).hasMatch(),
                 qPrintable(upload.join('|')));
        QCOMPARE(upload.value(3), m_a->UserFolder() + QStringLiteral("/Temp/") + name);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kChatCommand), 1, 20000);
        const PbReader chat(m_brimle->ReceivedOfType(UdtRoomPeer::kChatCommand).first().body);
        QVERIFY(chat.ok());
        QCOMPARE(chat.number(1), quint64(kRoom));
        QCOMPARE(chat.text(2), kA.toUtf8());
        QCOMPARE(chat.number(3), quint64(0));
        QCOMPARE(chat.number(4), quint64(0));
        QVERIFY(!chat.has(6) && !chat.has(7));
        const QString sent = QString::fromUtf8(chat.text(5));
        QVERIFY2(sent.contains(kLine) && sent.contains(kPictureMarker + QLatin1Char('/') + name) &&
                     sent.contains(kFaceMarker + QLatin1Char('/')),
                 qPrintable(sent));

        // B sees the line under A's card, with the face from his own face folder; the picture is not there
        // yet.
        const QString colour = QStringLiteral("public ") + kPictureColour;
        QTRY_VERIFY_WITH_TIMEOUT(Ask(*m_b, colour, QStringLiteral("public: ")).contains(kLine), 20000);
        const QString shown = Ask(*m_b, colour, QStringLiteral("public: "));
        QVERIFY2(shown.contains(kCardA + QStringLiteral(" ：")), qPrintable(shown));
        QVERIFY(!shown.contains(kA));
        const QStringList pictures = Ask(*m_b, colour, QStringLiteral("pictures: ")).split('\t');
        const QString face =
            QRegularExpression(QRegularExpression::escape(kFaceMarker) + QStringLiteral("/([^\" ]+)"))
                .match(sent)
                .captured(1);
        QVERIFY(!face.isEmpty());
        QVERIFY2(pictures.filter(QRegularExpression(QStringLiteral("^/.+/") +
                                                    QRegularExpression::escape(face) + '$'))
                         .size() == 1,
                 qPrintable(pictures.join(' ')));
        QVERIFY2(pictures.contains(m_b->UserFolder() + QStringLiteral("/Images/") + name),
                 qPrintable(pictures.join(' ')));
        QCOMPARE(Ask(*m_b, colour, QStringLiteral("colour: ")), QStringLiteral("0"));

        // ZqClient has the picture up: A tells the server, which tells B.
        const QString upPath = m_a->UserFolder() + QStringLiteral("/Temp/") + name;
        QFile up(upPath);
        QVERIFY(up.open(QIODevice::ReadOnly));
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(up.readAll(), QCryptographicHash::Md5).toHex());
        m_a->client->SendRoomFileMessage(0, kRoom, name, kA, md5);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kPictureDoneCommand), 1, 20000);
        const PbReader done(m_brimle->ReceivedOfType(UdtRoomPeer::kPictureDoneCommand).first().body);
        QCOMPARE(done.number(1), quint64(kRoom));
        QCOMPARE(done.text(2), kA.toUtf8());
        QCOMPARE(done.text(3), md5.toUtf8());
        QCOMPARE(done.text(4), name.toUtf8());

        // B's program asks ZqClient for the picture; once it lies in B's Images folder, B sees it.
        const QString download =
            QStringLiteral("DownloadRoomPicture|%1|%2|%3|%4").arg(kRoom).arg(name, kB, md5);
        QTRY_COMPARE_WITH_TIMEOUT(m_b->CallsStartingWith(QStringLiteral("DownloadRoomPicture")),
                                  QStringList{download}, 20000);
        QVERIFY(QFile::copy(m_a->UserFolder() + QStringLiteral("/Images/") + name,
                            m_b->UserFolder() + QStringLiteral("/Images/") + name));
        m_b->client->SendWindowAnswer(0, kB, RecWindowsMessage::kMsgDownloadDone);
        QTRY_VERIFY_WITH_TIMEOUT(Ask(*m_b, colour, QStringLiteral("colour: ")).toInt() > 1000, 20000);

        // B stores the line as it came: A's compressed text, the server's time and version.
        const QString database = m_b->UserFolder() + QStringLiteral("/data/DBBrimle.db");
        const QString query = QStringLiteral("SELECT srczqid, destzqid, time, content, iPos, imsgver FROM "
                                             "BrimleHistory_%1")
                                  .arg(kRoom);
        QTRY_COMPARE_WITH_TIMEOUT(QueryFile(database, query).size(), 1, 20000);
        const QVariantList row = QueryFile(database, query).first();
        QCOMPARE(row.value(0).toString(), kA);
        QCOMPARE(row.value(1).toString(), QString::number(kRoom));
        const QDateTime time =
            QDateTime::fromString(row.value(2).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(time.isValid() && qAbs(time.secsTo(QDateTime::currentDateTime())) < 600,
                 qPrintable(row.value(2).toString()));
        QCOMPARE(row.value(3).toString(), sent);
        QCOMPARE(row.value(4).toInt(), 0);
        QCOMPARE(row.value(5).toInt(), 1);
        // A's own program did not get its line back from the server.
        QCOMPARE(CountRows(m_a->UserFolder() + QStringLiteral("/data/DBBrimle.db"),
                           QStringLiteral("BrimleHistory_%1").arg(kRoom)),
                 qint64(1));
    }

    // The host's magic face, public notice and broadcast tip reach the other member through the Brimle
    // peer: the face plays at B with B's chat line under A's card, the notice runs in B's strip and the
    // tip pops up at B.
    void aFaceANoticeAndATipReachTheOtherMember()
    {
        // The host edits the notice and sends tips; the team the server lists (52, on the wire 4) names him.
        m_a->role = QStringLiteral("0");
        m_brimle->SetAnswerBody(4, UdtRoomPeer::ManagerInfoAnswer(
                                       kRoom, kA.toUtf8(), {{kA.toUtf8(), 0, kCardA.toUtf8(), "", 1, ""}}));
        Start(*m_a);
        Start(*m_b);
        QTRY_VERIFY_WITH_TIMEOUT(m_a->client->PeerWindow() != 0 && m_b->client->PeerWindow() != 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(kPubNotes), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_b, QStringLiteral("member ") + kA, QStringLiteral("member: ")),
                                  kCardA, 20000);

        // The face: request 80 (on the wire 34) carries its name; B plays it and writes the line.
        QCOMPARE(Ask(*m_a, QStringLiteral("face 大笑.gif"), QStringLiteral("face ")),
                 QStringLiteral("clicked"));
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kMagicFaceCommand), 1, 20000);
        const PbReader face(m_brimle->ReceivedOfType(UdtRoomPeer::kMagicFaceCommand).first().body);
        QVERIFY(face.ok());
        QCOMPARE(face.number(1), quint64(kRoom));
        QCOMPARE(face.text(2), kA.toUtf8());
        QCOMPARE(face.text(5), QStringLiteral("大笑.gif").toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(m_b->Log().contains(QStringLiteral("Magic face 大笑.gif plays, mode 2")),
                                 20000);
        const QString chat = Ask(*m_b, QStringLiteral("public #000000"), QStringLiteral("public: "));
        QVERIFY2(chat.contains(kCardA + QStringLiteral(" ： 魔法表情 (大笑)")), qPrintable(chat));
        // A's own face played at A only once, as sent: the server does not send it back.
        QVERIFY(m_a->Log().contains(QStringLiteral("Magic face 大笑.gif plays, mode 1")));
        QVERIFY(!m_a->Log().contains(QStringLiteral("Magic face 大笑.gif plays, mode 2")));

        // The notice: request 59 (on the wire 12), then B's strip shows it.
        const QString notice = QStringLiteral("今晚八点半开奖，请大家准时收看直播");
        QCOMPARE(Ask(*m_a, QStringLiteral("notice ") + notice, QStringLiteral("notice ")),
                 QStringLiteral("sent"));
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kPubNoteCommand), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_b, QStringLiteral("room"), QStringLiteral("strip: ")), notice,
                                  20000);
        QCOMPARE(Ask(*m_a, QStringLiteral("room"), QStringLiteral("strip: ")), notice);

        // The tip: the day's count (73, on the wire 26), then request 71 (24); it pops up at B.
        const QString tip = QStringLiteral("开奖前十分钟停止讨论号码");
        QCOMPARE(Ask(*m_b, QStringLiteral("room"), QStringLiteral("tip: ")), QStringLiteral("hidden"));
        QCOMPARE(Ask(*m_a, QStringLiteral("tip ") + tip, QStringLiteral("tip ")), QStringLiteral("sent"));
        QCOMPARE(Requests(UdtRoomPeer::kTipsCountCommand), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kTipsCommand), 1, 20000);
        const PbReader sent(m_brimle->ReceivedOfType(UdtRoomPeer::kTipsCommand).first().body);
        QCOMPARE(sent.text(3), tip.toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_b, QStringLiteral("room"), QStringLiteral("tip: ")), tip, 20000);
    }

    // The host's Flash choice reaches the other member. Both start on the room's choice (100, 1) from the
    // room-list peer, B fetching package 1 from the update server first; the host picks 江西时时彩 (101, 3)
    // in the choice dialog, the room-list peer takes it (12, on the wire 18), the Brimle peer passes the
    // host's 53 to the room as 65589, and B fetches what package 3 adds and plays it.
    void theHostsFlashChoiceReachesTheOtherMember()
    {
        ScriptedFtpPeer ftp;
        QVERIFY(ftp.Listen());
        QImage still(8, 8, QImage::Format_RGB32);
        still.fill(QColor(0, 120, 200));
        QByteArray stillBytes;
        QBuffer buffer(&stillBytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && still.save(&buffer, "PNG"));
        const QMap<QByteArray, QByteArray> package1{{"player.swf", "the player"}, {"player.png", stillBytes}};
        QMap<QByteArray, QByteArray> package3 = package1;
        package3.insert("scene3.dat", "the scenes of package 3");
        for (auto it = package3.cbegin(); it != package3.cend(); ++it)
            ftp.SetFile(it.key(), it.value());
        for (Side *side : {m_a.get(), m_b.get()}) {
            const QString program = side->appDir.path();
            PutFile(program, QStringLiteral("Flash1.xml"), FlashList(package1));
            PutFile(program, QStringLiteral("Flash3.xml"), FlashList(package3));
            QSettings ini(program + QStringLiteral("/Brimle.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FLASHINFO/Name"), QStringLiteral("player.swf"));
        }
        // The host holds both packages; B has none and knows the update server.
        for (auto it = package3.cbegin(); it != package3.cend(); ++it)
            PutFile(m_a->appDir.path(), QStringLiteral("resource/") + QString::fromLatin1(it.key()),
                    it.value());
        {
            QSettings ini(m_b->appDir.filePath(QStringLiteral("loginMsg.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("UPDATESERVER/host"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("UPDATESERVER/port"), ftp.Port());
            ini.setValue(QStringLiteral("UPDATESERVER/FUS"), 0);
        }
        m_list->SetFlashInfo(0, 100, 1);
        m_a->role = QStringLiteral("0");
        m_brimle->SetAnswerBody(4, UdtRoomPeer::ManagerInfoAnswer(
                                       kRoom, kA.toUtf8(), {{kA.toUtf8(), 0, kCardA.toUtf8(), "", 1, ""}}));
        Start(*m_a);
        Start(*m_b);

        const QString first = QStringLiteral("\"LotteryId\":100,\"MediaId\":1}");
        QTRY_VERIFY_WITH_TIMEOUT(
            Ask(*m_b, QStringLiteral("flash"), QStringLiteral("flash: ")).contains(first), 30000);
        QVERIFY(ftp.Commands().contains("RETR player.swf"));
        QVERIFY(!ftp.Commands().contains("RETR scene3.dat"));
        QTRY_VERIFY_WITH_TIMEOUT(
            Ask(*m_a, QStringLiteral("flash"), QStringLiteral("flash: ")).contains(first), 30000);

        QCOMPARE(Ask(*m_a, QStringLiteral("choose 江西时时彩"), QStringLiteral("choose ")),
                 QStringLiteral("done"));
        QTRY_COMPARE_WITH_TIMEOUT(m_list->RequestsOf(TarnelPeer::kSetFlashCommand).size(), 1, 20000);
        const PbReader chosen(m_list->RequestsOf(TarnelPeer::kSetFlashCommand).first().body);
        QCOMPARE(QList<quint64>({chosen.number(3), chosen.number(4)}), (QList<quint64>{101, 3}));
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kFlashSetCommand), 1, 20000);
        const PbReader confirmed(m_brimle->ReceivedOfType(UdtRoomPeer::kFlashSetCommand).first().body);
        QCOMPARE(confirmed.text(2), kA.toUtf8());
        QCOMPARE(QList<quint64>({confirmed.number(3), confirmed.number(4)}), (QList<quint64>{101, 3}));

        const QString second = QStringLiteral("\"LotteryId\":101,\"MediaId\":3}");
        QTRY_VERIFY_WITH_TIMEOUT(
            Ask(*m_b, QStringLiteral("flash"), QStringLiteral("flash: ")).contains(second), 30000);
        QVERIFY(ftp.Commands().contains("RETR scene3.dat"));
        QTRY_VERIFY_WITH_TIMEOUT(
            Ask(*m_a, QStringLiteral("flash"), QStringLiteral("flash: ")).contains(second), 30000);
    }

    // The host's new choice of recommended applications reaches the other member. Both panels start on
    // the room's VIP list [1, 2, 3]; the host drops 1 and adds 4 in the application manager and closes it,
    // the room-list peer takes the change list (10, on the wire 16: 1 removed, then 4 added) and answers
    // 4106, the host's common notice (82, on the wire 22) comes back to the room as 65618, and B asks for
    // the list again (11, on the wire 17) and shows [2, 3, 4].
    void theHostsApplicationChoiceReachesTheOtherMember()
    {
        using Entry = TarnelPeer::PlanEntry;
        const auto plan = [](quint32 id, const char *name, quint32 type) {
            return Entry{id, QByteArray(name), id, "", "", type};
        };
        TarnelPeer::RecommendLists lists;
        lists.roomId = kRoom;
        lists.catalogue = {plan(1, "plan one", 0), plan(2, "plan two", 0), plan(3, "data three", 1),
                           plan(4, "plan four", 0), plan(5, "data five", 1)};
        lists.vip = lists.catalogue.mid(0, 3);
        m_list->SetRecommendLists(lists);
        m_a->role = QStringLiteral("0");
        m_brimle->SetAnswerBody(4, UdtRoomPeer::ManagerInfoAnswer(
                                       kRoom, kA.toUtf8(), {{kA.toUtf8(), 0, kCardA.toUtf8(), "", 1, ""}}));
        Start(*m_a);
        Start(*m_b);
        for (Side *side : {m_a.get(), m_b.get()})
            QTRY_COMPARE_WITH_TIMEOUT(Ask(*side, QStringLiteral("vip"), QStringLiteral("vip: ")),
                                      QStringLiteral("1,2,3"), 30000);
        const int vipAsked = m_list->RequestsOf(17).size();

        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_a, QStringLiteral("manage"), QStringLiteral("manage: ")),
                                  QStringLiteral("1,2,3"), 20000);
        QCOMPARE(Ask(*m_a, QStringLiteral("drop 1"), QStringLiteral("answered: ")), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_a, QStringLiteral("row"), QStringLiteral("row: ")),
                                  QStringLiteral("2,3"), 20000);
        QCOMPARE(Ask(*m_a, QStringLiteral("add 4"), QStringLiteral("added: ")), QStringLiteral("2,3,4"));
        QVERIFY(m_list->RequestsOf(TarnelPeer::kSetVipCommand).isEmpty());
        QCOMPARE(Ask(*m_a, QStringLiteral("done"), QStringLiteral("done")), QString());

        QTRY_COMPARE_WITH_TIMEOUT(m_list->RequestsOf(TarnelPeer::kSetVipCommand).size(), 1, 20000);
        const PbReader change(m_list->RequestsOf(TarnelPeer::kSetVipCommand).first().body);
        QCOMPARE(change.number(1), quint64(kRoom));
        QCOMPARE(change.text(2), kA.toUtf8());
        QList<QPair<quint64, quint64>> entries; // plan id, optype
        for (const QByteArray &bytes : change.texts(3)) {
            const PbReader entry(bytes);
            entries << qMakePair(entry.number(1), entry.number(7));
        }
        QCOMPARE(entries, (QList<QPair<quint64, quint64>>{{1, 1}, {4, 0}}));
        QTRY_COMPARE_WITH_TIMEOUT(Requests(UdtRoomPeer::kCommonNotifyCommand), 1, 20000);
        const PbReader notice(m_brimle->ReceivedOfType(UdtRoomPeer::kCommonNotifyCommand).first().body);
        QCOMPARE(notice.number(1), quint64(0));
        QCOMPARE(notice.number(2), quint64(kRoom));
        QCOMPARE(notice.text(3), kA.toUtf8());

        QTRY_COMPARE_WITH_TIMEOUT(Ask(*m_b, QStringLiteral("vip"), QStringLiteral("vip: ")),
                                  QStringLiteral("2,3,4"), 20000);
        QVERIFY(m_list->RequestsOf(17).size() > vipAsked);
        QCOMPARE(Ask(*m_a, QStringLiteral("vip"), QStringLiteral("vip: ")), QStringLiteral("2,3,4"));
    }
};

QTEST_MAIN(TestRoomChatRun)
#include "tst_roomchatrun.moc"
