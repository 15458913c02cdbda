#pragma once

#include "ilotterypagehost.h"

#include "WidgetKit/basedialog.h"

#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>

class LabelContent;
class QCheckBox;
class QPropertyAnimation;
class QPushButton;
class QUrl;

/** @brief Timing of the win prompt; the defaults are the program's values. */
struct LotteryWinPromptTiming
{
    int closeAfterMs = 20000;
    int slideMs = 500;
};

/**
 * @brief The pop-up that slides up at the bottom right when a followed kind
 * is drawn: the kind's name over a picture, a look button for the draw's web
 * page, a check box that turns the kind's prompt and sound off. It closes
 * itself after 20 seconds and reports its closing with its lottery id.
 */
class LotteryWinPrompt : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Opens a link; the desktop's URL handler unless a test sets another. */
    using UrlOpener = std::function<void(const QUrl &)>;

    LotteryWinPrompt(int lotteryId, const QString &text, const QString &link, QWidget *parent = nullptr,
                     LotteryWinPromptTiming timing = LotteryWinPromptTiming(),
                     LotteryWorkArea workArea = LotteryDefaultWorkArea, UrlOpener opener = UrlOpener());
    ~LotteryWinPrompt() override;

    int LotteryId() const { return m_lotteryId; }
    QString Link() const { return m_link; }
    /** @brief Where the slide-in ends. */
    QPoint SlideInTarget() const { return m_slideInEnd; }
    QPushButton *LookButton() const { return m_btnLook; }
    QPushButton *CloseButton() const { return m_btnClose; }
    QCheckBox *CheckBox() const { return m_checkBox; }
    LabelContent *ContentLabel() const { return m_labelContent; }

signals:
    void CloseLotteryWinPrompt(int lotteryId);

public slots:
    void onPushButtonColse();
    void onpushButton_look();
    void onCheckBoxSet(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitUI();
    void SlideIn();
    void SlideOut();

    QString m_text;
    QString m_link;
    LotteryWorkArea m_workArea;
    QPropertyAnimation *m_animation = nullptr;
    QTimer m_closeTimer;
    LabelContent *m_labelContent = nullptr;
    int m_lotteryId = 0;
    QImage m_picture;
    LotteryWinPromptTiming m_timing;
    UrlOpener m_opener;
    bool m_closed = false;
    QPoint m_slideInEnd;

    QWidget *m_widgetTop = nullptr;
    QWidget *m_widgetBottom = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnLook = nullptr;
    QCheckBox *m_checkBox = nullptr;
};
