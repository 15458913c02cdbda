#include "cshowpubtalk.h"

#include <QLabel>

CShowPubTalk::CShowPubTalk(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("labBrimmlePubTalk"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setGeometry(0, 0, kWidth, kHeight);
    m_label->setStyleSheet(QStringLiteral("#labBrimmlePubTalk{font: 14px \"宋体\"; color: #c4e4ff;}"));
}

CShowPubTalk::~CShowPubTalk() = default;

void CShowPubTalk::SetPubTalkText(const QString &text)
{
    m_label->setText(text.simplified());
    Record("SetPubTalkText", text);
}

void CShowPubTalk::StopPubTalkSoll()
{
    Record("StopPubTalkSoll");
}

void CShowPubTalk::StartPubTalkSollIfLong()
{
    Record("StartPubTalkSollIfLong");
}

void CShowPubTalk::SetPubTalkSollAnimation()
{
    Record("SetPubTalkSollAnimation");
}

QString CShowPubTalk::Text() const
{
    return m_label->text();
}
