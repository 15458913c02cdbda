#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

/**
 * @brief One friend, room or member row of the match list: the head picture
 * (20 x 20, rounded corners), the name and a grey second text side by side,
 * placed as a row of labels in a box layout would place them. A keystroke
 * may show dozens of these, so the row paints itself: no child widgets, no
 * layout and no style sheet of its own.
 */
class MatchListRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeadSize = 20;
    static constexpr int kLeft = 3;    ///< left margin before the picture
    static constexpr int kSpacing = 3; ///< between picture, name and second text

    /** @param font shared by the rows of a list (copies of one font measure faster) */
    MatchListRow(const QString &name, const QString &second, const QFont &font, QWidget *parent = nullptr);

    /** @brief @p head already fitted into kHeadSize x kHeadSize (the maker caches it). */
    void SetHeadPic(const QPixmap &head);

    QPixmap Head() const { return m_head; }
    /** @brief The name as shown (possibly elided by the maker). */
    QString Name() const { return m_name; }
    QString Second() const { return m_second; }
    /** @brief Where the name and the second text are drawn, in the row's coordinates. */
    QRect NameRect() const;
    QRect SecondRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_head;
    QString m_name;
    QString m_second;
    QFont m_font;
    int m_nameWidth = 0;
    int m_secondWidth = 0;
};
