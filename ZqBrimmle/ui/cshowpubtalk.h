#pragma once

#include "standincalls.h"

#include <QWidget>

class QLabel;

/**
 * @brief The one-line strip of the room's public notice in the title bar,
 * 538 x 18. For now it shows its text standing still at its left edge; the
 * scrolling of a wide notice comes with its owner. The operations the room
 * window calls are recorded (Calls()).
 */
class CShowPubTalk : public QWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 538;
    static constexpr int kHeight = 18;

    explicit CShowPubTalk(QWidget *parent = nullptr);
    ~CShowPubTalk() override;

    /** @brief Shows @p text (runs of white space made one blank). */
    void SetPubTalkText(const QString &text);
    void StopPubTalkSoll();
    void StartPubTalkSollIfLong();
    QString Text() const;

public slots:
    void SetPubTalkSollAnimation();

private:
    QLabel *m_label = nullptr;
};
