#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPropertyAnimation;

/**
 * @brief The one-line strip of the room's public notice in the title bar,
 * 538 x 18. A notice that fits stands still at the left edge; a wider one
 * scrolls to the left, pass after pass, each pass 50 s. The room window
 * stops the scrolling for its own drop-in and starts it again afterwards.
 *
 * The notice is shown as plain text on one line. Its width is measured with
 * a 14-point "宋体" (whatever font the system substitutes) through a seam
 * that tests replace, so the threshold is exact under test.
 */
class CShowPubTalk : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 538;
    static constexpr int kHeight = 18;
    /** @brief How long one scroll pass takes. */
    static constexpr int kScrollPassMs = 50000;
    /** @brief The label is this much wider than its text. */
    static constexpr int kLabelSpare = 100;

    /** @brief Measures a notice's width in pixels. */
    using WidthMeasure = std::function<int(const QString &)>;

    explicit CShowPubTalk(QWidget *parent = nullptr);
    ~CShowPubTalk() override;

    /** @brief Shows @p text (runs of white space made one blank); scrolls at once when it is wide. */
    void SetPubTalkText(const QString &text);
    /** @brief Stops the scrolling and puts the label back at its rest place. */
    void StopPubTalkSoll();
    /** @brief Starts a first pass when the notice is wider than the strip. */
    void StartPubTalkSollIfLong();
    QString GetPubTalkText() const { return m_text; }
    int TextWidth() const { return m_textWidth; }

    /** @brief Replaces the width measure; an empty one restores the font's metrics. */
    void SetWidthMeasure(const WidthMeasure &measure) { m_measure = measure; }
    /** @brief The width of @p text by the 14-point font's metrics. */
    static int FontWidth(const QString &text);

    QLabel *Label() const { return m_label; }
    QPropertyAnimation *ScrollAnimation() const { return m_animation; }

public slots:
    /** @brief The next pass, re-entering from the text's own width. */
    void SetPubTalkSollAnimation();

private:
    void ToRest();
    void StartPass(int fromX);

    QLabel *m_label = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QString m_text;
    int m_textWidth = 0;
    WidthMeasure m_measure;
};
