/*
 * Shows the room's movie, a download overlay or an empty state, depending on the record that
 * CFlashWinVideoBll holds. InitLoadNativeFlash is the hub: it reads the record and goes on to
 * ShowNoFlashUI, to PlayCurFlash or to the overlay, whose signals later lead to PlayCurFlash or to
 * the fallback movie. The ids are not cached here but read afresh through GetFlashInfo, so a new
 * choice must be stored before it is loaded. The role in m_info decides who sees the set buttons.
 * The set-up steps in the constructor depend on each other's widgets and must keep their order.
 */
#include "cflashwinvideowidget.h"

#include "cflashfwonlaodui.h"
#include "cflashwinvideosetdlg.h"
#include "cmyfalshwidget.h"
#include "cmylabeltype.h"
#include "ipromptrunner.h"
#include "mainwindow.h"

#include "core/cflashwinvideobll.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Role values as GetUserRole() returns them. ShowNoFlashUI and PlayCurFlash treat any value other
// than 2 as privileged, while RefreshCurFlash acts on 0 and 2 alone.
constexpr int kRoleHost = 0;
constexpr int kRoleMember = 2;
// The fallback after a failed download.
constexpr int kFallbackFlash = 3;
constexpr int kFallbackLottery = 100;
// Preselected in the choice dialog when the record's lottery is 0; it is not stored unless the
// user accepts the dialog.
constexpr int kDefaultLottery = 100;

} // namespace

CFlashWinVideoWidget::CFlashWinVideoWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts,
                                           ZqBrimle::MainWindow *mainWindow, QWidget *parent,
                                           const QList<CModuleRouter *> &routers)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow)
{
    // The overlay and the label must exist before SetupForm, which gives the label its parent, and
    // before InitBaseUI, which places both.
    m_overlay = new CFlashFwonLaodUI(this);
    m_labCallHost = new CMyLabelType(CMyLabelType::kContactLink);
    m_labCallHost->setObjectName(QStringLiteral("labCallHost"));
    SetupForm();
    InitAllVariable(routers);
    if (!m_flash)
        return;
    InitBaseUI();
    if (m_pBllChild) {
        const FlashInfo record = m_pBllChild->GetFlashInfo();
        // Passes the recorded ids through SetFlashId before the first load, the same step
        // LoadRoomFlash takes before its own.
        m_pBllChild->SetFlashId(record.MediaId.toInt(), record.LotteryId.toInt());
    }
    InitLoadNativeFlash();
    connect(m_btnSetFlash, &QPushButton::clicked, this, &CFlashWinVideoWidget::ShowFlashSetDlg);
    connect(m_btnLaodFlash, &QPushButton::clicked, this, &CFlashWinVideoWidget::ShowFlashSetDlg);
    connect(m_btnSetBtn, &QPushButton::clicked, this, &CFlashWinVideoWidget::SetFlashSetBtn);
    connect(m_overlay, &CFlashFwonLaodUI::FileDownLoadFinished, this,
            &CFlashWinVideoWidget::LoadCurDownLoadFlash);
    connect(m_overlay, &CFlashFwonLaodUI::FileDownErrod, this, &CFlashWinVideoWidget::LoadOldFlash);
    connect(m_labCallHost, &CMyLabelType::ConnectHostLabClick, this, &CFlashWinVideoWidget::ConnectHostLab);
}

CFlashWinVideoWidget::~CFlashWinVideoWidget()
{
    if (m_pBllChild) {
        // The module leaves the handle before the panel it calls goes.
        m_pBllChild->DetachView();
        // Deleted by hand in the destructor body, while the panel's members still exist. This also
        // clears the QPointer that ShowFlashSetDlg may hold further up the stack.
        delete m_pBllChild;
        m_pBllChild = nullptr;
    }
}

void CFlashWinVideoWidget::SetupForm()
{
    setObjectName(QStringLiteral("CFlashWinVideoWidget"));
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_wid = new QWidget(this);
    m_wid->setObjectName(QStringLiteral("Wid"));
    auto *widLayout = new QVBoxLayout(m_wid);
    widLayout->setObjectName(QStringLiteral("vWidLay"));
    widLayout->setSpacing(0);
    widLayout->setContentsMargins(15, 8, 15, 0);
    m_flashWid = new QWidget(m_wid);
    m_flashWid->setObjectName(QStringLiteral("FlashWid"));
    // Lets a plain QWidget paint the border-image that SetEmptyPicture puts in its style sheet.
    m_flashWid->setAttribute(Qt::WA_StyledBackground);
    widLayout->addWidget(m_flashWid);
    layout->addWidget(m_wid);
    m_btnLaodFlash = new QPushButton(m_flashWid);
    m_btnLaodFlash->setObjectName(QStringLiteral("btnLaodFlash"));
    m_btnLaodFlash->setFixedSize(94, 27);
    m_btnLaodFlash->setFlat(false);
    m_btnLaodFlash->setCursor(Qt::PointingHandCursor);
    m_labCallHost->setParent(m_flashWid);
}

void CFlashWinVideoWidget::InitAllVariable(const QList<CModuleRouter *> &routers)
{
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{TarnelMsgHandle::Instance()} : routers;
    m_pBllChild = new CFlashWinVideoBll(m_info, this, links);
    if (!m_pBllChild)
        qWarning().noquote() << "ZqBrimmleBll Init Fail";
    m_flash = new CMyFalshWidget(this);
    if (!m_flash) {
        qWarning().noquote() << "FlashWid Init Fail";
        return;
    }
    m_btnSetFlash = new QPushButton(this);
    m_btnSetFlash->setObjectName(QStringLiteral("pBtnSetFlash"));
    m_btnSetBtn = new QPushButton(this);
    m_btnSetBtn->setObjectName(QStringLiteral("pBtnSetBtn"));
}

// Dereferences widgets made by SetupForm and InitAllVariable, so it must run after both. It ends
// with the movie, the overlay, the host link and the set buttons hidden; InitLoadNativeFlash then
// decides what appears.
void CFlashWinVideoWidget::InitBaseUI()
{
    setAutoFillBackground(false);
    setFixedSize(kWidth, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/FlashWinVideoWidget.qss"));
    m_flash->move(16, 7);
    m_btnSetFlash->setFixedSize(42, 28);
    m_btnSetFlash->setIcon(QIcon(QStringLiteral(":/image/FlashWinVideoWidgetImage/set.png")));
    m_btnSetFlash->setIconSize(QSize(42, 28));
    m_btnSetFlash->move(537, 350);
    m_btnSetFlash->setCursor(Qt::PointingHandCursor);
    m_btnSetBtn->setFixedSize(12, 28);
    SetArrowPicture(kUnfoldedPicture);
    m_btnSetBtn->setIconSize(QSize(12, 28));
    m_btnSetBtn->move(567, 350);
    m_btnSetBtn->setCursor(Qt::PointingHandCursor);
    m_btnLaodFlash->setIcon(QIcon(QStringLiteral(":/image/FlashWinVideoWidgetImage/add.png")));
    m_btnLaodFlash->setIconSize(QSize(94, 27));
    m_btnLaodFlash->move(232, 262);
    m_labCallHost->setText(QStringLiteral("联系群主"));
    m_labCallHost->setStyleSheet(QStringLiteral("color:#1d92eb;"));
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(13);
    m_labCallHost->setFont(font);
    m_labCallHost->SetUnderline(true);
    m_labCallHost->adjustSize();
    m_labCallHost->move(198, 262);
    m_labCallHost->setCursor(Qt::PointingHandCursor);
    m_labCallHost->hide();
    m_overlay->move(16, 7);
    m_flash->hide();
    SetSetButtonsVisible(false);
    m_overlay->hide();
}

void CFlashWinVideoWidget::SetEmptyPicture(const char *path)
{
    m_emptyPicture = QString::fromLatin1(path);
    // The selector matches the object name given in SetupForm, so the picture stays on this widget
    // and is not inherited by the button and label inside it. Renaming the object would lose the
    // picture.
    m_flashWid->setStyleSheet(QStringLiteral("#FlashWid{border-image:url(%1);}").arg(m_emptyPicture));
}

void CFlashWinVideoWidget::SetArrowPicture(const char *path)
{
    m_arrowPicture = QString::fromLatin1(path);
    m_btnSetBtn->setIcon(QIcon(m_arrowPicture));
}

// Shows or hides both buttons together and brings them to the front when shown. By InitBaseUI's
// numbers the set button spans x 537 to 579 and the arrow 567 to 579, so the arrow is raised last
// to lie on top of the shared 12 pixels.
void CFlashWinVideoWidget::SetSetButtonsVisible(bool visible)
{
    m_btnSetFlash->setVisible(visible);
    m_btnSetBtn->setVisible(visible);
    if (visible) {
        m_btnSetFlash->raise();
        m_btnSetBtn->raise();
    }
}

void CFlashWinVideoWidget::LoadRoomFlash(int lottery, int flash)
{
    if (!m_pBllChild)
        return;
    // SetFlashId takes the flash first, while this method takes the lottery first. Both are int,
    // so the compiler would not notice a swap.
    m_pBllChild->SetFlashId(flash, lottery);
    InitLoadNativeFlash();
}

void CFlashWinVideoWidget::InitLoadNativeFlash()
{
    if (!m_pBllChild || !m_flash)
        return;
    const FlashInfo record = m_pBllChild->GetFlashInfo();
    const int lottery = record.LotteryId.toInt();
    const int flash = record.MediaId.toInt();
    // toInt() also gives 0 for an empty or non-numeric string, so such a record counts as no
    // choice. The flash id plays no part in this test.
    if (lottery == 0) {
        // No Flash: a package still downloading for an earlier choice is no longer awaited.
        m_overlay->StopWaiting();
        m_overlay->hide();
        ShowNoFlashUI();
        return;
    }
    // A complete package plays at once; PlayCurFlash also hides an overlay left from an earlier
    // choice.
    if (m_overlay->CheckFlash(flash)) {
        PlayCurFlash();
        return;
    }
    // Clears away the previous movie or empty state, so that neither stays visible around the
    // overlay while files arrive.
    SetSetButtonsVisible(false);
    m_flash->hide();
    m_labCallHost->hide();
    m_flashWid->hide();
    m_overlay->show();
    m_overlay->raise();
    // On success the method returns with the overlay still up. FileDownLoadFinished later starts
    // the movie, and FileDownErrod leads to LoadOldFlash.
    if (!m_overlay->StartDownLoad(flash)) {
        qWarning().noquote() << "Flash down load is fail";
        // Nothing is fetched: the overlay goes, so the empty state shows.
        m_overlay->hide();
        ShowNoFlashUI();
    }
}

void CFlashWinVideoWidget::PlayCurFlash()
{
    if (!m_pBllChild || !m_btnSetFlash || !m_btnSetBtn)
        return;
    const FlashInfo record = m_pBllChild->GetFlashInfo();
    // What plays now is no longer waited for.
    m_overlay->StopWaiting();
    m_overlay->hide();
    m_btnLaodFlash->hide();
    m_flashWid->hide();
    m_labCallHost->hide();
    // For a member the buttons are left as they are, hidden since InitBaseUI, ShowNoFlashUI or the
    // download branch.
    if (m_info.GetUserRole() != kRoleMember)
        SetSetButtonsVisible(true);
    const QString command = FlashStartCommand::Build(record);
    if (m_flash) {
        m_flash->LoadFlash(record.ResPrefix, record.Name, command);
        m_flash->show();
        // The set buttons lie over the movie.
        m_btnSetFlash->raise();
        m_btnSetBtn->raise();
    }
    qInfo().noquote() << "Flash started: lottery" << record.LotteryId << "Flash" << record.MediaId;
}

void CFlashWinVideoWidget::RefreshCurFlash()
{
    if (!m_pBllChild)
        return;
    // With a complete package the movie is neither started nor reloaded; just the buttons follow
    // the role. A role other than 0 or 2 keeps them unchanged. Without the package the panel falls
    // back to the empty state, and no download begins here.
    if (m_overlay->CheckFlash(m_pBllChild->GetFlashInfo().MediaId.toInt())) {
        const int role = m_info.GetUserRole();
        if (role == kRoleHost)
            SetSetButtonsVisible(true);
        else if (role == kRoleMember)
            SetSetButtonsVisible(false);
        return;
    }
    ShowNoFlashUI();
}

// The load button and the host link are children of m_flashWid, so they can be seen only while it
// is shown, and PlayCurFlash removes them by hiding it. Exactly one of the two is shown at a time:
// the link for role 2, the button for the others.
void CFlashWinVideoWidget::ShowNoFlashUI()
{
    if (!m_flash || !m_btnSetFlash || !m_btnSetBtn)
        return;
    SetSetButtonsVisible(false);
    m_flash->hide();
    if (m_info.GetUserRole() == kRoleMember) {
        SetEmptyPicture(kMemberLoadPicture);
        m_flashWid->show();
        m_labCallHost->show();
        m_btnLaodFlash->hide();
    } else {
        SetEmptyPicture(kLoadPicture);
        m_btnLaodFlash->show();
        m_flashWid->show();
        m_labCallHost->hide();
    }
}

void CFlashWinVideoWidget::SetFlashLogEnabled(bool enabled)
{
    if (!m_pBllChild)
        return;
    // Changes one flag in a copy and stores it back with the same ids. The player is not touched,
    // so a running movie goes on as it was started.
    FlashInfo record = m_pBllChild->GetFlashInfo();
    record.LogEnabled = enabled;
    m_pBllChild->SetFlashInfo(record);
    m_pBllChild->SetFlashId(record.MediaId.toInt(), record.LotteryId.toInt());
}

void CFlashWinVideoWidget::ShowFlashSetDlg()
{
    if (!m_pBllChild)
        return;
    FlashInfo record = m_pBllChild->GetFlashInfo();
    const int lottery = record.LotteryId.toInt() == 0 ? kDefaultLottery : record.LotteryId.toInt();
    // The dialog runs its own event loop, in which this panel can be destroyed and its module with
    // it. The guard then turns null, and after RunDialog the code uses locals alone, no member.
    QPointer<CFlashWinVideoBll> bll(m_pBllChild);
    CFlashWinVideoSetDlg dialog(m_info, m_mainWindow);
    dialog.InitFlash(lottery, record.MediaId.toInt());
    const int result = m_prompts.RunDialog(dialog);
    if (result != QDialog::Accepted || !bll)
        return;
    int selLottery = 0;
    int selFlash = 0;
    dialog.GetSelFlash(selLottery, selFlash);
    // Overwrites the two ids in the record read before the dialog opened; its other fields, such
    // as LogEnabled, go back as they were.
    record.LotteryId = QString::number(selLottery);
    record.MediaId = QString::number(selFlash);
    bll->SetFlashInfo(record);
}

void CFlashWinVideoWidget::SetFlashSetBtn()
{
    // isHidden() reports the button's own state, even when a parent is not visible, so folding
    // also works while the panel itself is not on screen. The arrow stays in place to unfold it
    // again.
    if (!m_btnSetFlash->isHidden()) {
        m_btnSetFlash->hide();
        m_folded = true;
        SetArrowPicture(kFoldedPicture);
    } else {
        m_btnSetFlash->show();
        m_btnSetFlash->raise();
        m_folded = false;
        SetArrowPicture(kUnfoldedPicture);
    }
}

void CFlashWinVideoWidget::LoadCurDownLoadFlash()
{
    PlayCurFlash();
}

void CFlashWinVideoWidget::CurDownLoadFlashError()
{
    ShowNoFlashUI();
}

// Runs when a download fails: records flash 3 of lottery 100 in place of the failed choice and
// starts it without checking its package, so the download path is not entered a second time.
void CFlashWinVideoWidget::LoadOldFlash()
{
    if (!m_pBllChild) {
        qWarning().noquote() << "m_pBllChild is nullprt";
        return;
    }
    m_pBllChild->SetFlashId(kFallbackFlash, kFallbackLottery);
    PlayCurFlash();
}

void CFlashWinVideoWidget::ConnectHostLab()
{
    // Without a main window a click on the link does nothing.
    if (m_mainWindow)
        m_mainWindow->ConnectRoomHost();
}

// Calls QWidget's handler directly, past CBaseWidget. QWidget's default ignores the event, so the
// press travels on to the parent widget; the release handler works the same way.
void CFlashWinVideoWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CFlashWinVideoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CFlashWinVideoWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the panel stop here: they do not drag the window.
    event->accept();
}

// With no pen and a transparent brush this leaves no visible mark; the override also keeps a base
// class's painting from running.
void CFlashWinVideoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::transparent);
    painter.drawRect(rect());
}
