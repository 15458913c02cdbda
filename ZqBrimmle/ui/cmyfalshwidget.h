#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class FlashControl;

/**
 * @brief Hosts the Flash control that plays the room's draw video: loads the
 * player movie from the program folder and hands it one start command.
 * 563 x 370, placed by the panel at (16, 7). Where the control is missing its
 * own painting shows: a grey rounded box with a red hint to install the
 * player.
 */
class CMyFalshWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 563;
    static constexpr int kHeight = 370;
    /** @brief The Shockwave Flash control's class id. */
    static constexpr const char *kClassId = "{d27cdb6e-ae6d-11cf-96b8-444553540000}";
    /** @brief The hint painted where the control is missing. */
    static constexpr const char *kInstallHint = "请安装Adobe Flash Player for IE 插件！";

    explicit CMyFalshWidget(QWidget *parent = nullptr);
    ~CMyFalshWidget() override;

    /**
     * @brief Replaces the control with a new one that plays @p base + @p name
     * and gets @p command through the "sendToActionScript" call; always true.
     */
    bool LoadFlash(const QString &base, const QString &name, const QString &command);

    /** @brief The control in use, null before the first load. */
    FlashControl *Control() const { return m_control; }
    /** @brief The last start command. */
    QString Command() const { return m_command; }

public slots:
    /** @brief What the movie sends back; ignored. */
    void sendToCPP(const QString &request);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FlashControl *m_control = nullptr;
    QString m_command;
};
