#pragma once

#include "cbasedlg.h"

#include "core/isetroommanagerlimitsview.h"

#include <QHash>
#include <QMap>
#include <QStringList>

class CSetRoomManagerLimitsBll;
class IPromptRunner;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMovie;
class QPushButton;
class QVBoxLayout;
class ZqRoomBaseInfo;

/**
 * @brief The role permissions dialog, 448 x 413: the roles manager, planner
 * and promoter on the left, the seven permissions under their three
 * categories on the right. The host edits them and OK stores every role's
 * word; everybody else sees them disabled and without OK.
 *
 * A category box is checked exactly while one of its permission boxes is.
 * Leaving a role keeps its edit in the dialog's table, so OK sends what every
 * role shows. A refused save keeps the dialog and its edits for a retry.
 * OK sends nothing until the server's words have arrived.
 */
class CSetRoomManagerLimitsDlg : public CBaseDlg, public ISetRoomManagerLimitsView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 413;
    static constexpr int kRoleData = Qt::UserRole + 1; ///< the role number of a list row

    CSetRoomManagerLimitsDlg(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr);
    ~CSetRoomManagerLimitsDlg() override;

    // ISetRoomManagerLimitsView
    void StopWaitingAnimation() override;
    void SetRoleLimitsTable(const RoleLimitsTable &table) override;
    void LimitsSaved() override;
    void LimitsSaveFailed() override;

    void StartWaitingAnimation();

    CSetRoomManagerLimitsBll *GetBll() const { return m_bll; }
    RoleLimitsTable RoleTable() const { return m_roleTable; }
    QCheckBox *PermissionBox(const QString &text) const;
    QCheckBox *CategoryBox(const QString &text) const { return m_categoryBoxes.value(text); }
    QListWidget *RoleList() const { return m_list; }
    QPushButton *OkButton() const { return m_btnOk; }
    QLabel *WaitLabel() const { return m_labWait; }
    /** @brief The categories in their order, each with its permission texts. */
    static QList<QPair<QString, QStringList>> Categories();

public slots:
    void SetCurUserTypeLimit();
    void SetLimitUIState(QListWidgetItem *current, QListWidgetItem *previous);
    void SendSetLimitMsg();
    void SaveSetValueToHash(int role);
    void InitCurCBValue(int role);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitAllVariable();
    void InitUI();
    void InitCheckBoxes(QVBoxLayout *layout);

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    CSetRoomManagerLimitsBll *m_bll = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnExit = nullptr;
    QLabel *m_labWait = nullptr;
    QMovie *m_movie = nullptr;
    QMap<QString, QStringList> m_categories;     ///< category text to its permission texts
    QHash<QString, QCheckBox *> m_categoryBoxes; ///< category text to its box
    QHash<QCheckBox *, QCheckBox *> m_boxMap;    ///< permission box to its category box
    RoleLimitsTable m_roleTable;
    bool m_wordsKnown = false; ///< the server's words arrived: OK may send
};
