/*
 * Builds the notice editor and passes what the user writes to the CRoomPubTalkBll made in the
 * constructor. A click on send fetches the text through GetPubTalkText, stops at an empty or
 * overlong one and hands the rest to the logic. NotifyPubTalkChanged is the way back: it gives the
 * new text to the room window and closes the dialog. SetupForm has to run before the signals are
 * connected, since it makes the widgets they come from.
 */
#include "croompubtalkdlg.h"

#include "mainwindow.h"
#include "toolformbar.h"

#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kBlue(QStringLiteral("#2e81c1"));

using ToolFormBar::Expanding;

} // namespace

CRoomPubTalkDlg::CRoomPubTalkDlg(ZqRoomBaseInfo &info, QWidget *parent, ZqBrimle::MainWindow *mainWindow,
                                 const QList<CModuleRouter *> &routers, int queueTickMs)
    : CBaseDlg(parent), m_info(info), m_mainWindow(mainWindow)
{
    SetupForm();
    // InitAllVariable.
    setAttribute(Qt::WA_TranslucentBackground);
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CRoomPubTalkBll(m_info, this, links, FunctionModuleTimings{queueTickMs, 1}, this);

    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("群公告"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    // One pixel at the left, right and bottom stays outside the layout, so the blue that
    // paintEvent draws shows there as a border.
    setContentsMargins(1, 0, 1, 1);
    LoadStyleSheet(QStringLiteral(":/qss/roompubtalkdlg.qss"));
    connect(m_exit, &QPushButton::clicked, this, &CRoomPubTalkDlg::ExitDlg);
    connect(m_send, &QPushButton::clicked, this, &CRoomPubTalkDlg::SendMsgToPubTalk);
    // Connected after SetupForm has filled the box, so the first text does not run CurrentContent.
    connect(m_editor, &QPlainTextEdit::textChanged, this, &CRoomPubTalkDlg::CurrentContent);
}

CRoomPubTalkDlg::~CRoomPubTalkDlg()
{
    // The child widgets are deleted later, by QWidget's destructor, so their signals are cut while
    // this object is still whole.
    disconnect(m_exit, nullptr, this, nullptr);
    disconnect(m_send, nullptr, this, nullptr);
    disconnect(m_editor, nullptr, this, nullptr);
}

void CRoomPubTalkDlg::SetupForm()
{
    setObjectName(QStringLiteral("CRoomPubTalkDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_exit = ToolFormBar::AddTitleBar(*this, *layout, QStringLiteral("群公告"),
                                      QStringLiteral("labTitleForPubtalk"));

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *body = new QVBoxLayout(middle);
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setContentsMargins(0, 0, 0, 0);
    auto *colour = new QLabel(middle);
    colour->setObjectName(QStringLiteral("labColor"));
    colour->setFixedSize(450, 12);
    body->addWidget(colour);
    body->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *editorRow = new QHBoxLayout;
    editorRow->setObjectName(QStringLiteral("HLayoutMed"));
    editorRow->setContentsMargins(0, 0, 0, 10);
    editorRow->addItem(Expanding());
    m_editor = new QPlainTextEdit(middle);
    m_editor->setObjectName(QStringLiteral("teditborContent"));
    m_editor->setFixedSize(350, 127);
    m_editor->setPlainText(m_info.GetNoticeText());
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editorRow->addWidget(m_editor);
    editorRow->addItem(Expanding());
    body->addLayout(editorRow);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("HLayoutBottom"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(50, 0, 50, 0);
    m_hint = new QLabel(QStringLiteral("群公告最大长度不能超过70个字符！"), middle);
    m_hint->setObjectName(QStringLiteral("labProText"));
    bottom->addWidget(m_hint);
    m_error = new QLabel(QStringLiteral("您输入的内容过长！"), middle);
    m_error->setObjectName(QStringLiteral("labErrText"));
    // Hint and error share one place in the row: a hidden widget takes no room in a layout, so
    // exactly one of them is shown at a time.
    m_error->hide();
    bottom->addWidget(m_error);
    bottom->addItem(Expanding());
    // The button picture carries no word of its own here, so the button does.
    m_send = new QPushButton(QStringLiteral("发送"), middle);
    m_send->setObjectName(QStringLiteral("btnSendMsg"));
    m_send->setFixedSize(70, 24);
    bottom->addWidget(m_send);
    body->addLayout(bottom);
    body->addItem(new QSpacerItem(20, 85, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(middle);
}

// Each line break becomes one blank, so the length stays the same: "a", break, "b" gives "a b", 3
// characters for the length check.
QString CRoomPubTalkDlg::GetPubTalkText() const
{
    QString text = m_editor->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void CRoomPubTalkDlg::ExitDlg()
{
    close();
}

void CRoomPubTalkDlg::CurrentContent()
{
    m_error->hide();
    m_hint->show();
}

void CRoomPubTalkDlg::SendMsgToPubTalk()
{
    const QString text = GetPubTalkText();
    if (text.isEmpty())
        return;
    // Counts UTF-16 units: 70 pass and 71 are refused, and a character outside the basic plane,
    // such as most emoji, counts as two. The text stays in the box to be shortened.
    if (text.size() > kMaxLength) {
        m_hint->hide();
        m_error->show();
        return;
    }
    m_bll->SendPubTalk(text);
}

// The window pointer clears itself when the room window is deleted; the dialog then still closes.
void CRoomPubTalkDlg::NotifyPubTalkChanged(const QString &text)
{
    if (m_mainWindow)
        m_mainWindow->OnPubTalkNotify(text);
    accept();
}

// Fills the whole dialog. As the background is translucent, the corners outside the 4 pixel
// rounding stay clear, and the blue shows wherever no child widget covers it.
void CRoomPubTalkDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBlue, 0));
    painter.setBrush(kBlue);
    painter.drawRoundedRect(rect(), 4, 4);
}
