// Shared by the profile window's tests: the logged-in account and a
// scheduler that records what is sent and files replies into the window
// mailbox, the area fixture of the program folder's "data.db", reply bodies
// written field by field, and recording main and room windows.
#pragma once

#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "profile/iprofilemainwindow.h"

#include "clientrequest.h"
#include "lewriter.h"
#include "programfolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <memory>

namespace profiletest {

constexpr char kOwnId[] = "10020";
constexpr unsigned kImLink = 2;

/**
 * @brief AREAS with counties under 陕西省/西安市, a city without counties
 * (广州市) and a province without cities (澳门).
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
            {440000, QStringLiteral("广东省"), 86, QVariant()},
            {440100, QStringLiteral("广州市"), 86, 440000},
            {610000, QStringLiteral("陕西省"), 86, QVariant()},
            {610100, QStringLiteral("西安市"), 86, 610000},
            {610101, QStringLiteral("市辖区"), 86, 610100},
            {610113, QStringLiteral("雁塔区"), 86, 610100},
            {820000, QStringLiteral("澳门"), 86, QVariant()},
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

struct Profile
{
    QString nick = QStringLiteral("小明");
    QString name = QStringLiteral("王明");
    int sex = 0;
    int lunar = 0;
    QString birthday = QStringLiteral("1990-05-06");
    QString phone = QStringLiteral("13800000000");
    QString tel = QStringLiteral("029-8888");
    QString email = QStringLiteral("ming@example.cn");
    QString signature = QStringLiteral("好好学习");
    int area = 610113;
};

/** @brief Reply 4107's body: 12 unread, result, account, then the 394-byte record. */
inline QByteArray PersonalInfo(const QString &account, const Profile &p = Profile(), qint32 result = 0)
{
    return LeWriter()
        .zeros(12)
        .i32(result)
        .text(account, 12)
        .i32(86)          // 28 country
        .i32(p.area)      // 32
        .i32(p.sex)       // 36
        .i32(p.lunar)     // 40
        .i32(0)           // 44 reserved
        .text(p.nick, 32) // 48
        .text(p.name, 32) // 80
        .text(p.birthday, 20)
        .text(p.phone, 12)
        .text(p.tel, 22)
        .text(p.email, 128)
        .text(p.signature, 128)
        .data();
}

/** @brief Reply 4212's body: 12 unread, account, 4 unread, room, sex, card, phone, e-mail, remark. */
inline QByteArray RoomCard(const QString &account, qint32 room, const QString &card, int sex = 1,
                           const QString &remark = QStringLiteral("备注"))
{
    return LeWriter()
        .zeros(12)
        .text(account, 12)
        .zeros(4)
        .i32(room)
        .i32(sex)
        .text(card, 32)
        .text(QStringLiteral("139"), 12)
        .text(QStringLiteral("card@example.cn"), 128)
        .text(remark, 128)
        .data();
}

struct Sent
{
    unsigned link = 0;
    ClientHead head;
    QByteArray body;
};

/** @brief The logged-in account and the scheduler; sends are recorded. */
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

    /** @brief Files a reply for the profile window of @p key (code 16). */
    void File(const QString &key, quint32 msgId, const QByteArray &body)
    {
        scheduler->DispatchRecvMsg(16, key, ClientRequest(msgId, body));
    }
    void FileRaw(const QString &key, const QByteArray &buffer)
    {
        scheduler->DispatchRecvMsg(16, key, buffer);
    }

    QList<Sent> Sends(quint32 msgId) const
    {
        QList<Sent> out;
        for (const Sent &s : sent)
            if (s.head.msgId == msgId)
                out << s;
        return out;
    }

    std::unique_ptr<LoginUserConfig> config;
    std::unique_ptr<IMChatSch> scheduler;
    QList<Sent> sent;
};

/** @brief A main window that records the head pictures it is told. */
class RecordingMainWindow : public QWidget, public IProfileMainWindow
{
public:
    QStringList headPics; // "picture mode"
    void SetHeadPic(int picture, int mode) override
    {
        headPics << QStringLiteral("%1 %2").arg(picture).arg(mode);
    }
};

} // namespace profiletest
