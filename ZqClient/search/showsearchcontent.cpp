#include "showsearchcontent.h"

#include "BaseClass/bytereader.h"
#include "core/friend.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSessionTypeAt = 0;
constexpr int kSessionIdAt = 1;
constexpr int kSessionNameAt = 2;

} // namespace

ShowSearchContent::ShowSearchContent(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowSearchContent"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listSearchContent"));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ShowSearchContent::showUserChat);
    connect(m_list, &QListWidget::itemActivated, this, &ShowSearchContent::showUserChat);
}

ShowSearchContent::ShowSearchContent(QObject *owner, bool ownerMode, MainWindow *mainWindow, QWidget *parent)
    : ShowSearchContent(parent)
{
    Q_UNUSED(mainWindow)
    m_owner = owner;
    m_ownerMode = ownerMode;
}

void ShowSearchContent::SetRoomMemberMap(QMap<QString, _st_RoomUser> members)
{
    m_members = std::move(members);
}

int ShowSearchContent::SearchRoomMembers(const QString &text)
{
    m_searches << QStringLiteral("members:%1").arg(text);
    m_list->clear();
    m_shown.clear();
    m_memberRows = true;
    int added = 0;
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        const QString &id = it.key();
        QString name = it.value().RoomCard();
        if (!name.contains(text) && !id.contains(text))
            continue;
        if (name.isEmpty())
            name = it.value().NickName();
        if (name.isEmpty())
            name = id;
        auto *item = new QListWidgetItem(QStringLiteral("%1(%2)").arg(name, id), m_list);
        item->setSizeHint(QSize(26, 26));
        item->setToolTip(name);
        item->setData(Qt::UserRole, id);
        item->setData(Qt::UserRole + 2, name);
        ++added;
    }
    return added;
}

void ShowSearchContent::Prepare(const QMap<QString, Friend *> &friends,
                                const QMap<int, _STROOMINFOOFUSER_RESP_> &rooms,
                                const QList<QStringList> &sessions)
{
    m_friends.clear();
    m_rooms.clear();
    m_sessions.clear();
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) {
        if (!it.value())
            continue;
        UserBascInfo *info = it.value()->getBascInfo();
        m_friends.append({it.key(), QStringLiteral("%1(%2)").arg(info->GetShowName(), it.key()), 0});
    }
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        const QString name = fixedfield::Utf8(it.value().szRoomName);
        m_rooms.append({QString::number(it.key()), QStringLiteral("%1(%2)").arg(name).arg(it.key()), 0});
    }
    for (const QStringList &row : sessions) {
        if (row.size() <= kSessionNameAt)
            continue;
        m_sessions.append({row.at(kSessionIdAt),
                           QStringLiteral("%1(%2)").arg(row.at(kSessionNameAt), row.at(kSessionIdAt)),
                           row.at(kSessionTypeAt).toInt()});
    }
}

void ShowSearchContent::SearchLottery(const QString &text)
{
    Show(QStringLiteral("lottery"), text, {});
}

void ShowSearchContent::SearchFriends(const QString &text)
{
    Show(QStringLiteral("friends"), text, m_friends);
}

void ShowSearchContent::SearchRooms(const QString &text)
{
    Show(QStringLiteral("rooms"), text, m_rooms);
}

void ShowSearchContent::SearchSessions(const QString &text)
{
    Show(QStringLiteral("sessions"), text, m_sessions);
}

void ShowSearchContent::Show(const QString &page, const QString &text, const QList<Entry> &pool)
{
    m_searches << QStringLiteral("%1:%2").arg(page, text);
    m_memberRows = false;
    m_list->clear();
    m_shown.clear();
    for (const Entry &entry : pool) {
        if (!entry.text.contains(text, Qt::CaseInsensitive))
            continue;
        m_shown.append(entry);
        auto *item = new QListWidgetItem(entry.text, m_list);
        item->setData(Qt::UserRole, m_shown.size() - 1);
    }
}

void ShowSearchContent::ClearContent()
{
    m_list->clear();
    m_shown.clear();
    m_searches.clear();
}

void ShowSearchContent::showUserChat(QListWidgetItem *item)
{
    if (!item)
        return;
    if (m_memberRows) {
        emit MemberChosen(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 2).toString());
        return;
    }
    const int at = item->data(Qt::UserRole).toInt();
    if (at < 0 || at >= m_shown.size())
        return;
    const Entry entry = m_shown.at(at);
    emit OpenChat(entry.id, entry.kind);
}
