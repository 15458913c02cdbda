#pragma once

#include "WidgetKit/basedialog.h"

class QLabel;
class QPushButton;
class QHBoxLayout;

/**
 * @brief The About box of the main window's menu: title strip with a close
 * button, the operator's picture and a rich-text block with the version, the
 * operator's web site, company and rights lines. The close button only
 * emits CloseAbout(); the main window decides what happens.
 */
class About : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief The operator's texts, fixed in the build. */
    static const char *const kWebSite;
    static const char *const kCompany;
    static const char *const kRights;

    explicit About(QWidget *parent = nullptr);
    ~About() override;

    /** @brief The rich text of the text block for @p version. */
    static QString AboutText(const QString &version);

signals:
    void CloseAbout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form;
    Form *m_ui = nullptr;
};
