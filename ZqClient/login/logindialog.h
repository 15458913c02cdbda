#pragma once

#include "WidgetKit/basedialog.h"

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

/** @brief What the typed account text is. */
enum enumAccountType
{
    AccountZqNo = 0,
    AccountEmail = 1,
    AccountPhone = 2,
};

/**
 * @brief The client's login window: remembered accounts, the two-step
 * authentication through the link scheduler, the single-login check, and on
 * success the logged-in user's record, the stored account, the per-user
 * folder and databases and the first requests of the session.
 *
 * The dialog loop returns 1 only after a complete login. Answers reach the
 * window through its mailbox (window code 1, empty key), polled every
 * kPollIntervalMs. Everything runs on the GUI thread.
 */
class LoginDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Poll period of the mailbox. */
    static constexpr int kPollIntervalMs = 100;
    /** @brief Poll ticks without an answer after which an attempt times out (15 s). */
    static constexpr int kTimeoutTicks = 150;
    /** @brief Delay of the automatic login after the window is built. */
    static constexpr int kAutoLoginDelayMs = 500;
    /** @brief Pause between the requests that follow a successful login. */
    static constexpr int kRequestDelayMs = 100;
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
    static constexpr const char *kAlreadyLoggedInText = "提示：该账号已经登录！";
    static constexpr const char *kTimeoutText = "提示： 登录超时！";
    static constexpr const char *kCancelledText = "提示： 登录已取消！";
    static constexpr const char *kLinkBrokenText = "和服务器连接异常,请重新登录！";
    static constexpr const char *kWrongAnswerText = "提示： 登录应答有误,请重新登录！";

    explicit LoginDialog(QWidget *parent = nullptr);
    ~LoginDialog() override;

    /** @brief The tray icon with its menu, when the desktop has a tray. */
    void InitTrayIcon();
    /** @brief Lends the process's single-login lock (kept only when not null; owned by main). */
    void SetSingleLoginLock(SingleLoginLock *lock);
    void HideTrayIcon();

    /** @brief Account type of @p account; linear in its length, whatever it holds. */
    static enumAccountType JudegeAccoutType(const QString &account);
    /** @brief MD5 of the password's GBK bytes as upper-case hex, as a Chinese Windows client sent it. */
    static QString PasswordDigest(const QString &password);

    /** @brief Test seams: poll period, time-out ticks and request pause (negative keeps a value). */
    static void SetTimingForTest(int pollMs, int timeoutTicks, int requestDelayMs, int autoLoginDelayMs = -1);

public slots:
    void AutoLogin();
    void ShowDlgNormal();
    void ShowDlogMin();
    void DlgClose();
    void SendLoginMsg();
    void CancelLogin();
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
    QString GetZqIdFromDB(enumAccountType type, const QString &account);
    bool CheckSingleLogin(const QString &key);
    void HandleAuthConnectResp(const QByteArray &body);
    void HandleAuthLoginResp(const QByteArray &body);
    void SaveLoginInfo(const QByteArray &body);
    void LoadAccounts();
    void FillAccountList();
    LoginUserConfig *FindAccount(const QString &id) const;
    void FillPassword(LoginUserConfig *record);
    void ShowLoginError(const QString &text);
    void ShowLoginUserInfo();
    void MakeUserFolders();
    void OpenUserDatabases();
    void DeleteLoginInfo(const QString &id);
    /** @brief Ends the running attempt: the poll stops and its ticks start again at the next one. */
    void EndAttempt();
    /** @brief Waits between requests; false when the window was closed meanwhile. */
    bool PauseBetweenRequests();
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
    QMenu *m_trayMenu = nullptr;
    SingleLoginLock *m_loginLock = nullptr;
    std::map<QString, std::unique_ptr<LoginUserConfig>> m_accounts;
    bool m_needLinks = true;
    QString m_account;
    QString m_pwdDigest;
    enumAccountType m_accountType = AccountZqNo;
    QTimer *m_pollTimer = nullptr;
    QString m_recentAccount;
    QListWidget *m_accountView = nullptr;
    QTimer *m_autoLoginTimer = nullptr;
    bool m_cancelled = false;
    QMovie *m_movie = nullptr;

    QList<QByteArray> m_received;
    int m_ticks = 0;
    bool m_inPoll = false;
    bool m_closing = false;
};
