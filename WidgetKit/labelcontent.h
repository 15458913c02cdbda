#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

class QMovie;

/**
 * @brief A label that shows a text, a link or an animated picture and reports
 * clicks. Types: 0 text with link, 1 animated picture file with link,
 * 2 clickable text with hover colour, 3 clickable text with hover underline.
 * Links open only for http and https.
 */
class LabelContent : public QLabel
{
    Q_OBJECT

public:
    LabelContent(int type, const QString &content, const QString &link, QWidget *parent = nullptr);

    int Type() const { return m_type; }
    QMovie *Movie() const { return m_movie; }

signals:
    void LabClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ShowContent();

    int m_type;
    QString m_content;
    QString m_link;
    QMovie *m_movie = nullptr;
    QFont m_font;
};

namespace WidgetKit {
/** @brief Opens @p url in the desktop's browser when its scheme is http or https; otherwise logs it. */
bool OpenWebLink(const QUrl &url);
} // namespace WidgetKit
