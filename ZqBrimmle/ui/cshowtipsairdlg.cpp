/*
 * Builds a small frameless pop-up that stays on top and moves by animating its own position. The
 * constructor parks it at the bottom of the work area, SetTipsText fills it and slides it up to
 * RestPosition, and CloseForm sends it back down. One animation, created on first use, serves both
 * directions.
 */
#include "cshowtipsairdlg.h"

#include "platform/desktop/screensource.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kBlue(QStringLiteral("#2e81c1"));

// Read afresh on each call, so a changed work area counts from the next move on. At least one
// screen must exist, because first() needs a non-empty list.
QRect WorkArea()
{
    return ScreenSource::Current().Screens().first().available;
}

} // namespace

CShowTipsAirDlg::CShowTipsAirDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CShowTipsAirDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("HLayoutTop"));
    top->setSpacing(6);
    top->setContentsMargins(15, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Tips"), this);
    title->setObjectName(QStringLiteral("labTitleForShowTips"));
    top->addWidget(title);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    m_exit->setFixedSize(35, 38);
    top->addWidget(m_exit);
    layout->addLayout(top);
    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    middle->setAttribute(Qt::WA_StyledBackground);
    middle->setContentsMargins(22, 0, 22, 0);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setObjectName(QStringLiteral("VLayoutMiddle"));
    middleLayout->setSpacing(6);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    auto *colour = new QLabel(middle);
    colour->setObjectName(QStringLiteral("labColor"));
    colour->setFixedHeight(12);
    middleLayout->addWidget(colour);
    m_text = new QPlainTextEdit(middle);
    m_text->setObjectName(QStringLiteral("labEditAir"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    middleLayout->addWidget(m_text);
    middleLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addWidget(middle);

    // InitAllVariable and InitUI.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("cshowtipsairdlg"));
    setFixedSize(kWidth, kHeight);
    // Keeps the layout off a one-pixel rim at the left, right and bottom, where the blue from
    // paintEvent shows.
    setContentsMargins(1, 0, 1, 1);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAcceptDrops(false);
    LoadStyleSheet(QStringLiteral(":/qss/showtipsairdlg.qss"));
    const QRect area = WorkArea();
    // For a work area of 1920 x 1040 at the origin, the pop-up waits at (1621, 1039) and rests at
    // (1621, 858).
    move(RestPosition().x(), area.y() + area.height() - 1);
    connect(m_exit, &QPushButton::clicked, this, &CShowTipsAirDlg::CloseForm);
}

CShowTipsAirDlg::~CShowTipsAirDlg()
{
    // The animation has this window as its target but no parent, so it is deleted here.
    if (m_slide) {
        m_slide->stop();
        delete m_slide;
    }
}

QPoint CShowTipsAirDlg::RestPosition()
{
    const QRect area = WorkArea();
    return QPoint(area.x() + area.width() - kWidth - kRightGap, area.y() + area.height() - 1 - kHeight);
}

void CShowTipsAirDlg::SlideTo(const QPoint &end)
{
    if (!m_slide) {
        m_slide = new QPropertyAnimation(this, "pos");
        m_slide->setDuration(kSlideMs);
    }
    // A running slide is cut off and the new one starts from the present position, so a change of
    // direction or text causes no jump.
    m_slide->stop();
    m_slide->setStartValue(pos());
    m_slide->setEndValue(end);
    m_slide->start();
}

// Sets text and position only; making the window visible is up to the caller.
void CShowTipsAirDlg::SetTipsText(const QString &text)
{
    m_text->setPlainText(text);
    SlideTo(RestPosition());
    qInfo().noquote() << "Tips shown:" << text.size() << "characters";
}

QString CShowTipsAirDlg::TipsText() const
{
    return m_text->toPlainText();
}

void CShowTipsAirDlg::CloseForm()
{
    // Without a slide the pop-up has not left its starting place. Otherwise close() hides it at
    // once while the slide goes on unseen, so a pop-up that is kept comes up from the bottom again
    // with the next tip.
    if (m_slide) {
        const QRect area = WorkArea();
        SlideTo(QPoint(RestPosition().x(), area.y() + area.height()));
    }
    close();
}

// The window background is translucent, so this fill is its visible ground and the area outside
// the rounded corners stays see-through.
void CShowTipsAirDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBlue, 0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(kBlue);
    painter.drawRoundedRect(rect(), 4, 4);
}
