#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

/** @brief The "确定"/"取消" row of the small question dialogs, right-aligned, accepting or rejecting @p
 * dialog. */
inline QHBoxLayout *OkCancelRow(QDialog *dialog)
{
    auto *ok = new QPushButton(QString::fromUtf8("确定"), dialog);
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}
