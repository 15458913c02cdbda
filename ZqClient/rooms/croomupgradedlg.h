#pragma once

#include "WidgetKit/basedialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;

/**
 * @brief What the higher levels of a room offer: one row per level from the
 * room's own up to level 4 (members, broadcast tips and private mass messages
 * per day, price), read from the level table of the program folder's data.db.
 * Upgrading itself is done by telephone; the dialog only informs.
 */
class CRoomUpgradeDlg : public BaseDialog
{
    Q_OBJECT

public:
    CRoomUpgradeDlg(const QString &roomName, int roomLevel, int headPic, QWidget *parent = nullptr);
    ~CRoomUpgradeDlg() override;

    /** @brief The level's name; an unknown level is "普通". */
    static QString GetRoomLevel(int level);

    QListWidget *List() const { return m_list; }

public slots:
    void showMin();
    void exitDlg();
    void finishDlg();
    /** @brief The row at @p position of the level table, or an empty list. */
    QStringList LoadDBTableInfoFile(int position);
    void ShowRoomLevelItem(int firstPosition);
    void ShowRoolLevelDate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitDBRoomData();
    void InitUI();
    void AddRoomLevelItem(const QString &members, const QString &tips, const QString &messages,
                          const QString &price, const QString &name);

    QString m_roomName;
    int m_roomLevel = 0;
    int m_headPic = 0;
    QString m_dbPath;
    QList<QStringList> m_rows;
    QListWidget *m_list = nullptr;
};
