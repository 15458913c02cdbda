#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QListWidgetItem;

/**
 * @brief One row of the room's member list, painted whole: the role icon,
 * the round-cornered head picture (greyed for hidden and offline members),
 * the ban or shield badge on it, the name (elided to the space left, the full
 * name then in the tool tip) and, when shown, the member's id in brackets.
 * It has no child widgets; the list panel sets its content and repaints it.
 */
class CDrawMyLstWidItem : public QWidget
{
public:
    static constexpr int kRowHeight = 24;

    explicit CDrawMyLstWidItem(QWidget *parent = nullptr);
    ~CDrawMyLstWidItem() override;

    void SetRoleIcon(int width, int height, const QString &path);
    void SetHeadPic(int width, int height, const QString &path, const QColor &border, int borderWidth,
                    int iconMode);
    /** @brief Keeps the full name; the tool tip is cleared until a paint finds it too long. */
    void SetShowName(const QString &name);
    void SetUserId(const QString &id);
    void SetShowUserId(bool shown);
    void SetBanSpeak(bool banned);
    void SetShield(bool shielded);
    void SetHeadPicMode(int mode);
    void SetListItem(QListWidgetItem *item);
    QListWidgetItem *GetListItem() const;

    /** @brief The head picture @p n of the program's images folder, or the fallback picture. */
    static QString HeadPicPath(int n);
    /** @brief The icon of @p role; empty for members and unknown roles. */
    static QString RoleIconPath(int role);

    QString ShowName() const { return m_name; }
    QString UserId() const { return m_userId; }
    bool ShowsUserId() const { return m_showId; }
    bool BanSpeak() const { return m_banned; }
    bool Shield() const { return m_shielded; }
    int HeadPicMode() const { return m_iconMode; }
    QString RoleIcon() const { return m_roleIconPath; }
    QString HeadPic() const { return m_headPicPath; }
    /** @brief The name as the last paint drew it. */
    QString DrawnName() const { return m_drawnName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap &HeadPixmap();

    QString m_roleIconPath;
    QString m_headPicPath;
    QString m_name;
    QString m_userId;
    int m_roleWidth = 0;
    int m_roleHeight = 0;
    int m_headWidth = 0;
    int m_headHeight = 0;
    int m_borderWidth = 0;
    QColor m_borderColor{QStringLiteral("#ffffff")};
    int m_iconMode = 0;
    QListWidgetItem *m_item = nullptr;
    bool m_showId = false;
    bool m_banned = false;
    bool m_shielded = false;
    QString m_drawnName;
    // The scaled head picture, made again only when its path, size or greying changed.
    QPixmap m_headPixmap;
    QString m_headPixmapKey;
};
