#pragma once

#include "cbasewidget.h"

#include "recommendplanmeta.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

/**
 * @brief One place of the application manager's row of nine chosen
 * applications: the application's icon, name and a small delete button, or,
 * for an empty place, only the free-place picture. The delete button asks
 * the dialog, through SignalDeleteApplication, to take the application out;
 * the tile changes nothing by itself.
 */
class CSelectedAppWidget : public CBaseWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 58;
    static constexpr int kHeight = 92;
    static constexpr int kIconSide = 56;
    static constexpr int kFreeSide = 54;
    static constexpr int kDeleteSide = 16;

    CSelectedAppWidget(bool hasApp, BMQ_RecommendPlanInfo_PRO plan, QWidget *parent = nullptr);
    ~CSelectedAppWidget() override;

    /** @brief The icon "images/ApplicationIcon/<id>.png" beside the program, "1.png" when it is missing. */
    void SetAppIcon(int pictureId);
    BMQ_RecommendPlanInfo_PRO GetAppInfo() const { return m_plan; }
    bool HasApplication() const { return m_hasApp; }

    QLabel *IconLabel() const { return m_labIcon; }
    QWidget *Background() const { return m_background; }
    QPushButton *DeleteButton() const { return m_btnDelete; }
    QLabel *NameLabel() const { return m_labName; }
    QVBoxLayout *ColumnLayout() const { return m_column; }

signals:
    void SignalDeleteApplication(BMQ_RecommendPlanInfo_PRO plan);

public slots:
    void OnbtnDelete();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetAppName(const QString &name);
    void BuildLayout();

    const BMQ_RecommendPlanInfo_PRO m_plan;
    const bool m_hasApp;
    QLabel *m_labIcon = nullptr;
    QWidget *m_background = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QLabel *m_labName = nullptr;
    QVBoxLayout *m_column = nullptr;
};
