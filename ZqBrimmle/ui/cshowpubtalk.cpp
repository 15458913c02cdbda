/*
 * Shows one line of text in a strip of fixed size and scrolls it when it is too wide. Setting a
 * text stops a running scroll, measures the new text and starts a pass if needed; the end of each
 * pass starts the next through the animation's finished signal.
 */
#include "cshowpubtalk.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

const QRect kRest(0, 0, CShowPubTalk::kWidth, CShowPubTalk::kHeight);

} // namespace

CShowPubTalk::CShowPubTalk(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("labBrimmlePubTalk"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setGeometry(kRest);
    m_label->setFixedHeight(kHeight);
    m_label->setStyleSheet(QStringLiteral("#labBrimmlePubTalk{font: 14px \"宋体\"; color: #c4e4ff;}"));
}

CShowPubTalk::~CShowPubTalk()
{
    // The animation has the label as its target but no parent, so it is deleted here.
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
    }
}

int CShowPubTalk::FontWidth(const QString &text)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(14);
    return QFontMetrics(font).horizontalAdvance(text);
}

void CShowPubTalk::ToRest()
{
    if (!m_animation)
        return;
    // stop() before the end does not emit finished, so no further pass follows.
    m_animation->stop();
    m_label->setGeometry(kRest);
}

void CShowPubTalk::SetPubTalkText(const QString &text)
{
    const QString shown = text.simplified();
    ToRest();
    m_textWidth = m_measure ? m_measure(shown) : FontWidth(shown);
    m_label->setFixedWidth(m_textWidth + kLabelSpare);
    m_label->setText(shown);
    m_text = shown;
    StartPubTalkSollIfLong();
}

void CShowPubTalk::StopPubTalkSoll()
{
    ToRest();
}

void CShowPubTalk::StartPubTalkSollIfLong()
{
    // A text of 538 pixels stands still; one of 539 scrolls.
    if (m_textWidth <= kWidth)
        return;
    if (!m_animation) {
        m_animation = new QPropertyAnimation(m_label, "geometry");
        m_animation->setDuration(kScrollPassMs);
        connect(m_animation, &QPropertyAnimation::finished, this, &CShowPubTalk::SetPubTalkSollAnimation);
    }
    StartPass(0);
}

void CShowPubTalk::SetPubTalkSollAnimation()
{
    if (m_animation)
        StartPass(m_textWidth);
}

// For a 600-pixel text the first pass runs from x = 0 to -600, later ones from 600, beyond the
// right edge, to -600.
void CShowPubTalk::StartPass(int fromX)
{
    m_animation->stop();
    m_animation->setStartValue(QRect(fromX, 0, m_textWidth, kHeight));
    m_animation->setEndValue(QRect(-m_textWidth, 0, m_textWidth, kHeight));
    m_animation->start();
}
