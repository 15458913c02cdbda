#pragma once

#include <QLabel>
#include <QString>

class QKeyEvent;

/**
 * @brief The field in which the user types a new hot-key combination. While
 * keys are held it shows the combination being typed ("Ctrl+Shift+"), and
 * when a new complete one is released it emits NewHotKey(new, previous).
 * Key texts: modifier words in the order "Ctrl+", "Alt+", "Shift+", then one
 * key name; letters and digits only after a modifier.
 */
class MyHotKeyLineEdit : public QLabel
{
    Q_OBJECT

public:
    explicit MyHotKeyLineEdit(QWidget *parent = nullptr);

    /** @brief The committed text, shown; nothing is emitted. */
    void SetHotKeyText(const QString &text);
    QString CommittedText() const { return m_committed; }
    QString LiveText() const { return m_live; }

    void HandleKeyPress(QKeyEvent *event);
    void HandleKeyRelease(QKeyEvent *event);

signals:
    void NewHotKey(QString newKey, QString oldKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QString m_live;
    QString m_committed;
};
