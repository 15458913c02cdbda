#pragma once

#include <QColor>
#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

class CHeadPicLabel;
class IPromptRunner;
class MyMenu;
class MyPushButton;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidgetItem;

/**
 * @brief The row widget of the room client's lists (set on a list row with
 * setItemWidget). One class, nine layouts chosen at construction: 0 member
 * management (rank, name, editable card, level, activity, last speaking
 * time, alter/look/remove buttons on hover, the host's role menu), 1 manager
 * team, 2 unused, 3 and 4 invitations, 5 home page, 6 transfer page, 7 and 8
 * mass messages.
 *
 * The row never talks to a server: it reports each user action by a signal
 * carrying its list item, and reads its context (whose row, who looks, which
 * rights) from the item's data, which the owning list fills. Prompts and the
 * role menu run through the prompt runner.
 */
class CMyListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    // Item data the row reads and writes (Qt::UserRole + n).
    static constexpr int kDataRequestedRole = 256; ///< int: role asked for through the role menu
    static constexpr int kDataUserId = 257;        ///< QString: the row's user id
    static constexpr int kDataRole = 258;          ///< int: the row's role
    static constexpr int kDataViewerRole = 259;    ///< int: the viewer's own role
    static constexpr int kDataViewerId = 260;      ///< QString: the viewer's own id
    static constexpr int kDataCardAllowed = 261;   ///< int: nonzero when the alter button may show
    static constexpr int kDataMayRemove = 262;     ///< bool: the viewer may remove ordinary members
    static constexpr int kDataManagerCount = 263;  ///< int: managers now
    static constexpr int kDataManagerMax = 264;    ///< int: most managers allowed
    static constexpr int kDataDisplayName = 265;   ///< QString: the row user's display name
    /** @brief Cards hold fewer UTF-8 bytes than this. */
    static constexpr int kCardBytes = 32;
    static constexpr int kCardWidth = 75;
    /** @brief The last-speech column's width, widened where the font needs more for a date. */
    static constexpr int kLastSpeakWidth = 60;

    /**
     * @param type the layout, 0 to 8 (another number makes an empty row)
     * @param ownStyle false for a row of a list whose window's sheet holds the rules of the row's texts
     * (layouts 0 and 6): the row then sets no sheet of its own on itself, its labels and its card editor,
     * and its hidden picture parts (rank, hover buttons, hand-over button) get their picture sheet only
     * when they are first shown, so that placing the row in the list and showing it polishes each part
     * once and loads no picture that is not seen. The role button keeps its own sheet, which follows the
     * role and the hover.
     */
    explicit CMyListWidgetItem(int type, QWidget *parent = nullptr, bool ownStyle = true);
    ~CMyListWidgetItem() override;

    /** @brief Where prompts and the role menu run (the program's runner by default). */
    void SetPromptRunner(IPromptRunner *prompts);

    /** @brief Role names of texts: "群主", "管理员", "计划员", "推广员", empty for others. */
    static QString RoleName(int role);
    /** @brief Texts of the role label: "群  主", "管理员", "计划员", "推广员", empty for others. */
    static QString RoleText(int role);
    static QString RoleBtnStyle(int role);

    void SetListItem(QListWidgetItem *item) { m_item = item; }
    QListWidgetItem *GetListItem() const { return m_item; }
    void SetNameText(const QString &text, int width);
    void SetCardText(const QString &text, int width);
    void SetUserIdText(const QString &id, bool hidden);
    void SetUserTypeText(int role);
    void SetRoleBtnStyle(int role);
    void SetRankStyle();
    void SetLevelText(const QString &text);
    void SetActiveDegreeText(const QString &text);
    void SetLastSpeakTimeText(const QString &text);
    void SetUserHeadPic(int number, int width, int height, const QColor &borderColour, int borderWidth,
                        int state);
    void SetHeadPicState(int state);
    void SetHeadPicBanSpeak(bool on);
    void SetHeadPicShield(bool on);
    void SetLayoutMargins(int left, int top, int right, int bottom);
    void BeginAlterCard();
    void EndAlterCard();
    QString GetCardEditText() const;
    /** @brief The host's role button face, when a row of an ordinary member has no open menu. */
    void ResetRoleBtnStyle();
    /** @brief True without an item, or when an ordinary member's row meets the manager limit (after the
     * prompt). */
    bool IsManagerLimitReached();
    void UpdateRoleMenu();
    /** @brief Asks the user to confirm a role change; true for OK. */
    bool ConfirmRoleChange(const QString &name, int newRole, int actionRole);

    int Type() const { return m_type; }
    bool OwnStyle() const { return m_ownStyle; }
    QHBoxLayout *MainLayout() const { return m_mainLayout; }
    MyMenu *RoleMenu() const { return m_roleMenu; }
    QAction *RoleAction(int index) const;

signals:
    void CurSelItemPrt(QListWidgetItem *item);
    void AlterCardSelItemPrt(QListWidgetItem *item);
    void AlterCardOkItemPrt(QListWidgetItem *item);
    void LookInfoSelItemPrt(QListWidgetItem *item);
    void DelUserSelItemPrt(QListWidgetItem *item);
    void TranfeCurRoomItemPrt(QListWidgetItem *item);

public slots:
    void ShowMasterMenu();
    void ChangeCurUserLimitToGeneraler();
    void ChangeCurUserLimitToAdminer();
    void ChangeCurUserLimitToPlaner();
    void ChangeCurUserLimitToExtender();
    void SendCurLstWidgetItemPrt();
    void AlterCurUserRoomCard();
    void LookCurUserInfo();
    void DeleteCurUser();
    void SetBtnLimitMenuHide();
    void TranferCurRoom();
    void JudgeTextLen(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void BuildLayout();
    void BuildMemberRow(int leftSpacing, bool memberPage);
    QLabel *NewLabel(const char *name);
    QLabel *NewCentredLabel(const char *name, int width, const QString &style);
    MyPushButton *NewButton(const char *name, int width, int height, bool hidden);
    void NewHeadPic();
    void NewRoleButton();
    void ChangeRole(int actionRole);
    /** @brief Gives @p part its picture sheet now, or, for a row without own style, when it is first shown.
     */
    void SetPictureSheet(QWidget *part, const QString &sheet);
    QVariant Data(int role) const;

    const int m_type;
    const bool m_ownStyle;
    IPromptRunner *m_prompts;
    QListWidgetItem *m_item = nullptr;

    MyPushButton *m_btnRole = nullptr;
    MyPushButton *m_btnDel = nullptr;
    MyPushButton *m_btnAlter = nullptr;
    MyPushButton *m_btnLook = nullptr;
    MyPushButton *m_btnTransfer = nullptr;
    QLabel *m_labLevel = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_labCard = nullptr;
    QLabel *m_labRank = nullptr;
    QLabel *m_labUserId = nullptr;
    QLabel *m_labUserType = nullptr;
    QLabel *m_labActiveDegree = nullptr;
    QLabel *m_labLastSpeak = nullptr;
    CHeadPicLabel *m_headPic = nullptr;
    QHBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_leftLayout = nullptr;
    QHBoxLayout *m_cardLayout = nullptr;
    QHBoxLayout *m_btnLayout = nullptr;
    QLineEdit *m_lineCard = nullptr;
    QAction *m_actManager = nullptr;
    QAction *m_actPlanner = nullptr;
    QAction *m_actPromoter = nullptr;
    MyMenu *m_roleMenu = nullptr;
    /** @brief Picture parts still hidden since construction, with the sheet they get when first shown. */
    QVector<QPair<QWidget *, QString>> m_pendingPictures;
};
