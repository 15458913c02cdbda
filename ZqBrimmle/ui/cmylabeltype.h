#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

/**
 * @brief ZqBrimle's label that can act as a link. Type 0 is plain, 1
 * clickable, 2 clickable and underlined while hovered, 3 a contact link that
 * stays underlined and emits ConnectHostLabClick(); any other type behaves as
 * 0. Hovering applies the label's own font (a default font until
 * SetUnderline() or a hover changed it).
 */
class CMyLabelType : public QLabel
{
    Q_OBJECT

public:
    enum Type
    {
        kPlain = 0,
        kClickable = 1,
        kHoverUnderline = 2,
        kContactLink = 3
    };

    explicit CMyLabelType(int type = kPlain, QWidget *parent = nullptr);

    void SetLabType(int type) { m_type = type; }
    int LabType() const { return m_type; }
    /** @brief Sets the underline of the label's own font and applies that font. */
    void SetUnderline(bool on);

signals:
    /** @brief A press with any button on a label of type 1 or 2. */
    void LabClick();
    /** @brief A press with any button on a label of type 3. */
    void ConnectHostLabClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_type;
    QFont m_font;
    // Two texts the label keeps empty; callers of the system never fill them.
    QString m_text1;
    QString m_text2;
};
