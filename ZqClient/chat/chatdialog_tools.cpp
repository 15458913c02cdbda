// The chat window's tools: the shake, blocking and unblocking the peer,
// adding a temporary contact, the history toggle, the chat-settings,
// file and send-key menus, and the advertisement views.

#include "chatdialog.h"

#include "chatshistory.h"
#include "cshieldusers.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/webviewsafety.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWebView>

namespace {

constexpr int kHeadBytes = 28;
constexpr int kStatusOffline = 2;
constexpr unsigned kShakeSound = 3;
constexpr int kShakeBodyBytes = 48;
constexpr int kShakeTime = 24;
constexpr int kShakeKind = 44;
constexpr int kShakeRounds = 5;
constexpr int kShakeRest = 500;
const char *const kOwnColour = "#61b501";
const char *const kPeerColour = "#0dafef";
const char *const kTimeColour = "#c5c5c5";
const char *const kCheckIcon = ":/images/mainimage/xz.png";

// One round of the shake: the offset from the window's place, then the pause.
struct ShakeMove
{
    int dx;
    int dy;
    int waitMs;
};
const ShakeMove kShakeRound[] = {{5, 0, 35}, {0, -5, 40}, {-5, 0, 35}, {-5, 0, 40}, {0, 5, 35}};
constexpr int kShakeSteps = kShakeRounds * int(sizeof kShakeRound / sizeof kShakeRound[0]);

} // namespace

// ---- Code-6 messages ------------------------------------------------------------------------------

void ChatDialog::HandleFileOfferBuffer(unsigned id, const QByteArray &buffer)
{
    const QByteArray body = buffer.mid(kHeadBytes);
    switch (id) {
    case 21:
        HandleFileMsgNotice(body);
        break;
    case 28:
        HandleFileRequestMsg(body);
        break;
    case 29:
        HanleFileSendMsg(body);
        break;
    case 48:
        HandleShakeBuffer(body);
        break;
    default:
        qWarning() << "ChatDialog: file message" << id << "dropped";
    }
}

// ---- Shake ----------------------------------------------------------------------------------------

void ChatDialog::onbtnShakeClicked()
{
    if (m_shaking)
        return;
    if (OwnStatus() == kStatusOffline) {
        ShowPrompt(QStringLiteral("您处于离线状态不能发送抖动！"), 1000);
        m_input->FocusInput();
        return;
    }
    if (m_peer.GetStatus() == kStatusOffline) {
        ShowPrompt(QStringLiteral("对方处于离线状态不能发送抖动！"), 1000);
        m_input->FocusInput();
        return;
    }
    const QString time = GetServerTimeText();
    CBuildMessage::BuildShakeMessage(48, 1, PeerId(), time);
    ShakeWindow();
    m_view->AppendChatHtml(MakeTitleHtml(OwnNick(), time, QLatin1String(kOwnColour),
                                         QLatin1String(kTimeColour), QString(), 11, 10),
                           true);
    m_view->AppendChatHtml(MakeTitleHtml(QStringLiteral("您给 %1 发了个抖动！").arg(m_title), QString(),
                                         QLatin1String(kOwnColour), QLatin1String(kTimeColour), QString(), 9,
                                         10),
                           false);
    const QString row =
        QStringLiteral(
            "<body style=\"font-family:'%1'; font-size:9pt; font-weight:400; font-style:normal;\">")
            .arg(QStringLiteral("微软雅黑")) +
        QStringLiteral("<p><span style=\"color:#0dafef;\">") +
        QStringLiteral("您给%1发了个抖动！</span></p></body>").arg(m_title.toHtmlEscaped());
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->InsertChatHistory(OwnId(), PeerId(), time, row, QStringLiteral("ChatHistory"), 0, 0, 0);
}

void ChatDialog::HandleShakeBuffer(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kShakeBodyBytes)) {
        qWarning() << "ChatDialog: shake body of" << body.size() << "bytes dropped";
        return;
    }
    const QString time = reader.Utf8Field(kShakeTime, 20);
    if (reader.U32(kShakeKind) == 0)
        ShakeWindow();
    PlaySystemSound(kShakeSound);
    FlashTaskbarWindow(isActiveWindow());
    m_view->AppendChatHtml(MakeTitleHtml(m_title, time, QLatin1String(kOwnColour), QLatin1String(kTimeColour),
                                         QString(), 11, 10),
                           true);
    m_view->AppendChatHtml(MakeTitleHtml(QStringLiteral("%1 给您发了个抖动！").arg(m_title), QString(),
                                         QLatin1String(kPeerColour), QLatin1String(kTimeColour), QString(), 9,
                                         10),
                           false);
}

QPoint ChatDialog::getPos(QWidget *widget)
{
    if (!widget)
        return QPoint(-1, -1);
    QPoint pos;
    for (QWidget *w = widget; w; w = w->parentWidget())
        pos += w->pos();
    return pos;
}

void ChatDialog::ShakeWindow()
{
    if (m_shaking)
        return;
    m_shaking = true;
    // Each move waits on a timer: the window keeps painting and polling meanwhile.
    ShakeStep(0, getPos(this));
}

void ChatDialog::ShakeStep(int step, QPoint origin)
{
    if (step >= kShakeSteps) {
        ShakeMoveTo(origin);
        QTimer::singleShot(int(kShakeRest * m_shakeScale), this, &ChatDialog::ReShakeFlag);
        return;
    }
    const ShakeMove &shake = kShakeRound[step % int(sizeof kShakeRound / sizeof kShakeRound[0])];
    ShakeMoveTo(origin + QPoint(shake.dx, shake.dy));
    QTimer::singleShot(int(shake.waitMs * m_shakeScale), this,
                       [this, step, origin] { ShakeStep(step + 1, origin); });
}

void ChatDialog::ShakeMoveTo(const QPoint &pos)
{
    move(pos);
}

void ChatDialog::ReShakeFlag()
{
    m_shaking = false;
}

// ---- Blocking -------------------------------------------------------------------------------------

void ChatDialog::SetShieldState(bool blocked)
{
    m_blocked = blocked;
    for (const char *name : {"btnSendMessage", "btnMsgDownLine", "btnShieldMsg"})
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setEnabled(!blocked);
    m_btnShield->setStyleSheet(QStringLiteral(
        "QPushButton#btnShieldMsg{border-image:url(:/images/chatimages/shield.png);}"
        "QPushButton#btnShieldMsg:hover{border-image:url(:/images/chatimages/shieldh.png);}"
        "QPushButton#btnShieldMsg:pressed{border-image:url(:/images/chatimages/shieldp.png);}"));
}

bool ChatDialog::AskUnblockQuestion()
{
    NewNoticeDlg question(this);
    question.SetDlgType(5);
    question.SetTitle(QStringLiteral("提示"));
    question.SetIconType(0);
    question.SetContent(
        QStringLiteral("该联系人已经在您的屏蔽名单中，需要取消对该联系人的屏蔽才能对话，是否立即取消屏蔽？"));
    connect(&question, &NewNoticeDlg::OpenShiledUserUI, this, &ChatDialog::OpenManShiledPeopleLst);
    return question.exec() == 1;
}

void ChatDialog::AskUnblockPeer(bool blocked)
{
    m_blocked = blocked;
    if (!blocked || !AskUnblockQuestion())
        return;
    CBuildMessage::BuildScreenFriend(OwnId(), PeerId(), 1);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->DeleteShieldPerson(PeerId());
    if (g_LoginUserConfig)
        g_LoginUserConfig->RaiseFriendListVer();
}

bool ChatDialog::AskBlockPeer()
{
    NewNoticeDlg question(this);
    question.SetDlgType(4);
    connect(&question, &NewNoticeDlg::OpenShiledUserUI, this, &ChatDialog::OpenManShiledPeopleLst);
    connect(&question, &NewNoticeDlg::IsRecvTmpChatMsg, this, &ChatDialog::IsRecvedTmpChatMsg);
    question.SetTitle(QStringLiteral("系统提示"));
    question.SetIconType(0);
    // The notice shows its content as text: the name is given as it is.
    question.SetContent(QStringLiteral("您是否确定将联系人”%1“加入屏蔽名单？").arg(m_title));
    return question.exec() == 1;
}

void ChatDialog::onBtnShieldCurUser()
{
    if (!AskBlockPeer())
        return;
    CBuildMessage::BuildScreenFriend(OwnId(), PeerId(), 0);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->SaveShieldPerson(m_title, PeerId(), m_title, m_peer.GetHeadPic().toInt(), m_peer.GetUserNum());
    if (g_LoginUserConfig)
        g_LoginUserConfig->RaiseFriendListVer();
    // The window now stands as one opened for a blocked peer stands.
    SetShieldState(true);
}

void ChatDialog::RunShieldUsers()
{
    CShieldUsers dialog(nullptr);
    dialog.setModal(true);
    dialog.exec();
}

void ChatDialog::OpenManShiledPeopleLst()
{
    CBuildMessage::BuildGetShieldUsers(OwnId());
    RunShieldUsers();
}

void ChatDialog::IsRecvedTmpChatMsg(bool received)
{
    Q_UNUSED(received)
}

// ---- Friends and information ------------------------------------------------------------------------

void ChatDialog::onBtnAddCurUserFriend()
{
    if (!m_mainWindow || m_mainWindow->IsFriendListFull())
        return;
    m_mainWindow->ShowSearchDlg(true, PeerId(), 1, 0, QString());
}

void ChatDialog::ShowFriendRequestNotice()
{
    m_view->AppendChatHtml(MakeTitleHtml(QStringLiteral(" \n您的好友请求已经发送成功，请等候好友验证！"),
                                         QString(), QStringLiteral("#000000"), QLatin1String(kTimeColour),
                                         QString(), 10, 10),
                           true);
}

void ChatDialog::onbtnChatHistoryClicked()
{
    if (!m_history)
        Transfers();
    if (!m_history)
        return;
    if (m_history->ToggleHistoryPage()) {
        m_rightColumn->hide();
        m_body->setContentsMargins(0, 0, 0, 0);
        m_history->LoadHistoryDates(PeerId(), QStringLiteral("ChatHistory"));
        m_history->SetHistoryTarget(QStringLiteral("ChatHistory"), PeerId(), TitleText(), QString());
    } else {
        m_body->setContentsMargins(1, 0, 0, 0);
        m_rightColumn->show();
    }
    m_history->AdjustOwnerWidth(this, m_maximized);
}

// ---- Menus --------------------------------------------------------------------------------------------

void ChatDialog::RunMenu(const QList<QAction *> &actions, const QPoint &globalPos)
{
    MyMenu menu(this);
    menu.addActions(actions);
    menu.exec(globalPos);
}

void ChatDialog::btnChatSettingMenu()
{
    auto *button = findChild<QPushButton *>(QStringLiteral("btnChatSetMenu"));
    RunMenu({m_actTop, m_actMoreSetting}, button->mapToGlobal(QPoint(3, 27)));
}

void ChatDialog::setDlgShowTopLever()
{
    const bool visible = isVisible();
    if (m_keptOnTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        m_keptOnTop = false;
        m_actTop->setText(QStringLiteral("保持窗口最前端"));
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_keptOnTop = true;
        m_actTop->setText(QStringLiteral("取消窗口最前端"));
    }
    // Changing a window flag hides the window.
    if (visible)
        show();
    if (g_LoginUserConfig) {
        g_LoginUserConfig->SetIsWindowFront(m_keptOnTop);
        g_LoginUserConfig->WriteKey(QStringLiteral("IsWindowFront"), m_keptOnTop);
    }
}

void ChatDialog::moreSetting()
{
    if (OwnStatus() == kStatusOffline) {
        ShowSystemNotice(QStringLiteral("请上线后再进行更多设置！"));
        return;
    }
    if (m_mainWindow)
        m_mainWindow->ShowSysSettingDlg();
}

void ChatDialog::onbtnFileTransClicked()
{
    auto *button = findChild<QPushButton *>(QStringLiteral("btnTranFile"));
    RunMenu({m_actSendFile, m_actSendOffFile}, button->mapToGlobal(QPoint(2, button->height() + 5)));
}

void ChatDialog::UpdateSendKeyIcons()
{
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    m_actSendEnter->setIcon(pattern == 0 ? QIcon(QLatin1String(kCheckIcon)) : QIcon());
    m_actSendCtrlEnter->setIcon(pattern == 1 ? QIcon(QLatin1String(kCheckIcon)) : QIcon());
}

void ChatDialog::SendMsgBtnMenu()
{
    UpdateSendKeyIcons();
    auto *button = findChild<QPushButton *>(QStringLiteral("btnMsgDownLine"));
    RunMenu({m_actSendEnter, m_actSendCtrlEnter}, button->mapToGlobal(QPoint(0, 27)));
}

namespace {

void ChooseSendKey(int pattern, MainWindow *mainWindow)
{
    if (!g_LoginUserConfig || g_LoginUserConfig->GetSendMsgPattern() == pattern)
        return;
    g_LoginUserConfig->SetSendMsgPattern(pattern);
    g_LoginUserConfig->WriteKey(QStringLiteral("iSendMsgPattern"), pattern);
    if (mainWindow)
        mainWindow->SyncSendMsgPattern(pattern);
}

} // namespace

void ChatDialog::actSendMsgEnter()
{
    ChooseSendKey(0, m_mainWindow.data());
    UpdateSendKeyIcons();
}

void ChatDialog::actSendMsgCtrEnter()
{
    ChooseSendKey(1, m_mainWindow.data());
    UpdateSendKeyIcons();
}

// ---- Advertisements -------------------------------------------------------------------------------------

void ChatDialog::InitAdvertiseViews()
{
    auto *top = new QWebView(m_rightColumn);
    top->setObjectName(QStringLiteral("topAdvertise"));
    top->setFixedSize(200, 50);
    top->setStyleSheet(QStringLiteral("#topAdvertise{background-color:transparent;}"));
    auto *bottom = new QWebView(m_rightColumn);
    bottom->setObjectName(QStringLiteral("bottomAdvertise"));
    bottom->setFixedSize(224, 40);
    bottom->setStyleSheet(QStringLiteral("#bottomAdvertise{background-color:transparent;}"));
    WebViewSafety::Restrict(top);
    WebViewSafety::Restrict(bottom);
    top->lower();
    bottom->lower();
    m_topAdvertise = top;
    m_bottomAdvertise = bottom;
    QList<QStringList> rows3, rows1, rows2;
    if (DBSqliteLogin *db = GetDBSqliteLogin()) {
        db->SelectAdvertise(3, rows3);
        db->SelectAdvertise(1, rows1);
        db->SelectAdvertise(2, rows2);
    }
    // Without rows nothing would load: the window keeps no URLs at all then.
    if (!rows3.isEmpty() || !rows1.isEmpty() || !rows2.isEmpty())
        updateAdvertiseUrl(getAdvertiseUrl(rows3, QStringLiteral("&width=249&hight=54")),
                           getAdvertiseUrl(rows1, QStringLiteral("&width=224&hight=40")),
                           getAdvertiseUrl(rows2));
    top->hide();
    bottom->hide();
}

QUrl ChatDialog::getAdvertiseUrl(const QList<QStringList> &rows, const QString &suffix)
{
    if (rows.isEmpty() || rows.first().isEmpty())
        return QUrl();
    QString text = rows.first().first();
    if (!suffix.isEmpty())
        text += suffix;
    return QUrl(text);
}

void ChatDialog::updateAdvertiseUrl(QUrl first, QUrl second, QUrl third)
{
    m_advertiseUrls = {first, second, third};
    if (second.isEmpty() || !m_bottomAdvertise)
        return;
    const QString scheme = second.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "ChatDialog: an advertisement that is no web address is not loaded";
        return;
    }
    m_bottomAdvertise->load(second);
}

void ChatDialog::onbtnVipRuleWbClicked() {}
