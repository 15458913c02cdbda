/*
 * Replaces the hosted control at each load and feeds it in a fixed order: control id, base folder,
 * movie, display settings, start command, then show. The text a movie sends back arrives at
 * sendToCPP(), which drops it. The widget's own painting lies under the control.
 */
#include "cmyfalshwidget.h"

#include "core/flashinfo.h"

#include "flashcontrol.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kRadius = 4;
const QColor kBoxColour(0xf4, 0xf4, 0xf4);

} // namespace

CMyFalshWidget::CMyFalshWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CMyFalshWidget"));
    setFixedSize(kWidth, kHeight);
}

CMyFalshWidget::~CMyFalshWidget() = default;

bool CMyFalshWidget::LoadFlash(const QString &base, const QString &name, const QString &command)
{
    // The old control is disconnected and deleted first, so two movies are not alive at once and
    // no late signal of the old one arrives.
    if (m_control) {
        m_control->disconnect();
        delete m_control;
        m_control = nullptr;
    }
    m_control = new FlashControl(this);
    // (0, 0) to (565, 377) inclusive; the host's own size clips it.
    m_control->setGeometry(QRect(QPoint(0, 0), QPoint(565, 377)));
    m_command = command;
    m_control->SetControl(QString::fromLatin1(kClassId));
    m_control->SetControlProperty(QStringLiteral("Base"), base);
    // The parts are joined without a separator, so base must end with one: C:/p/ and a.swf give
    // C:/p/a.swf.
    const QString movie = base + name;
    // Connected before LoadMovie, so a call the movie makes while loading already finds its slot.
    connect(m_control, &FlashControl::FlashCall, this, &CMyFalshWidget::sendToCPP);
    m_control->DynamicCall(QStringLiteral("LoadMovie(long,string)"), {0, movie});
    m_control->SetControlProperty(QStringLiteral("WMode"), QStringLiteral("Opaque"));
    m_control->SetControlProperty(QStringLiteral("SAlign "), QStringLiteral("LT"));
    m_control->SetControlProperty(QStringLiteral("ScaleMode"), 2);
    m_control->DynamicCall(QStringLiteral("CallFunction(string)"), {FlashStartCommand::Invoke(command)});
    m_control->show();
    return true;
}

void CMyFalshWidget::sendToCPP(const QString &) {}

void CMyFalshWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kBoxColour);
    painter.setBrush(kBoxColour);
    painter.drawRoundedRect(rect(), kRadius, kRadius);
    painter.setPen(Qt::red);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(16);
    painter.setFont(font);
    // Drawn where the host stands in the panel, as the player's own hint was.
    painter.drawText(QPoint(x() + 50, y() + height() / 2), QString::fromUtf8(kInstallHint));
}
