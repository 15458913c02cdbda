// Shared by the search window's tests: a stand-in for the main window, the
// area fixture of the program folder's "data.db", reply bodies written field
// by field from the protocol tables, and a client core that records what is
// sent and files replies into the window's mailbox.
#pragma once

#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "search/isearchmainwindow.h"

#include "WidgetKit/widgethelpers.h"

#include "clientrequest.h"
#include "lereader.h"
#include "lewriter.h"
#include "programfolder.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <climits>

#include <memory>

namespace searchtest {

constexpr char kOwnId[] = "100200300";
/** @brief A list's count as the records written. */
constexpr int kAllRecords = INT_MIN;

/**
 * @brief Answers the relations it is given and records the refreshes; for
 * the cards it holds a friend map, the user's rooms and a full-list switch,
 * and records the profile windows and elisions asked for.
 */
class StandInMainWindow : public ISearchMainWindow
{
public:
    QMap<QString, int> relations; // account -> relation; others are unknown (2)
    QStringList updates;          // "stranger id name sig pic sex" / "chat ..."
    QMap<QString, Friend *> friends;
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms;
    bool full = false;
    int fullChecks = 0;
    QStringList profiles; // "id pic type"
    QStringList elisions; // "objectName width"

    bool IsFriendListFull() override
    {
        ++fullChecks;
        return full;
    }
    QMap<QString, Friend *> GetFriendListMap() override { return friends; }
    QMap<int, _STROOMINFOOFUSER_RESP_> GetRoomInfoMap() override { return rooms; }
    void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow) override
    {
        Q_UNUSED(roomId)
        Q_UNUSED(roomWindow)
        profiles << QStringLiteral("%1 %2 %3").arg(user->GetZqId(), user->GetHeadPic()).arg(type);
    }
    QString ElideTextToWidget(QString text, QWidget *widget, int width) override
    {
        elisions << QStringLiteral("%1 %2").arg(widget->objectName()).arg(width);
        return ::ElideTextToWidget(text, widget, width);
    }

    int GetFriendRelation(const QString &account) override
    {
        return relations.value(account, RelationUnknown);
    }
    void UpdateStrangerInfo(const Friend &lookedUp) override { updates << Describe("stranger", lookedUp); }
    void UpdateChatPeerInfo(Friend *lookedUp) override { updates << Describe("chat", *lookedUp); }

private:
    static QString Describe(const char *what, const Friend &f)
    {
        const UserBascInfo *i = f.getBascInfo();
        return QStringLiteral("%1 %2 %3/%4/%5 %6 %7 %8")
            .arg(QLatin1String(what), i->GetZqId(), i->GetRemark(),
                 const_cast<UserBascInfo *>(i)->GetNickName(), i->GetNameText(),
                 const_cast<UserBascInfo *>(i)->GetSignature(), i->GetHeadPic())
            .arg(i->GetUserNum());
    }
};

/**
 * @brief The AREAS table of the program folder's "data.db": the top-level
 * areas of country 86 (a two-character one among them) with cities and
 * counties under them, and one area of another country.
 */
inline bool WriteAreaFixture(const QString &path)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("CREATE TABLE AREAS (Id INTEGER PRIMARY KEY, Name TEXT, CountryId "
                                         "INTEGER, ParentId INTEGER)"));
        const QList<QVariantList> rows = {
            {110000, QStringLiteral("北京市"), 86, QVariant()},
            {310000, QStringLiteral("上海市"), 86, QVariant()},
            {440000, QStringLiteral("广东省"), 86, QVariant()},
            {440100, QStringLiteral("广州市"), 86, 440000},
            {610000, QStringLiteral("陕西省"), 86, QVariant()},
            {610100, QStringLiteral("西安市"), 86, 610000},
            {610113, QStringLiteral("雁塔区"), 86, 610100},
            {820000, QStringLiteral("澳门"), 86, QVariant()},
            {900001, QStringLiteral("Ontario"), 1, QVariant()},
        };
        for (const QVariantList &row : rows) {
            q.prepare(
                QStringLiteral("INSERT INTO AREAS (Id, Name, CountryId, ParentId) VALUES (?, ?, ?, ?)"));
            for (const QVariant &v : row)
                q.addBindValue(v);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

/** @brief The top-level areas of country 86 in table order, as the address box lists them. */
inline QStringList FixtureTopAreas()
{
    return {QStringLiteral("北京市=110000"), QStringLiteral("上海市=310000"), QStringLiteral("广东省=440000"),
            QStringLiteral("陕西省=610000"), QStringLiteral("澳门=820000")};
}

// ---- Reply bodies (the record past the 28-byte head) -------------------

struct Person
{
    QString id;
    QString nick;
    int headPic = 0, area = 0, sex = 0, age = 0;
    QString signature;
};

inline QByteArray PersonEntry(const Person &p)
{
    return LeWriter()
        .u32(quint32(p.headPic)) // 0
        .zeros(12)               // 4
        .u32(quint32(p.area))    // 16
        .u32(quint32(p.sex))     // 20
        .u32(quint32(p.age))     // 24
        .zeros(4)                // 28
        .text(p.id, 12)          // 32
        .text(p.nick, 32)        // 44
        .text(p.signature, 128)  // 76
        .data();
}

/** @brief 0x100c / 0x1026: result, 16 unread bytes, count, then the records. */
inline QByteArray PersonList(const QList<Person> &people, qint32 result = 0, int count = kAllRecords)
{
    LeWriter w;
    w.i32(result).zeros(16).i32(count == kAllRecords ? people.size() : count);
    for (const Person &p : people)
        w.bytes(PersonEntry(p));
    return w.data();
}

inline QList<Person> People(int n, int first = 0)
{
    QList<Person> out;
    for (int i = first; i < first + n; ++i)
        out.append({QString::number(500000 + i), QStringLiteral("人%1").arg(i), i % 30, 610000, i % 2, 20 + i,
                    QStringLiteral("签名%1").arg(i)});
    return out;
}

struct Room
{
    qint32 id = 0;
    QString name;
    qint32 headPic = 0, type = 0, kind = 0;
};

inline QByteArray RoomEntry(const Room &r)
{
    return LeWriter()
        .i32(r.id)                         // 0
        .zeros(20)                         // 4
        .text(r.name, 32)                  // 24
        .i32(r.headPic)                    // 56
        .zeros(20)                         // 60
        .i32(10)                           // 80 members
        .i32(100)                          // 84 limit
        .i32(r.type)                       // 88
        .zeros(32)                         // 92
        .text(QStringLiteral("介绍"), 256) // 124
        .i32(r.kind)                       // 380
        .data();
}

/** @brief 0x1027 / 0x1058: 12 unread bytes, result, count, then the records. */
inline QByteArray RoomList(const QList<Room> &rooms, quint32 result = 0, int count = kAllRecords)
{
    LeWriter w;
    w.zeros(12).u32(result).i32(count == kAllRecords ? rooms.size() : count);
    for (const Room &r : rooms)
        w.bytes(RoomEntry(r));
    return w.data();
}

/** @brief 0x1008: 12 unread bytes, i16 result, id, sex, age, i16 picture, 2 unread, name, signature. */
inline QByteArray LookupReply(const QString &id, qint16 result = 0,
                              const QString &name = QStringLiteral("查到的人"), int headPic = 9, int sex = 1,
                              int age = 33, const QString &signature = QStringLiteral("我的签名"))
{
    return LeWriter()
        .zeros(12)
        .u16(quint16(result))  // 12
        .text(id, 13)          // 14..26
        .i32(sex)              // 27
        .i32(age)              // 31
        .u16(quint16(headPic)) // 35
        .zeros(2)              // 37
        .text(name, 32)        // 39
        .text(signature, 128)  // 71
        .data();
}

/** @brief A sent request as the test reads it back. */
struct Sent
{
    unsigned link = 0;
    ClientHead head;
    QByteArray body;
};

/** @brief The client core of a test: the logged-in user and the scheduler, recording sends. */
class Core
{
public:
    Core()
    {
        config = std::make_unique<LoginUserConfig>();
        g_LoginUserConfig = config.get();
        config->GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
        config->GetUserBascInfo()->SetStatus(0);
        scheduler = std::make_unique<IMChatSch>();
        g_IMChatSch = scheduler.get();
        scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
            const ClientHead head = ReadClientHead(message);
            sent.append({link, head, message.mid(28, int(head.bodyLength))});
        });
    }
    ~Core()
    {
        g_IMChatSch = nullptr;
        scheduler.reset();
        g_LoginUserConfig = nullptr;
        config.reset();
    }

    /** @brief Files a reply for the search window's mailbox (code 3, own id). */
    void File(quint32 msgId, const QByteArray &body)
    {
        scheduler->DispatchRecvMsg(3, QString::fromLatin1(kOwnId), ClientRequest(msgId, body));
    }
    void FileRaw(const QByteArray &buffer)
    {
        scheduler->DispatchRecvMsg(3, QString::fromLatin1(kOwnId), buffer);
    }

    QList<quint32> SentIds() const
    {
        QList<quint32> ids;
        for (const Sent &s : sent)
            ids << s.head.msgId;
        return ids;
    }

    std::unique_ptr<LoginUserConfig> config;
    std::unique_ptr<IMChatSch> scheduler;
    QList<Sent> sent;
};

} // namespace searchtest
