/*
 * Lets the user pick a lottery and a theme, previews the theme as a movie and sends the pair on
 * OK. The constructor builds the widgets, creates the CFlashWinVideoSetBll, connects the slots and
 * then restores the pair held by FlashChoice. Clicks on the radio buttons end in SelectTheme or
 * SelectLottery, which keep m_lotteryId and m_flashId, the pair BtnOkClicked sends. OK leaves the
 * dialog open behind a wait picture; ApplyFlash closes it, and HideWait gives it back to the user.
 */
#include "cflashwinvideosetdlg.h"

#include "cheadpiclabel.h"
#include "mainwindow.h"

#include "core/brimlemsghandle.h"
#include "core/cflashwinvideosetbll.h"
#include "core/flashinfo.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Used when FlashChoice holds lottery 0; it is the key of m_rbI in m_lotteryButtons.
constexpr int kDefaultLottery = 100;
const QColor kFrame(0x2e, 0x81, 0xc1);

// The object name is how code outside this function can find the widget, as InitAllVariable does
// with the labels, so renaming one can break a lookup.
QRadioButton *Radio(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *Button(const char *name, const QSize &size, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *Heading(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(534, 30);
    return label;
}

} // namespace

CFlashWinVideoSetDlg::CFlashWinVideoSetDlg(ZqRoomBaseInfo &info, ZqBrimle::MainWindow *mainWindow,
                                           QWidget *parent, const QList<CModuleRouter *> &routers)
    : CBaseDlg(parent), m_info(info), m_mainWindow(mainWindow)
{
    // The order matters: InitAllVariable looks up labels and sets texts on buttons that SetupForm
    // creates, the maps copy those button pointers, and InitBaseUIDate emits clicked, which needs
    // the connections in place.
    SetupForm();
    InitAllVariable(routers);
    setWindowIcon(QIcon(CHeadPicLabel::RoomHeadPicPath(m_info.GetRoomHeadPic())));
    m_lotteryButtons = {{100, m_rbI}, {101, m_rbII}, {102, m_rbIII}, {103, m_rbV}};
    // Theme ids do not follow the button numbers: 1 belongs to m_rb4 and 3 to m_rb2. The
    // Rb1Clicked to Rb4Clicked slots repeat these pairs and must agree with them, or a restored
    // theme would check one button and select another.
    m_themeButtons = {{0, m_rb1}, {1, m_rb4}, {2, m_rb3}, {3, m_rb2}};
    connect(m_btnExit, &QPushButton::clicked, this, &CFlashWinVideoSetDlg::CloseUI);
    connect(m_rbI, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::RbIClicked);
    connect(m_rbII, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::RbIIClicked);
    connect(m_rbIII, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::RbIIIClicked);
    connect(m_rbV, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::RbVClicked);
    connect(m_rb1, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::Rb1Clicked);
    connect(m_rb2, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::Rb2Clicked);
    connect(m_rb3, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::Rb3Clicked);
    connect(m_rb4, &QRadioButton::clicked, this, &CFlashWinVideoSetDlg::Rb4Clicked);
    connect(m_btnInteractive, &QPushButton::clicked, this, &CFlashWinVideoSetDlg::GotoInteractivePage);
    connect(m_btnCancle, &QPushButton::clicked, this, &QDialog::close);
    connect(m_btnOk, &QPushButton::clicked, this, &CFlashWinVideoSetDlg::BtnOkClicked);
    connect(m_btnSelFlash, &QPushButton::clicked, this, &CFlashWinVideoSetDlg::BtnOkClicked);
    connect(m_btnReturn, &QPushButton::clicked, this, &CFlashWinVideoSetDlg::BtnReturnClicked);
    InitBaseUIDate();
}

CFlashWinVideoSetDlg::~CFlashWinVideoSetDlg()
{
    // Module 8 leaves both handles now, so an answer that comes later reaches nothing.
    if (m_pBllChild) {
        // Detached while this dialog is still whole, since the object was given this dialog as its
        // view.
        m_pBllChild->DetachView();
        delete m_pBllChild;
        m_pBllChild = nullptr;
    }
    for (QMovie *movie : {m_preview, m_waitMovie})
        if (movie)
            movie->stop();
    // Both movies are children of the dialog; deleting them here takes them out of its child list,
    // so they are not deleted twice.
    delete m_preview;
    delete m_waitMovie;
}

// Creates the widgets with empty texts, which InitAllVariable fills in. Both pages are made
// without a parent and become owned by the stacked widget when they are added to it.
void CFlashWinVideoSetDlg::SetupForm()
{
    setObjectName(QStringLiteral("CFlashWinVideoSetDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopWid"));
    top->setFixedHeight(38);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("hTopLay"));
    topLayout->setContentsMargins(15, 0, 0, 0);
    auto *title = new QLabel(top);
    title->setObjectName(QStringLiteral("labTitle"));
    topLayout->addWidget(title);
    topLayout->addStretch();
    m_btnExit = Button("btnExit", QSize(31, 31), top);
    topLayout->addWidget(m_btnExit);
    layout->addWidget(top);

    m_stacked = new QStackedWidget(this);
    m_stacked->setObjectName(QStringLiteral("stackedWidget"));
    auto *lotteryPage = new QWidget;
    lotteryPage->setObjectName(QStringLiteral("LotteryPage"));
    auto *pageLayout = new QVBoxLayout(lotteryPage);
    pageLayout->setObjectName(QStringLiteral("vLotteryPageLay"));
    pageLayout->setContentsMargins(46, 36, 0, 0);
    pageLayout->addWidget(Heading("labLotteryType", QString(), lotteryPage));
    auto *lotteryRow = new QHBoxLayout;
    lotteryRow->setObjectName(QStringLiteral("hLotteryLay"));
    lotteryRow->setContentsMargins(16, 0, 0, 0);
    m_rbI = Radio("rbI", QString(), lotteryPage);
    m_rbII = Radio("rbII", QString(), lotteryPage);
    m_rbIII = Radio("rbIII", QString(), lotteryPage);
    m_rbV = Radio("rbV", QString(), lotteryPage);
    // Radio buttons with the same parent exclude each other by default. All eight sit on
    // lotteryPage, so without the two groups choosing a theme would uncheck the lottery.
    auto *lotteryGroup = new QButtonGroup(this);
    lotteryGroup->setObjectName(QStringLiteral("buttonGroup_2"));
    for (QRadioButton *button : {m_rbI, m_rbII, m_rbIII, m_rbV}) {
        lotteryRow->addWidget(button);
        lotteryGroup->addButton(button);
    }
    lotteryRow->addStretch();
    pageLayout->addLayout(lotteryRow);
    pageLayout->addWidget(Heading("labFlashVideo", QString(), lotteryPage));
    auto *themeRow = new QHBoxLayout;
    themeRow->setObjectName(QStringLiteral("hFlashType"));
    themeRow->setContentsMargins(16, 0, 0, 0);
    m_rb1 = Radio("rb1", QString(), lotteryPage);
    m_rb2 = Radio("rb2", QString(), lotteryPage);
    m_rb3 = Radio("rb3", QString(), lotteryPage);
    m_rb4 = Radio("rb4", QString(), lotteryPage);
    auto *themeGroup = new QButtonGroup(this);
    themeGroup->setObjectName(QStringLiteral("buttonGroup"));
    for (QRadioButton *button : {m_rb1, m_rb2, m_rb3, m_rb4}) {
        themeRow->addWidget(button);
        themeGroup->addButton(button);
    }
    themeRow->addStretch();
    pageLayout->addLayout(themeRow);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gFlashLay"));
    grid->setContentsMargins(13, 0, 0, 0);
    m_labFlashPic = new QLabel(lotteryPage);
    m_labFlashPic->setObjectName(QStringLiteral("labFlashPic"));
    m_labFlashPic->setFixedSize(202, 133);
    m_btnInteractive = Button("btnInteractiveFlash", QSize(236, 133), lotteryPage);
    m_btnInteractive->setFlat(false);
    grid->addWidget(m_labFlashPic, 0, 0, 3, 3, Qt::AlignLeft | Qt::AlignTop);
    // Placed in the same cells as the picture and created after it, so the button lies over the
    // preview and takes the clicks made there.
    grid->addWidget(m_btnInteractive, 0, 0, 3, 3, Qt::AlignLeft | Qt::AlignTop);
    pageLayout->addLayout(grid);
    pageLayout->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("hFlashBtnLay"));
    buttonRow->setContentsMargins(0, 0, 71, 24);
    buttonRow->setSpacing(14);
    buttonRow->addStretch();
    m_btnCancle = Button("btnCancle", QSize(70, 24), lotteryPage);
    m_btnOk = Button("btnOk", QSize(70, 24), lotteryPage);
    buttonRow->addWidget(m_btnCancle);
    buttonRow->addWidget(m_btnOk);
    pageLayout->addLayout(buttonRow);
    // Added first, so this is page 0, the index BtnReturnClicked goes back to.
    m_stacked->addWidget(lotteryPage);

    auto *interactivePage = new QWidget;
    interactivePage->setObjectName(QStringLiteral("InteractivePage"));
    auto *interactiveLayout = new QVBoxLayout(interactivePage);
    interactiveLayout->setObjectName(QStringLiteral("vInteractivePageLay"));
    interactiveLayout->setContentsMargins(71, 36, 0, 0);
    auto *interactive = new QLabel(interactivePage);
    interactive->setObjectName(QStringLiteral("labFalshInteractive"));
    interactive->setFixedSize(493, 312);
    interactiveLayout->addWidget(interactive);
    auto *interactiveRow = new QHBoxLayout;
    interactiveRow->setObjectName(QStringLiteral("hInteractiveBtnLay"));
    interactiveRow->setContentsMargins(0, 36, 71, 24);
    interactiveRow->setSpacing(14);
    interactiveRow->addStretch();
    m_btnSelFlash = Button("btnSelFlash", QSize(103, 24), interactivePage);
    m_btnReturn = Button("btnReturn", QSize(70, 24), interactivePage);
    interactiveRow->addWidget(m_btnSelFlash);
    interactiveRow->addWidget(m_btnReturn);
    interactiveLayout->addLayout(interactiveRow);
    m_stacked->addWidget(interactivePage);
    m_stacked->setCurrentIndex(0);
    layout->addWidget(m_stacked);
}

// Needs the widgets from SetupForm and leaves the dialog with its wait picture on. The ids set
// here are placeholders until InitBaseUIDate runs.
void CFlashWinVideoSetDlg::InitAllVariable(const QList<CModuleRouter *> &routers)
{
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance(), TarnelMsgHandle::Instance()}
                          : routers;
    m_pBllChild = new CFlashWinVideoSetBll(this, links);
    if (!m_pBllChild)
        qWarning().noquote() << "ZqBrimmleBll Init Fail";
    m_lotteryId = 0;
    m_flashId = 0;

    // The three lookups are not checked for null, so these object names must stay the same as in
    // SetupForm.
    findChild<QLabel *>(QStringLiteral("labTitle"))->setText(QStringLiteral("开奖视频设置"));
    findChild<QLabel *>(QStringLiteral("labLotteryType"))->setText(QStringLiteral("选择彩种"));
    findChild<QLabel *>(QStringLiteral("labFlashVideo"))->setText(QStringLiteral("选择视频"));
    // The RbIClicked to RbVClicked slots write these lottery names again and look the id up by
    // them; a change to a button text does not reach that lookup.
    m_rbI->setText(QStringLiteral("重庆时时彩"));
    m_rbII->setText(QStringLiteral("江西时时彩"));
    m_rbIII->setText(QStringLiteral("新疆时时彩"));
    m_rbV->setText(QStringLiteral("天津时时彩"));
    m_rb1->setText(QStringLiteral("海底世界"));
    m_rb2->setText(QStringLiteral("老虎机"));
    m_rb3->setText(QStringLiteral("泳池派对"));
    m_rb4->setText(QStringLiteral("功夫牛"));
    m_rbI->setChecked(true);
    m_rb1->setChecked(true);
    // Leaves the corners outside the rounded frame drawn by paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("开奖视频设置"));
    LoadStyleSheet(QStringLiteral(":/qss/FlashWinVideoSetDlg.qss"));
    // Keeps the layout one pixel away from the left, right and bottom edges, where the frame
    // colour from paintEvent shows.
    setContentsMargins(1, 0, 1, 1);
    setFixedSize(kWidth, kHeight);

    m_waitLabel = new QLabel(this);
    m_waitLabel->setObjectName(QStringLiteral("labWait"));
    // Covers all that lies below the 38 pixel title bar, 470 - 38 = 432 high. Mouse clicks then do
    // not reach the pages, while the exit button stays usable.
    m_waitLabel->setGeometry(0, 38, 635, 432);
    m_waitLabel->hide();
    // The label must exist by now, as ShowWait attaches the movie to it. The wait lasts until
    // InitFlash or HideWait is called; InitBaseUIDate does not end it.
    ShowWait();
}

void CFlashWinVideoSetDlg::InitBaseUIDate()
{
    if (!m_pBllChild) {
        qWarning().noquote() << "m_pBllChild is null";
        return;
    }
    // Set before clicked is emitted below, because SelectTheme builds the preview path from
    // m_lotteryId.
    m_lotteryId = FlashChoice::LotteryId() == 0 ? kDefaultLottery : FlashChoice::LotteryId();
    m_flashId = FlashChoice::FlashId();
    // The button is checked without emitting clicked. With lottery 101 and theme 0 stored, the
    // click slot would select theme 3 and lose the stored one. An id without a button gives null
    // and is skipped.
    if (QRadioButton *button = m_lotteryButtons.value(m_lotteryId))
        button->setChecked(true);
    if (QRadioButton *button = m_themeButtons.value(m_flashId)) {
        button->setChecked(true);
        // setChecked does not emit clicked, so it is emitted by hand to run the theme's slot and
        // start the preview.
        emit button->clicked(true);
    }
}

void CFlashWinVideoSetDlg::InitFlash(int lotteryId, int flashId)
{
    if (!m_pBllChild)
        return;
    if (m_waitMovie)
        HideWait();
    // m_lotteryId and m_flashId are left alone, so a following OK sends the user's selection, not
    // the pair previewed here.
    ShowPreview(m_pBllChild->GetPreviewPath(lotteryId, flashId));
}

// Gives the current selection, whether or not it has been sent or accepted.
void CFlashWinVideoSetDlg::GetSelFlash(int &lotteryId, int &flashId) const
{
    lotteryId = m_lotteryId;
    flashId = m_flashId;
}

void CFlashWinVideoSetDlg::SelectTheme(int flashId)
{
    if (!m_pBllChild)
        return;
    m_flashId = flashId;
    ShowPreview(m_pBllChild->GetPreviewPath(m_lotteryId, flashId));
}

// Choosing a lottery also chooses a theme, which the user can still change afterwards. The theme
// id must be a key of m_themeButtons, as the button is used unchecked; the four callers pass 0 to
// 3, which are all present.
void CFlashWinVideoSetDlg::SelectLottery(int themeFlashId, const QString &lotteryName)
{
    if (!m_pBllChild)
        return;
    QRadioButton *theme = m_themeButtons.value(themeFlashId);
    // Runs the theme's own slot at once. For m_rbII the id is 3, so m_rb2 is clicked and
    // Rb2Clicked calls SelectTheme(3), which sets m_flashId and the preview.
    emit theme->clicked(true);
    theme->setChecked(true);
    m_lotteryId = m_pBllChild->GetLotteryId(lotteryName);
}

void CFlashWinVideoSetDlg::RbIClicked()
{
    SelectLottery(0, QStringLiteral("重庆时时彩"));
}

// Theme 3 is m_rb2, 老虎机.
void CFlashWinVideoSetDlg::RbIIClicked()
{
    SelectLottery(3, QStringLiteral("江西时时彩"));
}

// Theme 2 is m_rb3, 泳池派对.
void CFlashWinVideoSetDlg::RbIIIClicked()
{
    SelectLottery(2, QStringLiteral("新疆时时彩"));
}

// Theme 1 is m_rb4, 功夫牛.
void CFlashWinVideoSetDlg::RbVClicked()
{
    SelectLottery(1, QStringLiteral("天津时时彩"));
}

void CFlashWinVideoSetDlg::Rb1Clicked()
{
    SelectTheme(0);
}

void CFlashWinVideoSetDlg::Rb2Clicked()
{
    SelectTheme(3);
}

void CFlashWinVideoSetDlg::Rb3Clicked()
{
    SelectTheme(2);
}

void CFlashWinVideoSetDlg::Rb4Clicked()
{
    SelectTheme(1);
}

// One movie object serves every preview: it is made on the first call, stays attached to the label
// and gets a new file each time. An empty path stops the old preview and starts nothing.
void CFlashWinVideoSetDlg::ShowPreview(const QString &path)
{
    if (!m_preview) {
        m_preview = new QMovie(this);
        m_labFlashPic->setMovie(m_preview);
    }
    // A paused movie counts as well, so playback has ended in either case before the file is
    // exchanged.
    if (m_preview->state() != QMovie::NotRunning)
        m_preview->stop();
    m_preview->setFileName(path);
    if (!path.isEmpty())
        m_preview->start();
}

QString CFlashWinVideoSetDlg::PreviewFile() const
{
    return m_preview ? m_preview->fileName() : QString();
}

void CFlashWinVideoSetDlg::GotoInteractivePage()
{
    // The interactive page is never shown.
}

// Sends the selection and returns with the dialog still open. The button on the interactive page
// is connected here too.
void CFlashWinVideoSetDlg::BtnOkClicked()
{
    if (!m_pBllChild)
        return;
    // Shown before the request, so that an answer arriving during the call would find the wait
    // already on and could end it.
    ShowWait();
    m_pBllChild->SetRoomFlash(quint32(m_info.GetRoomId()), m_info.GetUserZqId(), m_lotteryId, m_flashId);
}

void CFlashWinVideoSetDlg::BtnReturnClicked()
{
    m_stacked->setCurrentIndex(0);
}

// Leaves without sending the selection.
void CFlashWinVideoSetDlg::CloseUI()
{
    close();
}

void CFlashWinVideoSetDlg::ApplyFlash(int lotteryId, int flashId)
{
    // The room window loads the pair before accept() ends the dialog, so whoever acts on the
    // Accepted result finds the load already requested. Without a room window the dialog just
    // closes.
    if (m_mainWindow)
        m_mainWindow->LoadRoomFlash(lotteryId, flashId);
    accept();
}

void CFlashWinVideoSetDlg::ShowWait()
{
    // The movie is made on the first call and kept, so later waits restart the same one.
    if (!m_waitMovie) {
        m_waitMovie = new QMovie(QString::fromLatin1(kWaitMovie), QByteArray(), this);
        m_waitLabel->setMovie(m_waitMovie);
        m_waitLabel->setAlignment(Qt::AlignCenter);
    }
    m_waitLabel->show();
    // Brings the label above the pages, which it has to cover.
    m_waitLabel->raise();
    m_waitMovie->start();
}

// May be called at any time: before the first ShowWait it does nothing, and a second call changes
// nothing.
void CFlashWinVideoSetDlg::HideWait()
{
    if (!m_waitMovie)
        return;
    m_waitMovie->stop();
    m_waitLabel->hide();
}

bool CFlashWinVideoSetDlg::IsWaiting() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, for example right after construction, when the wait is already
    // on.
    return m_waitLabel && !m_waitLabel->isHidden();
}

// Fills the whole dialog with the frame colour as a rounded rectangle; the child widgets are
// painted over it, so it shows where they leave it uncovered.
void CFlashWinVideoSetDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kFrame);
    painter.setBrush(kFrame);
    painter.drawRoundedRect(rect(), 4, 4);
}
