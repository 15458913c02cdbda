#include "ctipsairingdlg.h"

#include "mainwindow.h"
#include "toolformbar.h"

#include "core/brimlemsghandle.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QColor kEdge(QStringLiteral("#2e81c1"));
const QColor kFill(QStringLiteral("#f4f4f4"));

using ToolFormBar::Expanding;

} // namespace

QString CTipsAiringDlg::PromptStyle()
{
    return QStringLiteral("#teditborContent{border: 1px solid #d6dde3;") + QString(43, QLatin1Char(' ')) +
           QStringLiteral("color: #d6dde3; font: 14px '宋体';}");
}

QString CTipsAiringDlg::InputStyle()
{
    return QStringLiteral("#teditborContent{border: 1px solid #d6dde3;") + QString(52, QLatin1Char(' ')) +
           QStringLiteral("color: #3c3c3c; font: 14px '宋体';}");
}

CTipsAiringDlg::CTipsAiringDlg(const ZqRoomBaseInfo &info, QWidget *parent, ZqBrimle::MainWindow *mainWindow,
                               const QList<CModuleRouter *> &routers, int queueTickMs)
    : CBaseDlg(parent), m_info(info), m_mainWindow(mainWindow)
{
    SetupForm();
    // InitAllVariable: the logic asks for the day's count as it is made.
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CTipsAiringBll(m_info, this, links, FunctionModuleTimings{queueTickMs, 1}, this);
    // InitUI.
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Tips广播"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    setAttribute(Qt::WA_TranslucentBackground);
    LoadStyleSheet(QStringLiteral(":/qss/tipsairingdlg.qss"));
    connect(m_exit, &QPushButton::clicked, this, &CTipsAiringDlg::ExitDlg);
    connect(m_send, &QPushButton::clicked, this, &CTipsAiringDlg::SendMsgToTips);
}

CTipsAiringDlg::~CTipsAiringDlg()
{
    m_box->removeEventFilter(this);
}

void CTipsAiringDlg::SetupForm()
{
    setObjectName(QStringLiteral("CTipsAiringDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);

    m_exit = ToolFormBar::AddTitleBar(*this, *layout, QStringLiteral("Tips广播"),
                                      QStringLiteral("labTitleForTips"));

    auto *colour = new QLabel(this);
    colour->setObjectName(QStringLiteral("labColor"));
    colour->setFixedSize(448, 12);
    colour->setAlignment(Qt::AlignCenter);
    layout->addWidget(colour);
    layout->addItem(new QSpacerItem(20, 23, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("HLayoutMed"));
    middle->setContentsMargins(0, 0, 0, 10);
    middle->addItem(Expanding());
    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("teditborContent"));
    m_box->setFixedSize(350, 127);
    m_box->setContextMenuPolicy(Qt::NoContextMenu);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setAcceptRichText(false);
    m_box->setPlainText(QString::fromUtf8(kPromptText));
    m_box->setStyleSheet(PromptStyle());
    m_box->installEventFilter(this);
    middle->addWidget(m_box);
    middle->addItem(Expanding());
    layout->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("HLayoutBottom"));
    bottom->setContentsMargins(50, 0, 50, 0);
    m_count = new QLabel(QStringLiteral("今日还能发送0条"), this);
    m_count->setObjectName(QStringLiteral("labSendNum_0"));
    bottom->addWidget(m_count);
    m_error = new QLabel(QStringLiteral("（广播内容过长！）"), this);
    m_error->setObjectName(QStringLiteral("labErrText"));
    m_error->hide();
    bottom->addWidget(m_error);
    bottom->addItem(Expanding());
    // The button picture carries no word of its own here, so the button does.
    m_send = new QPushButton(QStringLiteral("发送"), this);
    m_send->setObjectName(QStringLiteral("btnSendMsg"));
    m_send->setFixedSize(70, 24);
    m_send->setEnabled(false);
    bottom->addWidget(m_send);
    layout->addLayout(bottom);
    layout->addItem(new QSpacerItem(20, 85, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CTipsAiringDlg::ExitDlg()
{
    accept();
}

void CTipsAiringDlg::SendMsgToTips()
{
    const QString text = m_box->toPlainText();
    if (text.isEmpty() || text == QString::fromUtf8(kPromptText))
        return;
    if (text.size() > kMaxLength) {
        m_error->show();
        return;
    }
    m_bll->SendTips(text);
    m_box->clear();
}

void CTipsAiringDlg::SetTipsNum(int count)
{
    if (count < 1) {
        m_count->setText(QStringLiteral("今日还能发送0条"));
        return;
    }
    m_count->setText(QStringLiteral("今日还能发送%1条").arg(count));
    m_count->setStyleSheet(QStringLiteral("#labSendNum_0{font: 10pt '宋体';color: #525252;}"));
    m_send->setEnabled(true);
    m_send->setStyleSheet(
        QStringLiteral("#btnSendMsg{border-image: url(:/image/tipsairingdlg/Tips_send.png);}"));
}

void CTipsAiringDlg::TipsSendSucceed(const QString &text)
{
    if (m_mainWindow)
        m_mainWindow->ShowTipsAir(text);
    accept();
}

bool CTipsAiringDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn) {
        m_error->hide();
        if (m_box->toPlainText() == QString::fromUtf8(kPromptText)) {
            m_box->clear();
            m_box->setStyleSheet(InputStyle());
        }
    }
    return CBaseDlg::eventFilter(watched, event);
}

void CTipsAiringDlg::mousePressEvent(QMouseEvent *event)
{
    if (m_box->geometry().contains(event->pos())) {
        m_box->setFocus(Qt::OtherFocusReason);
    } else if (m_box->toPlainText().isEmpty()) {
        m_box->clearFocus();
        m_box->setPlainText(QString::fromUtf8(kPromptText));
        m_box->setStyleSheet(PromptStyle());
    }
    CBaseDlg::mousePressEvent(event);
}

void CTipsAiringDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kEdge, 0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(kFill);
    painter.drawRoundedRect(rect(), 4, 4);
}
