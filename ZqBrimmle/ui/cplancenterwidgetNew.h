#pragma once

#include "cbasedlg.h"

#include "core/cplancenterappbll.h"

#include <QMap>
#include <QString>

class CPlanCenterAppBll;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

/**
 * @brief The application centre: a narrow frameless pop-up (124 x 359) with
 * a title bar over one column of application tiles, one per recommendation
 * of one kind, in ascending plan id. Its owner creates it, refreshes it and
 * deletes it in answer to SignalAppDlgClose.
 */
class CPlanCenterAppDlg : public CBaseDlg
{
    Q_OBJECT

public:
    static constexpr int kWidth = 124;
    static constexpr int kHeight = 359;
    static constexpr int kSpacerHeight = 17;

    explicit CPlanCenterAppDlg(QWidget *parent = nullptr);
    ~CPlanCenterAppDlg() override;

    void SetPlanInfoMap(const CPlanCenterAppBll::PlanMap &plans);
    void ShowAppList();
    void ClearAppList();
    void SetTitleIcon(int type);
    void SetTitleText(const QString &text);

    QListWidget *ListWidget() const { return m_list; }
    QMap<QString, QListWidgetItem *> ItemMap() const { return m_items; }
    QListWidgetItem *SpacerItem() const { return m_spacerItem; }
    QLabel *TitleLabel() const { return m_labelTitle; }
    QLabel *IconLabel() const { return m_labelIcon; }
    QPushButton *CloseButton() const { return m_btnClose; }

signals:
    void SignalAppDlgClose();

public slots:
    void OnBtnClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void InitAllVariable();
    void InitDialogStyle();

    CPlanCenterAppBll *m_bll = nullptr;
    QMap<QString, QListWidgetItem *> m_items;
    QListWidgetItem *m_spacerItem = nullptr;
    QWidget *m_title = nullptr;
    QWidget *m_background = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLabel *m_labelIcon = nullptr;
    QLabel *m_labelTitle = nullptr;
    QListWidget *m_list = nullptr;
};
