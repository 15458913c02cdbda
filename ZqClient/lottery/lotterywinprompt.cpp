/*
 * Shows a frameless pop-up that slides up from the lower edge of the work area and closes itself
 * after a set time. The constructor builds the form, places it and starts both the slide and the
 * countdown; the order matters, since the text and link must be stored before InitUI reads them.
 * The close button and the timer end in one slot, which lets only the first of them through and
 * reports the lottery id. The look button and the text share another slot that opens the link. The
 * check box writes straight to the lottery database.
 */
#include "lotterywinprompt.h"

#include "lotteryresources.h"

#include "core/dbsqlitelottery.h"

#include "WidgetKit/labelcontent.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The size of the visible form. The constructor later adds a band of 6 pixels on each side, which
// makes the window 372 by 231.
constexpr int kFormWidth = 360;
constexpr int kFormHeight = 219;
constexpr int kRightGap = 15;
constexpr int kBottomGap = 6;
} // namespace

LotteryWinPrompt::LotteryWinPrompt(int lotteryId, const QString &text, const QString &link, QWidget *parent,
                                   LotteryWinPromptTiming timing, LotteryWorkArea workArea, UrlOpener opener)
    : BaseDialog(parent), m_workArea(std::move(workArea)), m_timing(timing), m_opener(std::move(opener))
{
    InitLotteryResources();
    SetupForm();
    m_text = text;
    m_link = link;
    m_lotteryId = lotteryId;
    m_picture.load(QStringLiteral(":/images/lotteryTicker/advertisement.png"));
    setAcceptDrops(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    SetDialogStyle(QStringLiteral(":/qss/LotteryTicketPrompt.qss"));
    // Creates m_labelContent, so it has to run before the connections below, and after SetupForm,
    // whose widgets it changes.
    InitUI();
    connect(m_btnClose, &QPushButton::clicked, this, &LotteryWinPrompt::onPushButtonColse);
    connect(&m_closeTimer, &QTimer::timeout, this, &LotteryWinPrompt::onPushButtonColse);
    connect(m_btnLook, &QPushButton::clicked, this, &LotteryWinPrompt::onpushButton_look);
    connect(m_checkBox, &QCheckBox::clicked, this, &LotteryWinPrompt::onCheckBoxSet);
    connect(m_labelContent, &LabelContent::LabClick, this, &LotteryWinPrompt::onpushButton_look);
    // The countdown starts with construction, not with the first showing, so time spent before the
    // prompt is visible counts too.
    m_closeTimer.start(m_timing.closeAfterMs);
    setFixedSize(kFormWidth + 12, kFormHeight + 12);
    setContentsMargins(6, 6, 6, 6);
}

LotteryWinPrompt::~LotteryWinPrompt() = default;

// Stacks three bars whose heights of 32, 151 and 36 add up to the form height of 219. paintEvent
// relies on the first two for the height of the picture.
void LotteryWinPrompt::SetupForm()
{
    setObjectName(QStringLiteral("LotteryWinPrompt"));
    resize(kFormWidth, kFormHeight);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_widgetTop = new QWidget(this);
    m_widgetTop->setObjectName(QStringLiteral("widgetTop"));
    m_widgetTop->setMaximumHeight(32);
    auto *topColumn = new QVBoxLayout(m_widgetTop);
    topColumn->setContentsMargins(9, 0, 0, 0);
    auto *topLine = new QHBoxLayout;
    topLine->addItem(new QSpacerItem(316, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnClose = new QPushButton(m_widgetTop);
    m_btnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_btnClose->setFixedSize(31, 32);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    topLine->addWidget(m_btnClose);
    topColumn->addLayout(topLine);
    outer->addWidget(m_widgetTop);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("widgetContent"));
    content->setFixedHeight(151);
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(10, 0, 60, 30);
    outer->addWidget(content);

    m_widgetBottom = new QWidget(this);
    m_widgetBottom->setObjectName(QStringLiteral("widgetBottom"));
    m_widgetBottom->setFixedHeight(36);
    m_widgetBottom->setAttribute(Qt::WA_StyledBackground);
    auto *bottom = new QHBoxLayout(m_widgetBottom);
    bottom->setContentsMargins(8, 5, 10, 11);
    m_checkBox = new QCheckBox(QStringLiteral("下次不再提醒"), m_widgetBottom);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_btnLook = new QPushButton(QStringLiteral("立即瞧瞧"), m_widgetBottom);
    m_btnLook->setObjectName(QStringLiteral("pushButton_look"));
    m_btnLook->setFixedSize(70, 27);
    bottom->addWidget(m_checkBox);
    bottom->addItem(new QSpacerItem(202, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(m_btnLook);
    outer->addWidget(m_widgetBottom);
}

void LotteryWinPrompt::InitUI()
{
    // Placed by fixed coordinates, outside the layouts. As a child made after the bars it lies
    // above them and receives the clicks on the text.
    m_labelContent = new LabelContent(0, m_text, m_link, this);
    m_labelContent->setObjectName(QStringLiteral("labelContent"));
    m_labelContent->setText(m_text);
    m_labelContent->setGeometry(170, 101, 200, 25);
    m_widgetTop->layout()->setContentsMargins(0, -1, 0, 0);
    // Without a link there is nothing to look at. The text stays clickable, which is why
    // onpushButton_look tests the link again.
    if (m_link.isEmpty())
        m_btnLook->hide();
    // Calling an empty std::function would throw, so without a work area source an empty rectangle
    // is used.
    const QRect area = m_workArea ? m_workArea() : QRect();
    // Starts with one pixel row inside the work area. For an area of 1920 by 1040 at the origin
    // and the form's width of 360, that is x = 1920 - 360 - 15 = 1545 and y = 1039.
    move(area.left() + area.width() - width() - kRightGap, area.top() + area.height() - 1);
    SlideIn();
}

// Moves the window through its pos property from where it stands to m_slideInEnd. In a 1920 by
// 1040 area the end is (1545, 815), as 1040 - 219 - 6 = 815. The animation is created once, owned
// by the prompt, and reused.
void LotteryWinPrompt::SlideIn()
{
    if (!m_animation)
        m_animation = new QPropertyAnimation(this, "pos", this);
    m_animation->stop();
    m_animation->setDuration(m_timing.slideMs);
    m_animation->setStartValue(pos());
    // Measured with the form's own size, before the frame band is added.
    const QRect area = m_workArea ? m_workArea() : QRect();
    m_slideInEnd = QPoint(area.left() + area.width() - width() - kRightGap,
                          area.top() + area.height() - height() - kBottomGap);
    m_animation->setEndValue(m_slideInEnd);
    m_animation->start();
}

void LotteryWinPrompt::SlideOut()
{
    if (!m_animation)
        return;
    const QRect area = m_workArea ? m_workArea() : QRect();
    m_animation->stop();
    m_animation->setStartValue(pos());
    m_animation->setEndValue(
        QPoint(area.left() + area.width() - width() - kRightGap, area.top() + area.height() - 5));
    m_animation->start();
}

void LotteryWinPrompt::onPushButtonColse()
{
    // The timer and the button may both fire before the tree deletes the prompt.
    if (m_closed)
        return;
    // Set before anything else happens, so that a second call made during close() or from the
    // signal's receiver returns at once.
    m_closed = true;
    m_closeTimer.stop();
    SlideOut();
    close();
    // Comes last because the receiver may delete the prompt; no member is touched after it.
    emit CloseLotteryWinPrompt(m_lotteryId);
}

void LotteryWinPrompt::onpushButton_look()
{
    if (m_link.isEmpty())
        return;
    const QUrl url(m_link);
    if (m_opener)
        m_opener(url);
    else
        WidgetKit::OpenWebLink(url);
}

// Connected to clicked, so only the user's own click writes, not a setChecked() in code. Ticking
// stores 0 for both prompt and sound; unticking stores 1 for both, even if one of them was off
// before.
void LotteryWinPrompt::onCheckBoxSet(bool checked)
{
    const int value = checked ? 0 : 1;
    DBSqliteLottery *db = GetDBSqliteLottery();
    if (!db) {
        qWarning() << "LotteryWinPrompt: no lottery database, the switches of" << m_lotteryId << "stay";
        return;
    }
    db->UpdateLotteryPop(value, m_lotteryId);
    db->UpdateLotterySound(value, m_lotteryId);
}

void LotteryWinPrompt::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 1));
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    // The window background is translucent, so the visible body has to be painted here. Taking 6
    // pixels off each side of 372 by 231 leaves the 360 by 219 form.
    painter.drawRoundedRect(rect().adjusted(6, 6, -6, -6), 4, 4);
    // The picture covers the top and content bars, 32 + 151 = 183 pixels, and leaves the bottom
    // bar on the painted colour.
    if (!m_picture.isNull())
        painter.drawImage(QPoint(6, 6), m_picture, QRect(0, 0, kFormWidth, 183));
}
