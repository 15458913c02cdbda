#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

/**
 * @brief A clickable label that draws a random four-character check code
 * (the feedback window compares what the user types with it).
 */
class MyLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MyLabel(QWidget *parent = nullptr);

    /** @brief Paints a new code, the first character at @p x, each next one @p step further right. */
    void CreateCheckCodeImage(int x, int step);
    /** @brief The code in lower case, blanks trimmed (the kept code is changed too). */
    QString GetCheckCode();
    QImage Image() const { return m_image; }

    /** @brief The 62 characters a code is drawn from ("G" twice, no "J"). */
    static const char *const kAlphabet;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_checkCode;
    QImage m_image;
};
