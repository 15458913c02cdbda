#pragma once

#include "croomuserbaseinfo.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class ZqRoomBaseInfo;

/**
 * @brief One member of the exit dialog's picture strip: its place in the
 * strip, its head picture and at most 12 bytes of its id (no terminator when
 * all 12 are used).
 */
struct _STRUCT_ROOMUSER_INFO_
{
    static constexpr int kIdBytes = 12;
    qint32 index = 0;
    qint32 headPic = 0;
    char userId[kIdBytes] = {};

    _STRUCT_ROOMUSER_INFO_() = default;
    _STRUCT_ROOMUSER_INFO_(int stripIndex, int picture, const QString &id);
    /** @brief The id bytes, read no further than the field. */
    QString UserId() const;
};

/** @brief What the exit logic asks of its dialog: show the strip's first page. */
class IExitRoomView
{
public:
    virtual ~IExitRoomView() = default;
    virtual void AddHeadPicDataToUI(QMap<int, _STRUCT_ROOMUSER_INFO_> &members) = 0;
};

/**
 * @brief The logic of the host's exit dialog: the strip's member records and
 * the texts (creation date, the room's age and its member count, picture
 * paths). Holds no widgets; the dialog is its IExitRoomView.
 */
class CExitRoomBll : public QObject
{
    Q_OBJECT
public:
    /** @param owner the dialog (not owned; null: the strip is never filled) */
    CExitRoomBll(const ZqRoomBaseInfo &info, IExitRoomView *owner);
    ~CExitRoomBll() override;

    /** @brief Fills the strip from @p users in the hash's order and shows its first page. */
    void GetRoomUserInfoHash(const QHash<QString, CRoomUserBaseInfo> &users);
    QString GetSuggestText() const;
    /** @brief "创建于" and the creation date; an unknown creation date becomes today's. */
    QString GetCreateTimeText();
    QString GetRoomIconPath() const;
    /** @brief Empty for -1; the images folder's headpic picture, or its 0.png when missing. */
    static QString GetHeadPicPath(int picture);
    /** @brief "yyyy-MM-dd" at the text's start, separators skipped by position; invalid otherwise. */
    static QDate ParseDate(const QString &text);

    int GetMemberCount() const { return m_memberCount; }
    QMap<int, _STRUCT_ROOMUSER_INFO_> &GetMemberMap() { return m_members; }

    /** @brief Test seam: today's date for an empty creation time. */
    void SetTodayForTest(std::function<QDate()> today) { m_today = std::move(today); }

private:
    const ZqRoomBaseInfo &m_info;
    IExitRoomView *m_owner;
    QMap<int, _STRUCT_ROOMUSER_INFO_> m_members;
    int m_memberCount = 0;
    QString m_createTime;
    std::function<QDate()> m_today;
};
