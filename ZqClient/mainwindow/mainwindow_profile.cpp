// The top and bottom of the main window: the name and signature with the
// signature's editing, the search strip over the pages with its result
// list, the main menu, and the child windows the main window opens once and
// keeps (search, settings, feedback, hot keys).
#include "mainwindow.h"

#include "lottery/lotterytickettree.h"
#include "profile/userinformationdialog.h"
#include "qtreewidgetown.h"
#include "search/searchdialog.h"
#include "search/showsearchcontent.h"
#include "settings/managehotkey.h"
#include "settings/questionfeedbackdialog.h"
#include "settings/systemsettingdialog.h"
#include "tabpagewidget.h"

#include "WidgetKit/literaltext.h"
#include "WidgetKit/mymenu.h"
#include "core/cbuildmessage.h"
#include "core/loginuserconfig.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <utility>

namespace {

// The server keeps at most 127 bytes of signature and a terminator.
constexpr int kSignatureBytes = 128;

// The search icon marks the idle strip and an empty box, the clear icon marks search mode and a
// shown result list.
const char *const kSearchIconStyle = "border-image: url(:/images/mainimage/yxg.png);";
const char *const kClearIconStyle = "border-image: url(:/images/mainimage/2x.png);";
// The selectors match the object names given in BuildForm. The font name is not ASCII, so the edit
// styles are decoded with fromUtf8 where the others use QLatin1String.
const char *const kSearchEditStyle =
    "#leSearch{font: 10pt \"新宋体\";color:#66bcff; background-color:#ffffff;}";
const char *const kSearchStripStyle =
    "#le_widget{border-top:1px solid #e7e5e3; border-bottom:1px solid #e7e5e3; background-color:#ffffff;}";
const char *const kHintEditStyle =
    "#leSearch{font: 10pt \"新宋体\";color:#66bcff; background-color:#267CBA;}";
const char *const kHintStripStyle = "#le_widget{background-color:#267CBA;}";

// Null while there is no login configuration, so callers have to test the result.
UserBascInfo *OwnUser()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

// The stored signature, empty when the user never set one (the record
// answers the default text for an empty one).
QString StoredSignature()
{
    UserBascInfo *user = OwnUser();
    if (!user)
        return QString();
    // The default text counts as no signature, so it is never offered for editing as if the user
    // had written it.
    const QString signature = user->GetSignature();
    return signature == UserBascInfo::DefaultSignature ? QString() : signature;
}

// What the search window uses of the main window.
class MainWindowSearchOwner : public ISearchMainWindow
{
public:
    explicit MainWindowSearchOwner(MainWindow *window) : m_window(window) {}

    int GetFriendRelation(const QString &account) override { return m_window->GetFriendRelation(account); }
    void UpdateStrangerInfo(const Friend &lookedUp) override { m_window->UpdateStrangerInfo(lookedUp); }
    void UpdateChatPeerInfo(Friend *lookedUp) override { m_window->UpdateChatPeerInfo(lookedUp); }
    bool IsFriendListFull() override { return m_window->IsFriendListFull(); }
    QMap<QString, Friend *> GetFriendListMap() override
    {
        QMap<QString, Friend *> friends;
        m_window->GetFriendListMap(friends);
        return friends;
    }
    QMap<int, _STROOMINFOOFUSER_RESP_> GetRoomInfoMap() override { return m_window->GetRoomInfoMap(); }
    void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow) override
    {
        m_window->OpenUserInfoDlg(user, type, roomId, roomWindow);
    }
    QString ElideTextToWidget(QString text, QWidget *widget, int width) override
    {
        return MainWindow::ElideTextToWidget(text, widget, width);
    }
    void GetFriendGroupList(QMap<int, QString> &out) override { m_window->GetFriendGroupList(out); }
    void RunNewGroupDialog() override
    {
        // Without a friend tree the request is dropped silently.
        if (QTreeWidgetOwn *tree = m_window->FriendTree())
            tree->rightMenuAddGroup();
    }
    bool RemoveFromStrangers(const QString &account) override
    {
        return m_window->RemoveFromStrangers(account);
    }
    void AddFriend(const Friend &buddy) override { m_window->AddFriend(buddy); }
    void NotifyFriendRequestSent(const QString &account) override
    {
        m_window->NotifyFriendRequestSent(account);
    }
    MainWindow *Window() override { return m_window; }

private:
    // Not owned: the window itself holds this adapter in m_searchOwner.
    MainWindow *m_window;
};

} // namespace

// Needs the widgets of BuildForm. It is meant to run once, because a second call would connect the
// slots again and each click would then be handled twice.
void MainWindow::InitProfileArea()
{
    // The hint and a transparent button lie over the search box until search mode.
    auto *over = new QGridLayout(m_leSearch);
    over->setContentsMargins(4, 0, 0, 0);
    m_labEditText = new QLabel(m_searchHint, m_leSearch);
    m_labEditText->setObjectName(QStringLiteral("labEditText"));
    m_labEditText->setStyleSheet(QStringLiteral("color:#b9dcf5;"));
    m_btnLeSearch = new QPushButton(m_leSearch);
    m_btnLeSearch->setObjectName(QStringLiteral("btnLeSearch"));
    m_btnLeSearch->setFlat(true);
    m_btnLeSearch->setStyleSheet(QStringLiteral("background:transparent; border:none;"));
    m_btnLeSearch->setCursor(Qt::IBeamCursor);
    over->addWidget(m_labEditText, 0, 0);
    // Same cell as the hint and created after it, so the button covers the hint and takes the
    // click that opens search mode.
    over->addWidget(m_btnLeSearch, 0, 0);
    m_btnSearch = new QPushButton(m_leWidget);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setFixedSize(16, 16);
    // A click here must not take the focus from the box. Losing it would emit editingFinished,
    // setSignEdit would leave search mode on an empty box, and the click would then open it again
    // instead of closing it.
    m_btnSearch->setFocusPolicy(Qt::NoFocus);
    if (auto *strip = qobject_cast<QHBoxLayout *>(m_leWidget->layout()))
        strip->addWidget(m_btnSearch);

    m_searchContent = new ShowSearchContent(this, this);
    m_searchContent->hide();
    // The box keeps the focus while the list is shown: Return opens the list's current row.
    connect(m_leSearch, &QLineEdit::returnPressed, this, [this]() {
        if (!m_searchContent || m_searchContent->isHidden())
            return;
        // The key event is built by hand and passed on directly, since the list has no focus and
        // would not get the real one.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        m_searchContent->HandleKeyPress(&press);
    });
    // Has to exist before MakeSearchDlg runs, which passes the raw pointer to the search window.
    m_searchOwner = std::make_unique<MainWindowSearchOwner>(this);

    m_btnSignal->setCursor(Qt::PointingHandCursor);
    m_btnSignal->setStyleSheet(QStringLiteral("background:transparent; border:none;"));
    connect(m_btUserIcon, &QPushButton::clicked, this, &MainWindow::HandleUserInfo);
    connect(m_btnSignal, &QPushButton::clicked, this, &MainWindow::btnsdSignatureClicked);
    connect(m_lesdSignature, &QLineEdit::textChanged, this, &MainWindow::ControlSigNatureLength);
    connect(m_btnLeSearch, &QPushButton::clicked, this, &MainWindow::on_btnLeSearch_clicked);
    connect(m_btnSearch, &QPushButton::clicked, this, &MainWindow::btnSearchEditClicked);
    connect(m_leSearch, &QLineEdit::textChanged, this, &MainWindow::showSearchResult);
    connect(m_leSearch, &QLineEdit::editingFinished, this, &MainWindow::setSignEdit);
    connect(m_btnallCheck, &QPushButton::clicked, this, &MainWindow::on_btnallCheck_clicked);

    // Sets the idle look, so the start state and the state after a search come from the same code.
    ExitSearchMode();
}

void MainWindow::CreateHotKeyPage()
{
    // Made at login: its keys come from the user's chat database, open from then on.
    if (m_pManageHotKey)
        return;
    m_pManageHotKey = new ManageHotKey(this, nullptr);
    SetHotKeyPage(m_pManageHotKey); // the hot-key slots show, hide and update this page
    m_pManageHotKey->setWindowModality(Qt::WindowModal);
    m_pManageHotKey->hide();
}

// Deletes at once instead of through deleteLater. The search window was given m_searchOwner, so it
// has to go while that adapter still lives. The pointers are set to null afterwards, which makes a
// second call harmless.
void MainWindow::DestroyProfileWindows()
{
    // Taken first: a window's destruction removes its own entry.
    const QMap<QString, UserInformationDialog *> windows = std::exchange(m_userInfoDlgs, {});
    qDeleteAll(windows);
    delete m_searchDlg;
    m_searchDlg = nullptr;
    delete m_sysSettingDlg;
    m_sysSettingDlg = nullptr;
    delete m_feedbackDlg;
    m_feedbackDlg = nullptr;
    delete m_pManageHotKey;
    m_pManageHotKey = nullptr;
}

// ---- Name and signature ---------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The shown signature is cut to the width of the box, so it is elided anew from the stored
    // text at each resize.
    const QString signature = StoredSignature();
    m_btnSignal->setToolTip(signature.isEmpty() ? UserBascInfo::DefaultSignature
                                                : WidgetKit::LiteralText(signature));
    // While the signature is edited the box keeps the user's text.
    if (!m_btnSignal->isHidden())
        ShowSignature(signature);
    if (UserBascInfo *user = OwnUser())
        SetUserNameLabel(user->GetNickName());
    // The result list is in no layout and has to be moved along with the pages by hand.
    PlaceSearchContent();
    BaseDialog::resizeEvent(event);
}

// The box may hold a shortened text or the default one afterwards, so its content must not be read
// back as the signature unless editing put the full text there.
void MainWindow::ShowSignature(const QString &signature)
{
    m_lesdSignature->setText(signature.isEmpty() ? UserBascInfo::DefaultSignature
                                                 : ElideTextToWidget(signature, m_lesdSignature));
    // Otherwise the cursor stands at the end and a long text would show its tail.
    m_lesdSignature->setCursorPosition(0);
}

void MainWindow::exchangeHeadPic(const QString &headPicPath, const QString &signature, const QString &nick)
{
    UserBascInfo *user = OwnUser();
    if (!user)
        return;
    // An empty nick keeps the old one, whereas an empty signature is stored and clears the old
    // one.
    if (!nick.isEmpty())
        user->SetNickName(nick);
    user->SetSignature(signature);
    // Read back through StoredSignature, so an empty or default signature takes the same path
    // below.
    const QString shown = StoredSignature();
    m_btnSignal->setToolTip(shown.isEmpty() ? UserBascInfo::DefaultSignature : WidgetKit::LiteralText(shown));
    ShowSignature(shown);
    SetUserNameLabel(user->GetNickName());
    m_lbUserName->setToolTip(WidgetKit::LiteralText(user->GetNickName()));
    // With an empty path or a missing file the present picture stays.
    if (!headPicPath.isEmpty() && QFile::exists(headPicPath))
        m_headLabel->setPixmap(QIcon(headPicPath).pixmap(60, 60));
}

void MainWindow::btnsdSignatureClicked()
{
    qInfo() << "btnsdSignatureClicked: Enter";
    // Connected just for the time of the editing; textofsdSignature removes it. The unique flag
    // keeps a repeated start from saving twice.
    connect(m_lesdSignature, &QLineEdit::editingFinished, this, &MainWindow::setLineEdit,
            Qt::UniqueConnection);
    // The box showed an elided text, so the full signature is put in before the user edits it.
    m_lesdSignature->setText(StoredSignature());
    m_lesdSignature->setFocus(Qt::MouseFocusReason);
    m_lesdSignature->setStyleSheet(QStringLiteral("background-color:0;color:#000000;"));
    m_lesdSignature->selectAll();
    // Hiding the button uncovers the box and also tells resizeEvent that editing is under way. The
    // focus has moved to the box already, so hiding does not pass it elsewhere.
    m_btnSignal->hide();
    qInfo() << "btnsdSignatureClicked: Out";
}

// The limit counts UTF-8 bytes, not characters. With characters of 3 bytes each, 42 make 126 and
// pass, while 43 make 129 and lose the last one.
void MainWindow::ControlSigNatureLength(const QString &text)
{
    if (text.toUtf8().size() < kSignatureBytes)
        return;
    // Cut at a character boundary (a pair of surrogates is one character),
    // typed or pasted alike.
    QString cut = text;
    while (!cut.isEmpty() && cut.toUtf8().size() >= kSignatureBytes) {
        cut.chop(1);
        // After half of a pair has been cut off, its leading half would stay behind as a broken
        // character, so that goes too.
        if (!cut.isEmpty() && cut.at(cut.size() - 1).isHighSurrogate())
            cut.chop(1);
    }
    // setText moves the cursor to the end. It is put back where the user typed, or to the end of
    // the shortened text if that comes first.
    const int cursor = qMin(m_lesdSignature->cursorPosition(), cut.size());
    // Emits textChanged and enters this slot once more; the text is below the limit by then, so
    // that call returns at once.
    m_lesdSignature->setText(cut);
    m_lesdSignature->setCursorPosition(cursor);
}

void MainWindow::setLineEdit()
{
    textofsdSignature();
}

void MainWindow::textofsdSignature()
{
    // Must come before clearFocus, which makes the box emit editingFinished and would run this
    // method a second time.
    disconnect(m_lesdSignature, &QLineEdit::editingFinished, this, &MainWindow::setLineEdit);
    m_lesdSignature->clearFocus();
    // Trims the ends and folds inner white space, so "  a   b " becomes "a b". The text can only
    // get shorter, so the byte limit still holds.
    const QString typed = m_lesdSignature->text().simplified();
    const QString stored = StoredSignature();
    ShowSignature(typed);
    m_lesdSignature->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_btnSignal->show();
    // The look has been restored by now; an unchanged signature needs no request.
    if (typed == stored) {
        qInfo() << "own sign is not change";
        return;
    }
    m_btnSignal->setToolTip(typed.isEmpty() ? UserBascInfo::DefaultSignature : WidgetKit::LiteralText(typed));
    const QString own = LoginUserConfig::CurrentAccountId();
    CBuildMessage::BuildSetSignature(own, typed);
    if (UserBascInfo *user = OwnUser())
        user->SetSignature(typed);
    // The own profile window is filed under the own account id, and value() gives null when it is
    // not open.
    if (UserInformationDialog *window = m_userInfoDlgs.value(own))
        window->UpdateSignature(typed);
}

// ---- Search strip -----------------------------------------------------------------------

void MainWindow::btnSearchEditClicked()
{
    on_btnLeSearch_clicked();
}

// Works as a switch for both buttons. In search mode the transparent one is hidden, so only the
// icon can be clicked, and that click leaves the mode.
void MainWindow::on_btnLeSearch_clicked()
{
    if (m_searchMode) {
        ExitSearchMode();
        return;
    }
    m_btnSearch->setStyleSheet(QLatin1String(kClearIconStyle));
    m_searchMode = true;
    m_leSearch->setFocus(Qt::MouseFocusReason);
    m_leSearch->setStyleSheet(QString::fromUtf8(kSearchEditStyle));
    m_leWidget->setStyleSheet(QLatin1String(kSearchStripStyle));
    m_labEditText->hide();
    m_btnLeSearch->hide();
}

void MainWindow::ExitSearchMode()
{
    m_searchMode = false;
    m_btnSearch->setStyleSheet(QLatin1String(kSearchIconStyle));
    // Dropping the focus can run setSignEdit and clearing the text can run showSearchResult, both
    // inside this method. The styles, the hint and the list are therefore set after these two
    // calls.
    m_leSearch->clearFocus();
    m_leSearch->clear();
    m_leSearch->setStyleSheet(QString::fromUtf8(kHintEditStyle));
    m_leWidget->setStyleSheet(QLatin1String(kHintStripStyle));
    m_labEditText->show();
    m_btnLeSearch->show();
    if (m_searchContent) {
        m_searchContent->hide();
        m_searchContent->ClearContent();
    }
    // The next search reads friends, rooms, lotteries and sessions again.
    m_searchListPrepared = false;
}

void MainWindow::PlaceSearchContent()
{
    // The list and the pages are both placed in the main window's coordinates, so the geometry can
    // be copied as it is.
    if (m_searchContent && m_tabPages)
        m_searchContent->setGeometry(m_tabPages->geometry());
}

void MainWindow::showSearchResult(const QString &text)
{
    if (!m_searchContent)
        return;
    // The sources are read once per search and not at each key: typing "ab" sends two signals but
    // fills the maps on the first one only.
    if (!m_searchListPrepared) {
        m_searchContent->UpdateFriendMap();
        m_searchContent->UpdateRoomMap();
        m_searchContent->UpdateLotteryMap();
        m_searchContent->UpdateNearestSessionList();
        m_searchListPrepared = true;
    }
    // An emptied box ends the result list but not search mode, so the user can go on typing.
    if (text.isEmpty() || text == m_searchHint) {
        m_searchContent->hide();
        m_searchContent->ClearContent();
        m_searchListPrepared = false;
        m_btnSearch->setStyleSheet(QLatin1String(kSearchIconStyle));
        return;
    }
    // The list lies over the pages; the box keeps the focus so typing goes on.
    PlaceSearchContent();
    m_searchContent->show();
    m_searchContent->raise();
    m_btnSearch->setStyleSheet(QLatin1String(kClearIconStyle));
    // The page in front decides what is searched. Friends are the fallback for other pages and for
    // a window without pages.
    switch (m_tabPages ? m_tabPages->CurrentPage() : TabPageWidget::PageFriends) {
    case TabPageWidget::PageLottery:
        m_searchContent->SearchLottery(text);
        break;
    case TabPageWidget::PageRooms:
        m_searchContent->SearchRooms(text);
        break;
    case TabPageWidget::PageSessions:
        m_searchContent->SearchNearestSession(text);
        break;
    default:
        m_searchContent->SearchFriends(text);
        break;
    }
}

// Runs on Return and when the box loses the focus. If no results were prepared, search mode ends.
// If text was entered while the hint still lay over the box, the hint goes and the box gets the
// focus back. In search mode with results neither branch applies, and the list stays open.
void MainWindow::setSignEdit()
{
    if (m_labEditText->isVisible() && m_searchListPrepared) {
        m_labEditText->hide();
        m_leSearch->setFocus(Qt::OtherFocusReason);
    } else if (!m_searchListPrepared) {
        ExitSearchMode();
    }
    // Cleared in each case, so the next change of the text reloads the sources.
    m_searchListPrepared = false;
}

QMap<int, LotteryMapEntry> MainWindow::GetLotteryMap() const
{
    return m_lotteryTree ? m_lotteryTree->GetLotteryMap() : QMap<int, LotteryMapEntry>();
}

void MainWindow::ShowLotteryFromSearch(int lotteryId)
{
    // Closes the result list first, as it would otherwise cover the page.
    ExitSearchMode();
    if (m_lotteryTree)
        m_lotteryTree->OpenLeaveOut(lotteryId);
}

// ---- Main menu and bottom bar -------------------------------------------------------------

void MainWindow::on_btnmenu_clicked()
{
    // The menu is built at the first click and then reused. Its connection sits in this block so
    // that it is made once.
    if (!m_shownMainMenu) {
        m_shownMainMenu = new MyMenu(this);
        m_shownMainMenu->setObjectName(QStringLiteral("mainMenu"));
        m_shownMainMenu->addAction(m_actSysSetting);
        m_shownMainMenu->addAction(m_actFeedback);
        m_shownMainMenu->addAction(m_actAbout);
        connect(m_shownMainMenu, &QMenu::aboutToHide, this, &MainWindow::closeMainMenuFalsh);
    }
    // popup() returns at once, so the button is held down here and released by closeMainMenuFalsh
    // when the menu hides.
    m_btnmenu->setDown(true);
    const QRect frame = frameGeometry();
    // Placed relative to the window frame: a left edge of 100 and a bottom of 700 give the point
    // (111, 610).
    m_shownMainMenu->popup(QPoint(frame.left() + 11, frame.bottom() - 90));
}

void MainWindow::closeMainMenuFalsh()
{
    m_btnmenu->setDown(false);
}

void MainWindow::on_btnallCheck_clicked()
{
    const UserBascInfo *user = OwnUser();
    // A missing user record is treated like being offline: the user gets a notice and no window
    // opens.
    if (!user || user->GetStatus() == StateOffline) {
        m_hooks.systemNotice(QStringLiteral("请上线后再进行查询！"));
        return;
    }
    OpenSearchDlg(QString());
}

// ---- Child windows ------------------------------------------------------------------------

SearchDialog *MainWindow::MakeSearchDlg()
{
    // Both the visible opening and the hidden look-up get their window here, so the close signal
    // is connected in either case. The caller stores it in m_searchDlg, through which it is
    // deleted later.
    auto *window = new SearchDialog(LoginUserConfig::CurrentAccountId(), m_searchOwner.get(), nullptr);
    connect(window, &SearchDialog::CloseSearchDlg, this, &MainWindow::CloseSearchDialog);
    return window;
}

void MainWindow::OpenSearchDlg(const QString &keyword)
{
    if (m_searchDlg) {
        m_searchDlg->activateWindow();
        m_searchDlg->setFocus(Qt::OtherFocusReason);
        // Brings a minimised window back to its normal size.
        m_searchDlg->showNormal();
    } else {
        m_searchDlg = MakeSearchDlg();
        // Sent when the window is made here, not each time it is brought to the front.
        m_searchDlg->SendRecommendRequest();
        m_searchDlg->activateWindow();
        m_searchDlg->setFocus(Qt::OtherFocusReason);
    }
    m_searchDlg->show();
    // A keyword of blanks only opens the window; any other is passed on untrimmed.
    if (!keyword.trimmed().isEmpty())
        m_searchDlg->SearchRoomByKeyword(keyword);
}

void MainWindow::ShowSearchDlg(bool byId, const QString &id, int type, unsigned value, const QString &text)
{
    // A window made here stays hidden: it only runs the look-up.
    if (!m_searchDlg)
        m_searchDlg = MakeSearchDlg();
    // With byId set, value and text are ignored.
    if (byId)
        m_searchDlg->QueryFriendToAdd(id, type);
    else
        m_searchDlg->QueryFriendToAdd(id, type, int(value), text);
}

void MainWindow::CloseSearchDialog()
{
    if (!m_searchDlg)
        return;
    // Reached from the window's own close signal: it goes after that.
    SearchDialog *window = m_searchDlg;
    // Set to null before the deferred deletion, so an opening in between builds a new window
    // instead of using the dying one.
    m_searchDlg = nullptr;
    window->deleteLater();
}

void MainWindow::ShowSysSettingDlg()
{
    // Requested at every call, also when the window is already open.
    CBuildMessage::BuildGetSystemsetInfo(LoginUserConfig::CurrentAccountId());
    if (m_sysSettingDlg) {
        m_sysSettingDlg->activateWindow();
        m_sysSettingDlg->setFocus(Qt::OtherFocusReason);
        m_sysSettingDlg->raise();
        m_sysSettingDlg->showNormal();
        return;
    }
    m_sysSettingDlg = new SystemSettingDialog(this, nullptr);
    connect(m_sysSettingDlg, &SystemSettingDialog::CloseSyssettingDlg, this, &MainWindow::CloseSyssettingDlg);
    m_sysSettingDlg->show();
}

void MainWindow::CloseSyssettingDlg()
{
    if (!m_sysSettingDlg)
        return;
    SystemSettingDialog *window = m_sysSettingDlg;
    m_sysSettingDlg = nullptr;
    // The window's own signal leads here, so deleting it directly would destroy the sender while
    // it is still emitting.
    window->deleteLater();
}

void MainWindow::ShowFeedbackDlg()
{
    if (m_feedbackDlg) {
        m_feedbackDlg->show();
        m_feedbackDlg->raise();
        return;
    }
    m_feedbackDlg = new QuestionFeedbackDialog(nullptr);
    connect(m_feedbackDlg, &QuestionFeedbackDialog::CloseDlg, this, &MainWindow::CloseFeedDlg);
    m_feedbackDlg->show();
}

void MainWindow::CloseFeedDlg()
{
    // Covers a second close signal that arrives after the pointer was given up.
    if (!m_feedbackDlg)
        return;
    QuestionFeedbackDialog *window = m_feedbackDlg;
    m_feedbackDlg = nullptr;
    window->deleteLater();
}

void MainWindow::SetHeadPic(int picture, int mode)
{
    const UserBascInfo *user = OwnUser();
    // Only mode 0 with a known user shows the real status. Any other mode, or no user record,
    // gives the offline look.
    ShowHeadPicture(picture, mode == 0 && user ? user->GetStatus() : StateOffline);
}
