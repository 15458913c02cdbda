/*
 * Hosts the room's main window inside a fixed-size outer window and serves as the view that the
 * room logic reports to. Construction creates the logic, opens the room database when there is a
 * user folder, and then builds the main window. Results of the logic are mostly forwarded to
 * m_mainWindow and dropped with a debug line while that is null. The main window's close signal
 * and the system's close event both end in CloseBrimmle, which does its work once.
 */
#include "czqbrimle.h"

#include "cheadpiclabel.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/chandledbchat.h"
#include "core/czqbrimlebll.h"
#include "core/zqroombaseinfo.h"

#include "idesktopplatform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CZqBrimle::CZqBrimle(const QStringList &arguments, ZqRoomBaseInfo &info, IPromptRunner &prompts,
                     const BrimleBllLinks &links, const BrimleBllTimings &timings, QWidget *parent)
    : CBaseDlg(parent), m_info(info), m_prompts(prompts)
{
    setObjectName(QStringLiteral("CZqBrimle"));
    // Has to come before the layout and the titles: it creates m_mainWindow and fills the room
    // record that the icon and the name are read from.
    InitAllVariable(arguments, links, timings);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mainWindow);
    setFixedSize(kWidth, kHeight);
    SetRoomIcon(m_info.GetRoomHeadPic());
    setWindowTitle(m_info.GetRoomName());
    setWindowIconText(m_info.GetRoomName());

    // The main window only signals; what closing and minimizing do is decided in this window.
    connect(m_mainWindow, &ZqBrimle::MainWindow::CloseClient, this, &CZqBrimle::CloseBrimmle);
    connect(m_mainWindow, &ZqBrimle::MainWindow::MinClient, this, &CZqBrimle::MinBrimmle);
}

CZqBrimle::~CZqBrimle()
{
    // The room logic and its handles (and their link threads) go before the windows.
    m_bll.reset();
    // The main window is a child, so the QWidget base deletes it after this body has run. Without
    // the disconnect a signal sent during its teardown could still reach a slot of this
    // half-destroyed object.
    if (m_mainWindow)
        disconnect(m_mainWindow, nullptr, this, nullptr);
    // Cleared only while it still points here, so a window that registered itself later keeps its
    // entry.
    if (g_UiPointers.pZqBrimle == this)
        g_UiPointers.pZqBrimle = nullptr;
}

void CZqBrimle::InitAllVariable(const QStringList &arguments, const BrimleBllLinks &links,
                                const BrimleBllTimings &timings)
{
    // The logic gets this object as its view while m_mainWindow is still null. That is why the
    // forwarding methods and GetRoomUserInfo check the pointer.
    m_bll = std::make_unique<CZqBrimleBll>(m_info, this, links, timings);
    const bool started = m_bll->SetZqRoomBaseInfo(arguments);
    // Without a user there is no user folder to hold the room database.
    CHandleDBChat *db = GetHandleDBChat();
    const QString userFolder = m_info.GetUserFilesPath();
    // The database is opened only when the arguments were accepted and a user folder is known;
    // otherwise the logic gets no database port.
    if (db && started && !userFolder.isEmpty()) {
        db->SetConnectName(QLatin1String(CHandleDBChat::kConnectName));
        const QString path = CHandleDBChat::DatabasePathFor(userFolder);
        if (path.isEmpty() || !db->DBConnect(path, static_cast<quint32>(m_info.GetRoomId())))
            qWarning() << "the room database is not open";
        m_bll->SetRoomDb(RoomDbPort::Of(db));
    }
    // Set before the main window is built, so the pointer is already valid while its panels are
    // constructed.
    g_UiPointers.pZqBrimle = this;
    m_mainWindow = new ZqBrimle::MainWindow(m_info, m_prompts, this);
    m_mainWindow->RegisterUiPointers();
    m_dragging = false;
    m_lastPos = QPoint();
}

void CZqBrimle::CloseBrimmle()
{
    if (m_closing)
        return;
    // Set before anything else happens, so a second close request, from the main window or from
    // closeEvent, returns at the top and the offline state is sent once.
    m_closing = true;
    if (m_bll)
        m_bll->SendUserStateMsg(CZqBrimleBll::kStateOffline);
    hide();
    // Only asks the event loop to end. The logic and the main window live on until the destructor
    // runs.
    QCoreApplication::quit();
}

void CZqBrimle::MinBrimmle()
{
    showMinimized();
    update();
}

void CZqBrimle::FlashTaskBar()
{
    if (isActiveWindow())
        return;
    DesktopPlatform::Current().FlashWindow(this);
}

void CZqBrimle::UpdateUICurUserRoleResp(const QString &sourceId, int role, const QString &targetId,
                                        const QString &roleName)
{
    Q_UNUSED(roleName)
    if (!m_mainWindow) {
        qDebug() << "pMainWindow is nullprt";
        return;
    }
    // A handover changes two members, so HostTransferred gets both ids; any other role concerns
    // the target alone.
    if (role != kRoleHost)
        m_mainWindow->UpdateUserRoleUI(targetId, role);
    else
        m_mainWindow->HostTransferred(sourceId, targetId);
}

void CZqBrimle::UpdateUICurUserRoleNotify(const QString &sourceId, int role, const QString &targetId,
                                          const QString &roleName)
{
    if (!m_mainWindow) {
        qDebug() << "pMainWindow is nullprt";
        return;
    }
    // Only the member whose own role changed gets a prompt. Everybody else just sees the lists
    // change through the branch below, which runs in both cases.
    if (targetId == m_info.GetUserZqId()) {
        const QString source = m_mainWindow->GetRoomUserInfo(sourceId).DisplayName();
        const QString text = role != kRoleHost ? QStringLiteral("您已被%1设置为%2").arg(source, roleName)
                                               : QStringLiteral("%1已将群%2(%3)转让给您！")
                                                     .arg(source, m_info.GetRoomName())
                                                     .arg(m_info.GetRoomId());
        m_mainWindow->ShowPromptInfo(QStringLiteral("提示"), text);
    }
    if (role != kRoleHost)
        m_mainWindow->UpdateUserRoleUI(targetId, role);
    else
        m_mainWindow->HostTransferred(sourceId, targetId);
}

void CZqBrimle::ShowPrompt(const QString &text, int kind)
{
    // The answer is dropped: the room logic informs here and does not ask.
    m_prompts.ShowPrompt(QStringLiteral("提示"), text, kind);
}

void CZqBrimle::SetRoomIcon(int picture)
{
    setWindowIcon(QIcon(CHeadPicLabel::RoomHeadPicPixmap(picture, kIconSize, kIconSize,
                                                         QColor(QStringLiteral("#ffffff")), kIconBorder)));
    // Logged to show whether a picture was really produced: an icon without sizes gives the
    // invalid QSize(), which prints as -1 x -1.
    const QList<QSize> sizes = windowIcon().availableSizes();
    const QSize size = sizes.isEmpty() ? QSize() : sizes.first();
    qInfo().noquote() << QStringLiteral("room window icon: picture %1, %2 x %3")
                             .arg(picture)
                             .arg(size.width())
                             .arg(size.height());
}

void CZqBrimle::SetRoomTitle(const QString &name)
{
    setWindowTitle(name);
    setWindowIconText(name);
    qInfo() << "room window titled" << windowTitle();
    if (m_mainWindow)
        m_mainWindow->RoomNameChanged();
}

// The main window's part of the room logic's results.
#define ZQ_TO_MAIN(call)                                                                                     \
    do {                                                                                                     \
        if (m_mainWindow)                                                                                    \
            m_mainWindow->call;                                                                              \
        else                                                                                                 \
            qDebug() << "pMainWindow is nullprt";                                                            \
    } while (false)

// This method and those down to the #undef pass their call on through ZQ_TO_MAIN. Its do/while
// wrapper makes the macro and the semicolon one statement.
void CZqBrimle::RefreshMemberPanels()
{
    ZQ_TO_MAIN(RefreshMemberPanels());
}
void CZqBrimle::RoomInfoChanged()
{
    ZQ_TO_MAIN(RoomInfoChanged());
}
void CZqBrimle::RoomNameChanged()
{
    ZQ_TO_MAIN(RoomNameChanged());
}
void CZqBrimle::RoomPictureChanged()
{
    ZQ_TO_MAIN(RoomPictureChanged());
}
void CZqBrimle::OnSpeakStateChanged(const QString &targetId, int enableSpeak, int role)
{
    ZQ_TO_MAIN(OnSpeakStateChanged(targetId, enableSpeak, role));
}
void CZqBrimle::PubTalkSaveMsg(const QStringList &talks)
{
    ZQ_TO_MAIN(PubTalkSaveMsg(talks));
}
void CZqBrimle::RefreshRoleButtons()
{
    ZQ_TO_MAIN(RefreshRoleButtons());
}
void CZqBrimle::RemoveCurUserFromUI(const QString &userId)
{
    ZQ_TO_MAIN(RemoveCurUserFromUI(userId));
}
void CZqBrimle::AlterRoomUserCardResp(const QString &userId, const QString &card, const QString &version)
{
    ZQ_TO_MAIN(AlterRoomUserCardResp(userId, card, version));
}
void CZqBrimle::LoadRoomFlash(quint32 lotteryId, quint32 flashId)
{
    // The main window takes signed ids; values up to 2147483647 keep their number in the cast.
    ZQ_TO_MAIN(LoadRoomFlash(int(lotteryId), int(flashId)));
}
void CZqBrimle::HandleBanSpeakNotice(int enableSpeak, const QString &targetId, int role,
                                     const QString &sourceId)
{
    ZQ_TO_MAIN(HandleBanSpeakNotice(enableSpeak, targetId, role, sourceId));
}
void CZqBrimle::OnPubTalkNotify(const QString &talk)
{
    ZQ_TO_MAIN(OnPubTalkNotify(talk));
}
void CZqBrimle::ShowTipsAir(const QString &tips)
{
    ZQ_TO_MAIN(ShowTipsAir(tips));
}
void CZqBrimle::UpdateUserState(const QString &userId, int state)
{
    ZQ_TO_MAIN(UpdateUserState(userId, state));
}
void CZqBrimle::AddRoomUser(const CRoomUserBaseInfo &user)
{
    ZQ_TO_MAIN(AddRoomUser(user));
}
void CZqBrimle::CloseBrimle()
{
    // Not to be confused with CloseBrimmle, spelt with a double m. This one goes to the main
    // window, which emits CloseClient, and that signal is connected to CloseBrimmle.
    ZQ_TO_MAIN(CloseBrimle());
}
#undef ZQ_TO_MAIN

CRoomUserBaseInfo CZqBrimle::GetRoomUserInfo(const QString &userId) const
{
    // Without a main window the caller still gets a record, one made from the id alone.
    return m_mainWindow ? m_mainWindow->GetRoomUserInfo(userId) : CRoomUserBaseInfo::Of(userId);
}

void CZqBrimle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastPos = event->globalPos();
        m_dragging = true;
    }
    CBaseDlg::mousePressEvent(event);
}

void CZqBrimle::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a preceding left press stop here and do not reach CBaseDlg.
    if (!m_dragging)
        return;
    m_lastPos = event->globalPos();
    CBaseDlg::mouseMoveEvent(event);
}

void CZqBrimle::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    CBaseDlg::mouseReleaseEvent(event);
}

void CZqBrimle::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape and click its default button on Enter. A reject hides the
    // window without passing through CloseBrimmle, so the user would not go offline.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // the room window never closes or accepts on these
    default:
        break;
    }
    // The comparison is exact, so Alt together with Shift or Ctrl is not forwarded. Alt+O passes
    // true, every other key with Alt passes false.
    if (event->modifiers() == Qt::AltModifier && m_mainWindow)
        m_mainWindow->ForwardFlashKey(event->key() == Qt::Key_O);
    QDialog::keyPressEvent(event);
}

void CZqBrimle::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();
    const QColor fill(QStringLiteral("#121b24"));
    painter.setPen(fill);
    painter.setBrush(fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRect(rect());
    painter.restore();
}

void CZqBrimle::changeEvent(QEvent *event)
{
    CBaseDlg::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Restored from the taskbar: show the window normal again.
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // Both halves are needed: going from normal to minimized fails the first test, and the state
    // change that showNormal may cause fails it too, so the handler does not trigger itself.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
        showNormal();
        update();
    }
}

void CZqBrimle::closeEvent(QCloseEvent *event)
{
    event->accept();
    // When the close began in CloseBrimmle, its guard turns this call into nothing.
    CloseBrimmle();
}
