#pragma once

#include "WidgetKit/basedialog.h"
#include "core/loginsession.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QSystemTrayIcon>

#include <map>
#include <memory>

class LoginUserConfig;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMovie;
class QPushButton;
class QStackedWidget;
class QTimer;
class SingleLoginLock;
class SQLiteOper;

/** @brief The login window's periods: its session's and the automatic login's delay. */
struct LoginDialogTiming
{
    LoginSessionTiming session;
    /** @brief Delay of the automatic login after the window is built. */
    int autoLoginDelayMs = 500;
};

/**
 * @brief The client's login window: the form, the remembered accounts and
 * what an attempt shows. The protocol itself (authentication, the
 * single-login lock, what a login stores and the first requests) is the
 * core's LoginSession; the operations of the window that belong to it are
 * thin calls into the session.
 *
 * The dialog loop returns 1 only after a complete login. Everything runs on
 * the GUI thread.
 */
class LoginDialog : public BaseDialog
{
    Q_OBJECT

public:
    using Timing = LoginDialogTiming;

    /** @brief Longest password, in characters. */
    static constexpr int kMaxPasswordLength = 33;
    /** @brief An account text of this many UTF-8 bytes or more is refused. */
    static constexpr int kMaxAccountBytes = 128;
    /** @brief Item data role holding a row's account id. */
    static constexpr int kAccountRole = Qt::UserRole + 1;

    static constexpr const char *kAccountHint = "账号";
    static constexpr const char *kPasswordHint = "密码";
    static constexpr const char *kEmptyAccountText = "提示：账号不能为空！";
    static constexpr const char *kEmptyPasswordText = "提示：密码不能为空！";
    static constexpr const char *kAlreadyLoggedInText = LoginSession::kAlreadyLoggedInText;
    static constexpr const char *kTimeoutText = LoginSession::kTimeoutText;
    static constexpr const char *kCancelledText = LoginSession::kCancelledText;
    static constexpr const char *kLinkBrokenText = LoginSession::kLinkBrokenText;
    static constexpr const char *kWrongAnswerText = LoginSession::kWrongAnswerText;

    explicit LoginDialog(QWidget *parent = nullptr, Timing timing = Timing());
    ~LoginDialog() override;

    /** @brief The tray icon with its menu, when the desktop has a tray. */
    void InitTrayIcon();
    /** @brief Lends the process's single-login lock (kept only when not null; owned by main). */
    void SetSingleLoginLock(SingleLoginLock *lock);
    void HideTrayIcon();

    /** @brief Account type of @p account; linear in its length, whatever it holds. */
    static enumAccountType JudegeAccoutType(const QString &account)
    {
        return LoginSession::JudegeAccoutType(account);
    }
    /** @brief MD5 of the password's GBK bytes as upper-case hex, as a Chinese Windows client sent it. */
    static QString PasswordDigest(const QString &password) { return LoginSession::PasswordDigest(password); }

    /** @brief The login protocol this window runs. */
    LoginSession *Session() const { return m_session; }

public slots:
    void AutoLogin();
    void ShowDlgNormal();
    void ShowDlogMin();
    void DlgClose();
    void SendLoginMsg();
    void CancelLogin();
    /** @brief One poll tick of the session (it polls by itself; kept for callers that drive it). */
    void HandleRecvData();
    void RPwdState(int state);
    void AutoLoginState(int state);
    void RigsterZqNo(QString text);
    void ForgetThePwd(QString text);
    void CurrentPwd(QString text);
    void ShowAccount(QString text);
    void RemoveAccount(QString account);
    void CurrentACcountText(QString text);
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void SetCurComboxText(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    QString GetZqIdFromDB(enumAccountType type, const QString &account)
    {
        return LoginSession::GetZqIdFromDB(type, account);
    }
    bool CheckSingleLogin(const QString &key) { return m_session->CheckSingleLogin(key); }
    void HandleAuthConnectResp(const QByteArray &body) { m_session->HandleAuthConnectResp(body); }
    void HandleAuthLoginResp(const QByteArray &body) { m_session->HandleAuthLoginResp(body); }
    void SaveLoginInfo(const QByteArray &body) { m_session->SaveLoginInfo(body); }
    void LoadAccounts();
    void FillAccountList();
    LoginUserConfig *FindAccount(const QString &id) const;
    void FillPassword(LoginUserConfig *record);
    void ShowLoginError(const QString &text);
    void ShowLoginUserInfo();
    void MakeUserFolders() { m_session->MakeUserFolders(); }
    void OpenUserDatabases() { m_session->OpenUserDatabases(); }
    void DeleteLoginInfo(const QString &id);
    std::unique_ptr<SQLiteOper> OpenLoginDb() const;
    void SetFieldFrames(bool accountFocused);
    void SetPasswordHint();

    // The form.
    QPushButton *pushButtonMin = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *widgetUserName = nullptr;
    QLabel *labelUserName = nullptr;
    QComboBox *comboBoxUserName = nullptr;
    QWidget *widgetPassWord = nullptr;
    QLabel *labelPassword = nullptr;
    QLineEdit *lineEditPassword = nullptr;
    QCheckBox *checkBoxRember = nullptr;
    QCheckBox *checkBoxAntoLogin = nullptr;
    QLabel *labelRegedit = nullptr;
    QLabel *labelFindPassword = nullptr;
    QPushButton *pushButtonLogin = nullptr;
    QWidget *widgetErrorMsg = nullptr;
    QLabel *labelErrMagIcon = nullptr;
    QLabel *labelErrorMsg = nullptr;
    QLabel *labelMovie = nullptr;
    QWidget *widgetHeadPic = nullptr;
    QLabel *labelPic = nullptr;
    QLabel *labelUserNameText = nullptr;
    QPushButton *pushButtonCancel = nullptr;

    QPixmap m_background;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QAction *m_showAction = nullptr;
    QAction *m_quitAction = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
    Timing m_timing;
    LoginSession *m_session = nullptr;
    std::map<QString, std::unique_ptr<LoginUserConfig>> m_accounts;
    QString m_recentAccount;
    QListWidget *m_accountView = nullptr;
    QTimer *m_autoLoginTimer = nullptr;
    QMovie *m_movie = nullptr;
};
