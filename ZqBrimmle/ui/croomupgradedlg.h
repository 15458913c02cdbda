#pragma once

#include "cbasedlg.h"

#include "core/croomupgradebll.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

/** @brief One level row of the upgrade list: level, members, tips, private messages, price. */
class CRoomUpdateItem : public CBaseDlg
{
public:
    explicit CRoomUpdateItem(QWidget *parent = nullptr);
    ~CRoomUpdateItem() override;

    void SetRoomLevelText(const QString &text);
    void SetPersonalNumText(const QString &text);
    void SetTipsAirText(const QString &text);
    void SetPersonMsgText(const QString &text);
    void SetMoneyText(const QString &text);
    /** @brief The five texts in column order (level, members, tips, private messages, price). */
    QStringList Texts() const;

private:
    static void SetText(QLabel *label, const QString &text);
    QLabel *m_level = nullptr;
    QLabel *m_members = nullptr;
    QLabel *m_tips = nullptr;
    QLabel *m_messages = nullptr;
    QLabel *m_money = nullptr;
};

/**
 * @brief The room upgrade dialog: the room's level and, one row per level
 * above it, the levels' limits and prices from the level table ZqClient keeps.
 * Read-only: both buttons close it.
 */
class CRoomUpgradeDlg : public CBaseDlg, public IRoomUpgradeView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 634;
    static constexpr int kHeight = 488;
    static constexpr int kRowHeight = 30;

    /** @param programFolder the folder holding "data.db" (empty: the program's own) */
    explicit CRoomUpgradeDlg(QWidget *parent = nullptr, const QString &programFolder = QString());
    ~CRoomUpgradeDlg() override;

    void InsertLevelItem(const QString &level, const QString &members, const QString &tips,
                         const QString &privateMessages, const QString &price) override;

    QListWidget *LevelList() const { return m_list; }
    QLabel *RoomLevelLabel() const { return m_labRoomLv; }
    QLabel *PhoneLabel() const { return m_labPhone; }

public slots:
    void exitDlg();
    void finishDlg();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    std::unique_ptr<CRoomUpgradeBll> m_bll;
    QListWidget *m_list = nullptr;
    QLabel *m_labRoomName = nullptr;
    QLabel *m_labRoomLv = nullptr;
    QLabel *m_labPhone = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnOK = nullptr;
};
