#pragma once

#include "cbasedlg.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QMovie;
class QPushButton;
class QWebView;
class ZqRoomBaseInfo;

/**
 * @brief The plan-manager page ("计划管理"): the room's plan-management web
 * page under a title bar, loaded from the "CREATE/PlanUrl" address completed
 * with the room, the user's id and nick name and a signature the web site
 * checks. Leaving through the exit button makes the room reload its
 * catalogue; other ways of closing do not.
 *
 * Only http and https addresses load; the view runs the site's scripts but no
 * plug-ins, reads no local files and follows no link of another scheme.
 */
class CBottomPlainManagerDlg : public CBaseDlg
{
    Q_OBJECT

public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 585;
    /** @brief "Brimle.ini" key of the value the signature is taken with; never logged. */
    static constexpr const char *kSignKeyKey = "CREATE/PlanSignKey";
    static constexpr const char *kDefaultSignKey = "zqPl4n#s9";
    static constexpr const char *kTemplate = "g=%1|a=%2|n=%3";
    static constexpr const char *kPlaceholder = "@@@@";

    /** @p info: the room record; without one the registered room window's or panel's is used. */
    explicit CBottomPlainManagerDlg(QWidget *parent = nullptr, ZqRoomBaseInfo *info = nullptr);
    ~CBottomPlainManagerDlg() override;

    /**
     * @brief The page address: @p base with the template replaced by the
     * placeholder, the placeholder by the percent-encoded UTF-8 parameter
     * text, and the signature (MD5 of the GBK parameter text followed by
     * @p key, 32 upper-case hex digits) appended.
     */
    static QString BuildPlanUrl(const QString &base, int roomId, const QString &zqId, const QString &nick,
                                const QByteArray &key);
    /** @brief The parameter text "g=<room>|a=<id>|n=<nick>". */
    static QString ParameterText(int roomId, const QString &zqId, const QString &nick);
    /** @brief True for an http or https address with a host. */
    static bool IsLoadableUrl(const QString &url);
    /** @brief The signature value from "Brimle.ini" (the built-in one when the key is missing). */
    static QByteArray SignKey();

    QWebView *WebView() const { return m_webView; }
    QLabel *LoadingLabel() const { return m_loading; }
    QMovie *LoadingMovie() const { return m_movie; }
    QPushButton *MinButton() const { return m_btnMin; }
    QPushButton *ExitButton() const { return m_btnExit; }
    /** @brief The address built at opening (empty when none was loaded). */
    QString PlanUrl() const { return m_url; }

public slots:
    void showMinDlg();
    void ExitDlg();
    void closeLoadGif(bool ok);
    void ReloadPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void InitUI();
    void LoadPlanPage();

    ZqRoomBaseInfo *m_info = nullptr;
    QString m_url;
    QWidget *m_titleBar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnExit = nullptr;
    QWidget *m_middle = nullptr;
    QLabel *m_color = nullptr;
    QWebView *m_webView = nullptr;
    QLabel *m_loading = nullptr;
    QMovie *m_movie = nullptr;
};
