#pragma once

#include "WidgetKit/basedialog.h"

#include <QString>

class QPushButton;

/**
 * @brief The common frame of the settings, feedback and hot-key windows
 * while their pages belong to the settings work: a titled frameless window
 * whose close button reports the close through Closed().
 */
class ChildDialogSeam : public BaseDialog
{
    Q_OBJECT

public:
    ChildDialogSeam(const QString &objectName, const QString &title, QWidget *parent);

    QPushButton *CloseButton() const { return m_close; }

signals:
    void Closed();

private:
    QPushButton *m_close = nullptr;
};
