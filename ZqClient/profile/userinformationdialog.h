#pragma once

#include "chat/alterheadportraitdialog.h"
#include "core/personalinforecord.h"
#include "core/profilerecords.h"
#include "core/tmpuserinfo.h"
#include "core/userbascinfo.h"

#include "WidgetKit/basedialog.h"

#include <QList>
#include <QPointer>
#include <QString>

class HeadPicLabel;
class MyCalendar;
class QComboBox;
class QLabel;
class QMovie;
class QRegExpValidator;
class QTimer;
class Ui_UserInformationDialog;

/** @brief What the main window hands a profile window when it opens one. */
struct NecesParaInfo
{
    /** @brief The main window; title-bar texts are elided and shown only when it is set. */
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
 * @brief The user information window: one user's profile to read, the own
 * profile to edit and save (message 18), the own head picture to change
 * (messages 10 and 111), and a user's card in a chat room, the own one
 * editable (message 100). Its replies (4107, 4212) come through the
 * window mailbox under its key, polled every 100 ms.
 */
class UserInformationDialog : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kMailboxCode = 16;
    static constexpr int kPollMs = 100;

    explicit UserInformationDialog(const NecesParaInfo &info, QWidget *parent = nullptr);
    ~UserInformationDialog() override;

    /** @brief The first content, from the local record (null is ignored). */
    void SetUserBascInfo(UserBascInfo *user);
    /** @brief The logged-in user changed the signature in the main window. */
    void UpdateSignature(const QString &signature);

    const NecesParaInfo &Info() const { return m_info; }
    QString Key() const { return m_info.key; }
    /** @brief The contact record the window was given. */
    const UserBascInfo &User() const { return m_user; }
    /** @brief The profile as the window holds it. */
    const TmpUserInfo &Profile() const { return m_profile; }
    /** @brief The signature the view page shows now. */
    QString ShownSignature() const;
    /** @brief The head-picture chooser while it is open. */
    AlterHeadPortraitDialog *HeadPicChooser() const { return m_chooser.data(); }
    Ui_UserInformationDialog *Form() const { return ui; }
    MyCalendar *BirthdayPicker() const { return m_calendar; }
    QLabel *WaitingAnimation() const { return m_waiting; }
    bool IsPolling() const;
    /** @brief The three error tips: signature, name, nick. */
    QList<QLabel *> ErrorTips() const { return {m_sigTip, m_nameTip, m_nickTip}; }
    /** @brief The signature as wrapped for the view page (one or two lines). */
    QString WrapSignature(const QString &signature) const;

signals:
    /** @brief The window closed; the main window deletes it. */
    void UserInfoDlgClose(QString key);
    /** @brief The own profile was saved: head-picture path, signature, nick name. */
    void UserInfoRepalce(QString headPicPath, QString signature, QString nick);

public slots:
    void on_pushButtonSave_clicked();
    void on_pushButtonClose_clicked();
    void textLengthJudge();
    void onbtnUpdatePic();
    void GoToEditPage();
    void comboxCurrentIdexProvince(int index);
    void comboxCurrentIdexCity(int index);
    void comboxCurrentIdexCountry(int index);
    void HandleRecvData();
    void CloseHeadPicDlg();
    void CurPageChange(int page);
    QString GetUserSex(int code);
    int GetUserSex(QString text);
    void SetEditPageComBoxUI();
    void SetEditPageData(TmpUserInfo &info);
    void SetUserInfoFromRoom(TmpUserInfo &info);
    void SaveUserInfoFromRoom();
    /** @brief Closes the window and reports it. */
    void CloseDlg();
    void ReplaceInputTextSpecialChar(QString text);
    void SetVisibleAddressWidget();
    void SetVisibleBirthWidget();
    void SetMyCalendarData(int year, int month, int day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initMemberVariable(const NecesParaInfo &info);
    void InitWidgets();
    void judgeShowUi(int type);
    void SetupCardPage();
    void ShowHeadPic(int number);
    void HandlePersonalInfo(const ProfileRecords::PersonalInfoReply &reply);
    void HandleRoomCard(const ProfileRecords::RoomCardReply &card);
    void StopWaiting();
    void FillViewPage();
    void ShowViewSignature();
    void FillList(QComboBox *box, const QString &sql, const QVariantList &values);
    void RefreshAddressLabel();
    QString AddressFromLists() const;
    void CheckInput();
    void CollectEditPage(TmpUserInfo &into);
    void SendProfile();
    QString Elide(const QString &text, QWidget *widget, int width) const;

    Ui_UserInformationDialog *ui = nullptr;
    NecesParaInfo m_info;
    UserBascInfo m_user;
    QString m_ownId;
    QString m_headPicPath;
    QString m_lastNick;
    QString m_lastSignature;
    TmpUserInfo m_profile;
    PersonalInfoRecord m_saveRecord;
    QString m_birthday;
    int m_areaId = 0;
    int m_lunar = 0;
    bool m_nameError = false;
    bool m_nickError = false;
    QTimer *m_poll = nullptr;
    MyCalendar *m_calendar = nullptr;
    QLabel *m_sigTip = nullptr;
    QLabel *m_nameTip = nullptr;
    QLabel *m_nickTip = nullptr;
    HeadPicLabel *m_headPic = nullptr;
    QLabel *m_waiting = nullptr;
    QMovie *m_movie = nullptr;
    QPointer<AlterHeadPortraitDialog> m_chooser;
    QRegExpValidator *m_nickValidator = nullptr;
    QRegExpValidator *m_telValidator = nullptr;
    QList<QByteArray> m_pending;
    bool m_closeSent = false;
    bool m_handling = false;
};
