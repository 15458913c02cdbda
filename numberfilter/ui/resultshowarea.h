#pragma once

#include "filedialogs.h"

#include "indextype.h"

#include <QMap>
#include <QWidget>

class ConditionSelect;
class FilterEngine;
class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTextBrowser;
class QVBoxLayout;

struct Ui_ResultShowArea
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *ShowSelWid = nullptr;
    QVBoxLayout *vShowSelLay = nullptr;
    QLabel *labShowSelCon = nullptr;
    QWidget *Resultwidget = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QTableWidget *ShowSelCon = nullptr;
    QWidget *ShowResultWid = nullptr;
    QVBoxLayout *vShowResultLay = nullptr;
    QLabel *labShow = nullptr;
    QTextBrowser *siftResult_tB = nullptr;
    QWidget *widget_sift = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *Btn_siftResult_GtoS = nullptr;
    QPushButton *Btn_siftResult_StoG = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *siftResult_lab = nullptr;
    QLabel *lab_num = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPushButton *Btn_siftResult_Save = nullptr;
    QPushButton *Btn_siftResult_Clear = nullptr;

    void setupUi(QWidget *area);
};

/**
 * @brief Sievo's result column: the chosen-conditions table (one row per
 * condition kind that holds entries, with a delete button) and the result
 * preview with its count, the straight/group conversions, copy and save.
 */
class ResultShowArea : public QWidget
{
    Q_OBJECT

public:
    explicit ResultShowArea(FilterEngine &engine, QWidget *parent = nullptr);
    ~ResultShowArea() override;

    /** @brief A kind's entries changed; an empty text drops its row. */
    void UpdateCondition(INDEX_TYPE kind, const QString &text);
    void ShowResult(const QString &result);
    bool IsResultEmpty() const;
    void ResetArea();
    void SetConditionSelect(ConditionSelect *panel);
    void SetFileDialogs(const Sievo::FileDialogs &dialogs);

    int ResultCount() const { return resultCount; }
    /** @brief The list text last put into the preview. */
    QString ResultText() const { return resultText; }
    /** @brief The kinds that have a row, top to bottom. */
    QList<INDEX_TYPE> ShownKinds() const;

public slots:
    void on_Btn_siftResult_Save_clicked();
    void on_Btn_siftResult_Clear_clicked();
    void sortQString(QString &s);
    void removeCurRow();
    void removeCurRow(INDEX_TYPE kind);
    void MyRigthMen(QPoint point);
    void on_Btn_siftResult_StoG_clicked();
    void on_Btn_siftResult_GtoS_clicked();

private:
    void AddConditionRow(INDEX_TYPE kind, QString text);
    void UpdateConditionRow(INDEX_TYPE kind, QString text);
    int RowOfCondition(INDEX_TYPE kind) const;
    void DropConditionOfRow(INDEX_TYPE kind);
    void RemoveAllConditionRows();
    void ShowGroupList(QStringList &list);
    void ShowStraightList(QStringList &list);
    void SetDialogStyle(QString qssPath);
    void ShowCount();

    FilterEngine &engine;
    Sievo::FileDialogs fileDialogs;
    int resultCount = 0;
    QString resultText;
    QString curNumber;
    QString prevNumber;
    QMap<QPushButton *, QTableWidgetItem *> btnItems;
    QMap<int, QTableWidgetItem *> kindItems;
    ConditionSelect *condPanel = nullptr;
    QAction *copyAction = nullptr;
    QAction *selectAllAction = nullptr;
    Ui_ResultShowArea *ui;
};
