#pragma once

#include <QLabel>

/** @brief One clickable digit ball of a position row; any mouse button toggles it. */
class SmallBall : public QLabel
{
    Q_OBJECT

public:
    explicit SmallBall(int number, QWidget *parent = nullptr);

    int Number() const { return number; }
    bool IsSelected() const { return selected; }

signals:
    void sendSmallBallNum(bool selected, int number);
    void setComBoxSel(int number);

public slots:
    void mousePressEvent(QMouseEvent *event) override;
    void setSmallBallBackground(bool bClickState);
    QString getSmallBallNum();

private:
    int number;
    bool selected = false;
};
