#pragma once

#include <QWidget>

/**
 * @brief Base of the room client's panels: paints its whole area with the
 * tiled ":/image/PublicImage/background.png".
 */
class CBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CBaseWidget(QWidget *parent = nullptr);
    ~CBaseWidget() override;

    /** @brief As CBaseDlg::LoadStyleSheet. */
    void LoadStyleSheet(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
};
