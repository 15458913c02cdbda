/*
 * Lays out five text labels side by side as one table row and lets the owner fill them in. The
 * constructor builds the labels and fixes the gaps between them. After that each setter replaces
 * the text of its own label, so they may be called in any order and again later. The style sheet
 * is separate and optional.
 */
#include "croomupdateitem.h"

#include "roomformparts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>

croomupdateitem::croomupdateitem(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("croomupdateitem"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(55, 0, 0, 0);
    lay->setSpacing(0);
    m_labRoomLevel = RoomForm::Label("labRoomLevel", QString(), this);
    m_labPersonalNum = RoomForm::Label("labPersonalNum", QString(), this);
    m_labTipsAir = RoomForm::Label("labTipsAir", QString(), this);
    m_labPersonMsg = RoomForm::Label("labPersonMsg", QString(), this);
    m_labMoney = RoomForm::Label("labMoney", QString(), this);
    // Fixed widths stop the texts from moving the columns: from the end of the level label to the
    // end of the price label it is 65+40+48+53+53+53+60+35 = 407 pixels, whatever the setters put
    // in.
    m_labPersonalNum->setFixedWidth(40);
    m_labTipsAir->setFixedWidth(53);
    m_labPersonMsg->setFixedWidth(53);
    m_labMoney->setFixedWidth(35);
    lay->addWidget(m_labRoomLevel);
    lay->addSpacing(65);
    lay->addWidget(m_labPersonalNum);
    lay->addSpacing(48);
    lay->addWidget(m_labTipsAir);
    lay->addSpacing(53);
    lay->addWidget(m_labPersonMsg);
    lay->addSpacing(60);
    lay->addWidget(m_labMoney);
    lay->addStretch();
}

croomupdateitem::~croomupdateitem() = default;

void croomupdateitem::SetRoomLevel(const QString &text)
{
    if (m_labRoomLevel)
        m_labRoomLevel->setText(text);
}

void croomupdateitem::SetPersonalNum(const QString &text)
{
    if (m_labPersonalNum)
        m_labPersonalNum->setText(text);
}

void croomupdateitem::SetTipsAir(const QString &text)
{
    if (m_labTipsAir)
        m_labTipsAir->setText(text);
}

void croomupdateitem::SetPersonMsg(const QString &text)
{
    if (m_labPersonMsg)
        m_labPersonMsg->setText(text);
}

void croomupdateitem::SetMoney(const QString &text)
{
    if (m_labMoney)
        m_labMoney->setText(text);
}

void croomupdateitem::InitUIStyle(const QString &path)
{
    if (path.isEmpty())
        return;
    // A file that cannot be opened leaves the present style sheet as it was.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));
}
