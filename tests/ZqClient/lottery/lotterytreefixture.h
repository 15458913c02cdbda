/*
 * Serves a lottery window under test from both sides: free functions build the bytes a server
 * would send, and LotteryWorld supplies the globals the window reads and records what it sends.
 * Each body builder returns only a body; Message puts the 28-byte header in front, and the world's
 * send sink strips a header of the same size, so sent and received bodies compare alike.
 * LotteryWorld installs its objects behind process-wide pointers, so only one may live at a time:
 * a second would replace the first's pointers and null them when destroyed.
 */
#pragma once

// The lottery tree's surroundings for its tests: the user's record with a
// settings file of its own, a temporary DBLottery.db, the scheduler with a
// recording send sink, a recording sound player over a program folder with
// the sound files, a recording lottery page and a recording URL opener. The
// answers are written field by field with the peers' writer.

#include "core/dbsqlitelottery.h"
#include "core/ilinkfactory.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"
#include "lottery/ilotterypagehost.h"

#include "lereader.h"
#include "lewriter.h"
#include "programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace lotterytest {

// The three versions below differ from each other, so a value stored under the wrong key shows in
// a comparison. They are the defaults of ConnectBody.
constexpr const char *kOwnId = "880012";
constexpr quint32 kServerGroupVer = 11;
constexpr quint32 kServerListVer = 22;
constexpr quint32 kServerClassVer = 33;

class RecordingPlayer : public ISoundPlayer
{
public:
    bool IsPlaying() const override { return false; }
    // Keeps the bare file name, so expectations do not depend on the temporary folder's path. The
    // file is never opened.
    void Play(const QString &filePath) override { played << QFileInfo(filePath).fileName(); }
    QStringList played;
};

class RecordingPage : public ILotteryPageHost
{
public:
    void ShowLotteryTree(bool show) override { shown << show; }
    void showHistoryNum(int g, int l, int t) override
    {
        calls << QStringLiteral("history %1 %2 %3").arg(g).arg(l).arg(t);
    }
    void showWinCheck(int g, int l, int t) override
    {
        calls << QStringLiteral("trend %1 %2 %3").arg(g).arg(l).arg(t);
    }
    // Both pointers are written unchecked and must not be null.
    void GetHistoryLottery(int *openType, int *lotteryId) const override
    {
        *openType = historyOpen.first;
        *lotteryId = historyOpen.second;
    }
    void GetTrendLottery(int *openType, int *lotteryId) const override
    {
        *openType = trendOpen.first;
        *lotteryId = trendOpen.second;
    }
    QList<bool> shown;
    // History and trend calls share one list, which keeps their relative order; showHistoryNum(1,
    // 2, 3) adds "history 1 2 3".
    QStringList calls;
    QPair<int, int> historyOpen{0, 0}; // open type, lottery id
    QPair<int, int> trendOpen{0, 0};
};

struct Sent
{
    unsigned link;
    quint32 msgId;
    QByteArray body;
};

// The numbers beside the fields are byte offsets. The length counts the body alone: a 10-byte body
// gives a 38-byte message with 10 at offset 24.
inline QByteArray Message(quint32 msgId, const QByteArray &body)
{
    return LeWriter()
               .u32(0)                    // 0 sequence
               .u8(0xAA)                  // 4 enterprise
               .u8(0)                     // 5 encrypt flag
               .u8(2)                     // 6 business
               .u32(msgId)                // 7 message id
               .u8(1)                     // 11 version
               .u32(0)                    // 12 result
               .u32(0)                    // 16 spare
               .u32(0)                    // 20 spare
               .u32(quint32(body.size())) // 24 body length
               .data() +
           body;
}

inline QByteArray ConnectBody(quint32 result, quint32 g = kServerGroupVer, quint32 l = kServerListVer,
                              quint32 c = kServerClassVer)
{
    return LeWriter().zeros(12).u32(result).u32(0).u32(g).u32(l).u32(c).data();
}

inline QByteArray GroupBody(quint32 result, const QList<QPair<quint32, QString>> &groups)
{
    LeWriter w;
    w.zeros(12).u32(result).u32(quint32(groups.size()));
    for (const auto &g : groups)
        w.u32(g.first).text(g.second, 32);
    return w.data();
}

struct Item
{
    quint32 id;
    QString name;
    QString red;
    QString blue;
    QString issue;
    quint8 video = 0;
    quint32 group = 1;
};

inline QByteArray ItemRecord(const Item &i)
{
    return LeWriter()
        .u32(i.id)
        .u32(i.group)
        .u8(i.video)
        .text(i.name, 32)
        .text(i.red, 128)
        .text(i.blue, 20)
        .text(i.issue, 20)
        .data();
}

// A non-zero extraCount makes the count disagree with the records: two items with extraCount 1
// announce three but carry two, as a cut-off answer would.
inline QByteArray ItemsBody(quint32 result, const QList<Item> &items, int extraCount = 0)
{
    LeWriter w;
    w.zeros(12).u32(result).i32(items.size() + extraCount);
    for (const Item &i : items)
        w.bytes(ItemRecord(i));
    return w.data();
}

struct Kind
{
    quint32 id;
    QString name;
    quint8 video = 0;
};

// The count is written as given, signed and independent of the list, so a test can announce too
// many, too few or a negative number. The overload below passes the true size.
inline QByteArray KindsBody(quint32 result, const QList<Kind> &kinds, qint32 count)
{
    LeWriter w;
    w.zeros(12).u32(result).i32(count);
    for (const Kind &k : kinds)
        w.u32(k.id).u32(1).u8(k.video).u32(0).text(k.name, 32).text("key", 32).text("https://e.org/x", 256);
    return w.data();
}

inline QByteArray KindsBody(quint32 result, const QList<Kind> &kinds)
{
    return KindsBody(result, kinds, kinds.size());
}

// Here the issue comes before the numbers, while ItemRecord puts it after them.
inline QByteArray DrawRecord(quint32 id, const QString &issue, const QString &red, const QString &blue)
{
    return LeWriter().u32(id).text(issue, 20).text(red, 128).text(blue, 20).data();
}

// A push starts directly with its count at offset 0; LatestBody carries the same records but has
// 12 zero bytes before the count. Neither has a result field.
inline QByteArray PushBody(const QList<QByteArray> &draws)
{
    LeWriter w;
    w.u32(quint32(draws.size()));
    for (const QByteArray &d : draws)
        w.bytes(d);
    return w.data();
}

inline QByteArray LatestBody(const QList<QByteArray> &draws)
{
    LeWriter w;
    w.zeros(12).u32(quint32(draws.size()));
    for (const QByteArray &d : draws)
        w.bytes(d);
    return w.data();
}

struct Omit
{
    quint8 type;
    quint8 number;
    quint32 value;
};

// The blue field is 40 wide here, not 20 as in the item and draw records. Each entry adds 6 bytes:
// type, number and a 32-bit value.
inline QByteArray OmitBody(quint32 result, quint32 id, const QString &issue, const QString &red,
                           const QString &blue, const QList<Omit> &entries)
{
    LeWriter w;
    w.zeros(12).u32(result).u32(id).text(issue, 20).text(red, 128).text(blue, 40).u32(
        quint32(entries.size()));
    for (const Omit &o : entries)
        w.u8(o.type).u8(o.number).u32(o.value);
    return w.data();
}

/** @brief Everything a lottery window reads around it, set up and torn down per test. */
class LotteryWorld
{
public:
    /** @brief With @p factory the scheduler makes real links (not owned). */
    explicit LotteryWorld(ILinkFactory *factory = nullptr)
    {
        config = std::make_unique<LoginUserConfig>();
        g_LoginUserConfig = config.get();
        config->GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
        config->MakeIniPath();
        // Settings left by an earlier run with the same id are dropped first, so WriteConfig does
        // not add to old keys.
        QFile::remove(config->GetIniPath());
        config->SetIsOpenLotterySound(true);
        config->SetIsOpenChatSound(true);
        config->SetIsLotteryPop(true);
        config->WriteConfig();

        dbPath = dbDir.filePath(QStringLiteral("DBLottery.db"));
        db = std::make_unique<DBSqliteLottery>();
        // Connected before it is published, so nobody gets an unopened database through the
        // global.
        db->DBConnect(dbPath);
        SetDBSqliteLottery(db.get());

        scheduler = factory ? std::make_unique<IMChatSch>(factory) : std::make_unique<IMChatSch>();
        g_IMChatSch = scheduler.get();
        // The sink captures this and appends to sent, so the scheduler must not outlive the
        // world's members. The message id is read at offset 7 and the body starts at 28, matching
        // Message.
        scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
            sent.append({link, LeReader(message, 7).u32(), message.mid(28)});
        });

        // Empty files are enough, since the player only notes names.
        for (const char *name : {"1.wav", "5.wav"})
            appDir.WriteFile(QStringLiteral("sound/%1").arg(QLatin1String(name)), QByteArray());
        SetSystemSoundPlayer(&player);
    }

    // Each global is cleared before its object goes. The scheduler is reset by hand because sent
    // is declared after it and would otherwise be destroyed first, under a sink that still refers
    // to it. The database writer is stopped before the database is freed, and the configuration
    // goes last.
    ~LotteryWorld()
    {
        SetSystemSoundPlayer(nullptr);
        g_IMChatSch = nullptr;
        scheduler.reset();
        SetDBSqliteLottery(nullptr);
        db->StopAndWait();
        db.reset();
        g_LoginUserConfig = nullptr;
        config.reset();
    }

    QList<quint32> SentIds() const
    {
        QList<quint32> ids;
        for (const Sent &s : sent)
            ids << s.msgId;
        return ids;
    }

    QList<Sent> SentOf(quint32 msgId) const
    {
        QList<Sent> out;
        for (const Sent &s : sent)
            if (s.msgId == msgId)
                out << s;
        return out;
    }

    /** @brief A value of "LoginUser.ini" as the file holds it. */
    QString StoredKey(const QString &key) const
    {
        QSettings s(config->GetIniPath(), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        return s.value(QStringLiteral("LOGINUSER/") + key).toString();
    }

    /** @brief The LotteryGroup rows as "id:name", once the database writer has caught up. */
    QStringList GroupsInDb() const
    {
        // Rows still queued would be missed without the flush. If it fails, the marker text makes
        // a comparison fail legibly instead of showing stale rows.
        if (!db->Flush())
            return {QStringLiteral("not flushed")};
        QList<QStringList> rows;
        db->SelectLotteryGroups(rows);
        QStringList out;
        for (const QStringList &row : rows)
            out << row.join(QLatin1Char(':'));
        return out;
    }

    // Passing 11, 22 and 33 stores the versions ConnectBody announces by default; any other number
    // makes that list differ from the server's.
    void StoreVersions(int group, int list, int kind)
    {
        config->WriteKeys({{QStringLiteral("LotteryGroupVer"), group},
                           {QStringLiteral("LotteryListVer"), list},
                           {QStringLiteral("LotteryClassVer"), kind}});
    }

    std::unique_ptr<LoginUserConfig> config;
    // Removed with the members, after the destructor body has already released the database inside
    // it.
    QTemporaryDir dbDir;
    QString dbPath;
    std::unique_ptr<DBSqliteLottery> db;
    std::unique_ptr<IMChatSch> scheduler;
    QList<Sent> sent;
    ProgramFolder appDir;
    RecordingPlayer player;
    // The constructor installs the player but neither this page nor the opened list; a test
    // connects those itself.
    RecordingPage page;
    QList<QUrl> opened;
};

} // namespace lotterytest
