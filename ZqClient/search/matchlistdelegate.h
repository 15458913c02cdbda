#pragma once

#include "lottery/drawitemcontent.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

/**
 * @brief Paints the match list's friend, room, member and session rows from
 * what each row keeps on its item, as row widgets placed on the items would
 * look: no widget per row, so a keystroke costs one paint of the rows in
 * view. A contact row shows its head picture (20 x 20, rounded), the name and
 * a grey second text side by side; a session row is drawn as a message row
 * of DrawItemContent. Rows of any other kind (lottery rows, which carry
 * widgets) get only the item's own painting.
 *
 * Text widths, elided texts and session layouts are kept per text and width,
 * so a later keystroke listing the same rows measures nothing again.
 */
class MatchListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /** @brief Item data the rows carry besides the id (256), type (257) and name (258). */
    enum Role
    {
        RoleId = Qt::UserRole,
        RoleType = Qt::UserRole + 1,
        RoleName = Qt::UserRole + 2,
        RoleRow = Qt::UserRole + 10,      ///< RowKind
        RoleHeadPic = Qt::UserRole + 11,  ///< contact rows: head-picture number
        RoleSecond = Qt::UserRole + 12,   ///< contact rows: second text; sessions: the preview
        RoleRoomType = Qt::UserRole + 13, ///< contact rows
        RoleRoomKind = Qt::UserRole + 14, ///< contact rows
        RoleAsFriend = Qt::UserRole + 15, ///< made by the friend search: full name, person picture
        RolePicture = Qt::UserRole + 16,  ///< session rows: picture path
        RoleTime = Qt::UserRole + 17      ///< session rows: shortened time
    };
    enum RowKind
    {
        RowContact = 1,
        RowSession = 2
    };

    static constexpr int kHeadSize = 20;
    static constexpr int kLeft = 3;    ///< left margin before the picture
    static constexpr int kSpacing = 3; ///< between picture, name and second text
    /** @brief A contact row's name is elided to the list's width minus this, outside the friend search. */
    static constexpr int kNameReserve = 180;

    /** @brief Gives a contact row's head picture, fitted into kHeadSize x kHeadSize. */
    using HeadPicture = std::function<QPixmap(const QModelIndex &index)>;

    /**
     * @param rowFont the contact rows' texts
     * @param elideFont the font names are measured in for eliding
     */
    MatchListDelegate(const QFont &rowFont, const QFont &elideFont, HeadPicture headPicture,
                      QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    /** @brief The name a row shows in a list @p listWidth wide. */
    QString ShownName(const QModelIndex &index, int listWidth) const;
    /** @brief The second text a row shows in a list @p listWidth wide (a session's preview elided). */
    QString ShownSecondText(const QModelIndex &index, int listWidth) const;

private:
    void PaintContact(QPainter &painter, const QRect &rect, const QPalette &palette, const QModelIndex &index,
                      int listWidth) const;
    void PaintSession(QPainter &painter, const QModelIndex &index, int listWidth) const;
    int TextWidth(const QString &text) const;
    DrawItemContent::MessageLook SessionLook(const QModelIndex &index, int listWidth) const;
    QPixmap SessionPicture(const QString &path) const;

    QFont m_rowFont;
    QFont m_elideFont;
    HeadPicture m_headPicture;
    // Kept across keystrokes, each bounded: emptied when full.
    mutable QHash<QString, int> m_widths;
    mutable QHash<QString, QString> m_elided;
    mutable QHash<QString, DrawItemContent::MessageLook> m_sessionLooks;
    mutable QHash<QString, QPixmap> m_sessionPictures;
};
