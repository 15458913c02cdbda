/*
 * Builds a dialog with a caption and a close button, and tells its owner through a signal when
 * that button has closed it.
 */
#include "childdialogseam.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChildDialogSeam::ChildDialogSeam(const QString &objectName, const QString &title, QWidget *parent)
    : BaseDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("labTitle"));
    layout->addWidget(caption);
    layout->addStretch();
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(m_close, 0, Qt::AlignRight);
    resize(420, 300);
    // The close comes first, then the signal. Closing the window by other means does not run this
    // handler.
    connect(m_close, &QPushButton::clicked, this, [this]() {
        close();
        emit Closed();
    });
}
