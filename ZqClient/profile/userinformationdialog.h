#pragma once

#include "chat/alterheadportraitdialog.h"
#include "core/userbascinfo.h"

#include "WidgetKit/basedialog.h"

#include <QPointer>
#include <QString>

class HeadPicLabel;
class QLabel;
class QPushButton;

/** @brief What the main window hands a profile window when it opens one. */
struct NecesParaInfo
{
    QWidget *mainWindow = nullptr;
    /** @brief The window's key in the main window: the account id, for kind 3 followed by the room id. */
    QString key;
    /** @brief The head-picture number as decimal text; empty when unknown. */
    QString headPic;
    /** @brief 0 the own profile, 1 another user's profile, 3 a user's card in a room. */
    int type = 0;
    int roomId = 0;
    QWidget *roomWindow = nullptr;
};

/**
 * @brief The user information window as far as the main window drives it:
 * made with its opening record, given the user record, told a new own
 * signature, and reporting its close and a saved own profile. The pages of
 * the profile (view, edit, room card) and its requests come with the
 * profile window's own work; until then it shows the account, nick name
 * and signature it was given, and the own profile's head picture opens the
 * head-picture chooser.
 */
class UserInformationDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit UserInformationDialog(const NecesParaInfo &info, QWidget *parent = nullptr);
    ~UserInformationDialog() override;

    /** @brief The first content, from the local record (copied; null is ignored). */
    void SetUserBascInfo(UserBascInfo *user);
    /** @brief The logged-in user changed the signature in the main window. */
    void UpdateSignature(const QString &signature);

    const NecesParaInfo &Info() const { return m_info; }
    QString Key() const { return m_info.key; }
    const UserBascInfo &User() const { return m_user; }
    /** @brief The signature the window shows now. */
    QString ShownSignature() const;
    /** @brief The head-picture chooser while it is open. */
    AlterHeadPortraitDialog *HeadPicChooser() const { return m_chooser.data(); }

signals:
    /** @brief The window closed; the main window deletes it. */
    void UserInfoDlgClose(QString key);
    /** @brief The own profile was saved: head-picture path, signature, nick name. */
    void UserInfoRepalce(QString headPicPath, QString signature, QString nick);

public slots:
    /** @brief Closes the window and reports it. */
    void CloseDlg();
    /** @brief The own head picture was clicked: the chooser opens (own profile only). */
    void onbtnUpdatePic();
    void CloseHeadPicDlg();

private:
    void ShowUser();

    NecesParaInfo m_info;
    UserBascInfo m_user;
    HeadPicLabel *m_headPic = nullptr;
    QLabel *m_account = nullptr;
    QLabel *m_nick = nullptr;
    QLabel *m_signature = nullptr;
    QPushButton *m_close = nullptr;
    QPointer<AlterHeadPortraitDialog> m_chooser;
    bool m_closeSent = false;
};
