#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

/**
 * @brief The group-name dialog of the contact tree: a new friend group (mode
 * 0), a new group name (1), a friend's remark (2), a new room group (3) and
 * a room's remark (4). Run with exec(); accepted is 1.
 *
 * Stands in for the friends area's dialog until that is built: it shows the
 * name box, takes the entered text and the group id it is given, logs what it
 * was opened for and sends nothing. The real dialog sends the group requests
 * of modes 0, 1 and 3 itself and keeps the id the server answered.
 */
class CreateNewGroup : public QDialog
{
    Q_OBJECT

public:
    CreateNewGroup(quint16 groupId, const QString &idText, int value, const QString &currentName, int mode,
                   QWidget *parent = nullptr);
    /** @brief The same with the user's head picture as window icon. */
    CreateNewGroup(quint16 groupId, const QString &idText, const QString &currentName, int mode,
                   QWidget *parent = nullptr);

    /** @brief The entered text, as typed. */
    QString GetGroupName() const;
    /** @brief The group id (in mode 0 the one the server gave the new group). */
    quint16 GetGroupId() const { return m_groupId; }

    int Mode() const { return m_mode; }
    QString IdText() const { return m_idText; }
    int Value() const { return m_value; }
    QString CurrentName() const { return m_currentName; }

    /** @brief What the server's answer would set: the entered text and the group id. */
    void SetGroupName(const QString &name);
    void SetGroupId(quint16 groupId) { m_groupId = groupId; }

private:
    void Build();

    quint16 m_groupId = 0;
    QString m_idText;
    int m_value = 0;
    QString m_currentName;
    int m_mode = 0;
    QLineEdit *m_nameEdit = nullptr;
};
