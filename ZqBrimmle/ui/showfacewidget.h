#pragma once

#include <QSize>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QMovie;

/**
 * @brief One cell of the magic-face table: the face's still picture, dimmed
 * at rest, and a preview window above its right edge with the animated
 * picture, the face's title and the hint "点击小图发送" while the pointer is
 * on it. A press sends SignalClicked with the face's name (without "@X")
 * and its animated picture ("@M").
 *
 * The preview window is a top-level window of its own; it goes with its cell.
 */
class ShowFaceWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPreviewWidth = 186;
    static constexpr int kPreviewHeight = 90;
    static constexpr qreal kRestOpacity = 0.6;

    ShowFaceWidget(int index, const QString &name, const QString &file, int width, int height,
                   QWidget *parent = nullptr);
    ~ShowFaceWidget() override;

    /** @brief The name without "@X". */
    QString Name() const { return m_name; }
    /** @brief The animated picture ("@M"). */
    QString File() const { return m_file; }
    int Index() const { return m_index; }
    QWidget *Preview() const { return m_preview; }
    QMovie *Movie() const { return m_movie; }
    QWidget *Background() const { return m_background; }
    qreal Opacity() const;
    QString Title() const;

signals:
    void SignalClicked(QString name, QString file);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void HidePreview();

    QString m_name;
    QString m_file;
    int m_index = 0;
    int m_width = 0;
    int m_height = 0;
    QLabel *m_face = nullptr;
    QWidget *m_background = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_preFace = nullptr;
    QLabel *m_preTitle = nullptr;
    QLabel *m_preText = nullptr;
    QMovie *m_movie = nullptr;
    QSize m_previewFaceSize;
};
