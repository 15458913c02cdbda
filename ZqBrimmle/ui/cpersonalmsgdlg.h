#pragma once

#include "cbasedlg.h"

#include "core/cpersonalmsgbll.h"
#include "core/croomuserbaseinfo.h"

#include <QHash>
#include <QStringList>

class CModuleRouter;
class CMyListWidgetItem;
class IPromptRunner;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;
class ZqRoomBaseInfo;

/**
 * @brief The dialog "私信群发": the user chooses room members on the left,
 * moves them to the recipients on the right and sends one text of at most
 * 178 characters to all of them as private messages, within the day's
 * quota the room server gives. The recipients go out in the order they were
 * chosen. The user himself is never offered.
 */
class CPersonalMsgDlg : public CBaseDlg, public IPersonalMsgView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 585;
    static constexpr int kMaxLength = 178;

    /** @param routers the handles the logic registers with; empty: the process's Brimle handle */
    CPersonalMsgDlg(const ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                    const QList<CModuleRouter *> &routers = QList<CModuleRouter *>(), int queueTickMs = 100);
    ~CPersonalMsgDlg() override;

    void SetPersonMsgNum(int count) override;
    /** @brief The recipients in the order chosen. */
    QStringList GetSelectedUserIds() const { return m_selOrder; }

    CPersonalMsgBll *GetBll() const { return m_bll; }
    QListWidget *LeftList() const { return m_left; }
    QListWidget *RightList() const { return m_right; }
    QTextEdit *TextEdit() const { return m_text; }
    QLabel *CountLabel() const { return m_count; }
    QLabel *ErrorLabel() const { return m_error; }
    QPushButton *SelectAllButton() const { return m_btnSelectAll; }
    QPushButton *ClearButton() const { return m_btnClear; }
    QPushButton *HornButton() const { return m_btnHorn; }
    QPushButton *SendButton() const { return m_btnSend; }
    bool IsSelectAll() const { return m_selectAll; }

public slots:
    void ExitDlg();
    void SelectAllPer();
    void NoSelectOldPersonal(QListWidgetItem *item);
    void SelectHorn();
    void NoSelectAllPer();
    void DelSelUsersLstCurItem(QListWidgetItem *item);
    void SendMsg();
    void JudgeInputTextLen();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitUI();
    void InitLeftMemberLst();
    void SelectAllMembersMap();
    void AddCurMemberToSelMap();
    void AddToSelMap(const CRoomUserBaseInfo &member);
    void UpdateSelMembersLst();
    void FreeSelMemberItem(const QString &id);
    void EndSelectAll();

    const ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    CPersonalMsgBll *m_bll = nullptr;
    QHash<QString, CRoomUserBaseInfo> m_selMap;
    QStringList m_selOrder;
    QHash<QString, CMyListWidgetItem *> m_selRows;
    bool m_selectAll = false;

    QListWidget *m_left = nullptr;
    QListWidget *m_right = nullptr;
    QTextEdit *m_text = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnSelectAll = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnHorn = nullptr;
    QPushButton *m_btnSend = nullptr;
};
