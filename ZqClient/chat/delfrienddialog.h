#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;

/**
 * @brief The confirmation before a friend is deleted: a content line and a
 * check box the caller reads after an accepted exec() (1 when checked).
 *
 * Stands in for the friends area's dialog until that is built.
 */
class DelFriendDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DelFriendDialog(QWidget *parent = nullptr);

    /** @brief Centres the dialog, keeping its size, in the rectangle (left, top, right, bottom). */
    void MoveToRectCenter(int left, int top, int right, int bottom);
    void SetContent(const QString &text);
    QString Content() const;
    /** @brief 1 when the check box is checked, else 0. */
    int IsChecked() const;
    void SetChecked(bool checked);

private:
    QLabel *m_content = nullptr;
    QCheckBox *m_check = nullptr;
};
