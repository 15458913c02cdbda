#pragma once

#include <QWidget>

class QLabel;

/** @brief One row of the room upgrade list: level name, members, tips and private messages per day, price. */
class croomupdateitem : public QWidget
{
    Q_OBJECT

public:
    explicit croomupdateitem(QWidget *parent = nullptr);
    ~croomupdateitem() override;

    void SetRoomLevel(const QString &text);
    void SetPersonalNum(const QString &text);
    void SetTipsAir(const QString &text);
    void SetPersonMsg(const QString &text);
    void SetMoney(const QString &text);
    /** @brief Reads the UTF-8 style sheet at @p path and sets it; an empty path does nothing. */
    void InitUIStyle(const QString &path);

private:
    QLabel *m_labRoomLevel = nullptr;
    QLabel *m_labPersonalNum = nullptr;
    QLabel *m_labTipsAir = nullptr;
    QLabel *m_labPersonMsg = nullptr;
    QLabel *m_labMoney = nullptr;
};
