#pragma once

#include <QList>
#include <QWidget>

class FilterEngine;
class QHBoxLayout;
class QLabel;
class QPushButton;
class SmallBall;

struct Ui_SelSmllBallWid
{
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *labText = nullptr;
    QHBoxLayout *hBallLay = nullptr;
    QHBoxLayout *HLayoutBtn = nullptr;
    QPushButton *btnSelAll = nullptr;
    QPushButton *btnClear = nullptr;

    void setupUi(QWidget *row);
};

/**
 * @brief One position's row of digit balls. Every pick goes straight into
 * the engine's digit store; the row keeps only each ball's selected flag.
 */
class SelSmllBallWid : public QWidget
{
    Q_OBJECT

public:
    SelSmllBallWid(FilterEngine &engine, int position, QWidget *parent = nullptr);
    ~SelSmllBallWid() override;

    int Position() const { return position; }
    const QList<SmallBall *> &Balls() const { return balls; }
    /** @brief Caption of a position: 个 十 百 千 万; empty for any other. */
    static QString PositionCaption(int position);

    static const char *const kPickedLook;
    static const char *const kEmptyLook;

public slots:
    void on_btnSelAll_clicked();
    void on_btnClear_clicked();
    void SaveSelBallNum(bool bIsSel, int iNum);

private:
    void ShowLabelLook(bool picked);

    FilterEngine &engine;
    int position;
    QList<SmallBall *> balls;
    Ui_SelSmllBallWid *ui;
};
