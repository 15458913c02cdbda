#pragma once

#include <QLabel>

/** @brief A clickable picture tile of the head-picture chooser. */
class PicShowFram : public QLabel
{
    Q_OBJECT

public:
    explicit PicShowFram(QWidget *parent = nullptr);
    PicShowFram(int id, QString path, QString text, int width, int height, QWidget *parent = nullptr);

    QString GetTilePath() const { return m_path; }
    int Id() const { return m_id; }

signals:
    void savePicPath(int id, QString path, QString text);

public slots:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_path;
    QString m_text;
    int m_id = 0;
};
