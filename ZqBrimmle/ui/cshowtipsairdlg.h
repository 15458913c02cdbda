#pragma once

#include "cbasedlg.h"

class QPlainTextEdit;
class QPropertyAnimation;
class QPushButton;

/**
 * @brief The broadcast-tip pop-up of the room window: it slides up into the
 * bottom-right corner of the primary screen's work area (15 px from the
 * right, 1 px above the bottom) and stays until the user closes it. A new
 * tip replaces the text and slides to the same place. Tips are shown as
 * plain text.
 */
class CShowTipsAirDlg : public CBaseDlg
{
    Q_OBJECT
public:
    static constexpr int kWidth = 284;
    static constexpr int kHeight = 181;
    static constexpr int kRightGap = 15;
    static constexpr int kSlideMs = 500;

    explicit CShowTipsAirDlg(QWidget *parent = nullptr);
    ~CShowTipsAirDlg() override;

    /** @brief Shows @p text and slides up from where the pop-up is. */
    void SetTipsText(const QString &text);
    QString TipsText() const;
    /** @brief Where the pop-up comes to rest. */
    static QPoint RestPosition();

    QPropertyAnimation *Slide() const { return m_slide; }

public slots:
    void CloseForm();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SlideTo(const QPoint &end);

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_exit = nullptr;
    QPropertyAnimation *m_slide = nullptr;
};
