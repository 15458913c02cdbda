#pragma once

#include "basedialog.h"

#include <QImage>
#include <QStringList>

#include <memory>

class QFile;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;

/**
 * @brief The picture viewer of the chat boxes: a still picture drawn
 * scaled and centred (zoomed with the wheel, within a cap) or a GIF played
 * in a label; arrows step through the conversation's pictures, two buttons
 * switch between the normal and the maximised size.
 */
class ShowPictrueDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Border kept around a laid-out picture, in total per axis. */
    static constexpr int kFrame = 140;
    /** @brief Zooming out stops at this picture width. */
    static constexpr int kMinZoomWidth = 128;
    /** @brief Zooming in stops at this multiple of the laid-out size ... */
    static constexpr int kMaxZoomFactor = 8;
    /** @brief ... or at this length of the longer side, whichever is smaller. */
    static constexpr int kMaxZoomSide = 16384;
    /** @brief Size step of one wheel notch. */
    static constexpr int kZoomStep = 20;

    explicit ShowPictrueDialog(QWidget *parent = nullptr,
                               const BaseDialogOptions &options = BaseDialogOptions::Client());
    ~ShowPictrueDialog() override;

    /** @brief Shows @p current (trimmed) out of @p pictures. */
    void SetPictrue(QString current, QStringList pictures);
    /**
     * @brief The desktop area the viewer lays itself out in; an empty
     * rectangle (the default) takes the primary screen's available area.
     */
    void SetScreenArea(const QRect &area) { m_screenArea = area; }
    QRect ScreenArea() const;

    int CurrentIndex() const { return m_curIndex; }
    QString CurrentPictrue() const { return m_curPictrue; }
    /** @brief Where the picture is drawn in the window. */
    QPoint DrawPos() const { return QPoint(m_drawX, m_drawY); }
    /** @brief Where drawing starts inside the scaled picture. */
    QPoint SourcePos() const { return QPoint(m_srcX, m_srcY); }
    /** @brief The current (zoomed) size of the picture. */
    QSize PictrueSize() const { return QSize(m_picWidth, m_picHeight); }
    bool IsStillPictrue() const { return m_still; }
    QSize NormalSize() const { return m_normalSize; }
    /** @brief One wheel notch: positive zooms in, otherwise out. */
    void ZoomStep(int delta);

signals:
    void ClosePictrueDialog();

public slots:
    void onClickClose();
    void onClickToLeft();
    void onClickToRight();
    void onClickShowMin();
    void onClickShowMax();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void LoadCurPictrue();
    bool ShowCurPictrue(const QString &path);
    void LoadPicture(const QString &path, bool fit);
    void InitCurIndex();
    void RescalePictrue();
    void UpdateVisiblePart();
    void CentreIn(const QRect &area);
    QString LocalPath(QString path) const;

    QStringList m_pictures;
    int m_curIndex = -1;
    QString m_curPictrue;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_drawX = 0;
    int m_drawY = 0;
    int m_srcX = 0;
    int m_srcY = 0;
    int m_picWidth = 0;
    int m_picHeight = 0;
    QImage m_loaded;
    QImage m_visiblePart; ///< the part of the scaled picture the window shows, ready to draw
    QSize m_fittedSize;   ///< the size the picture was laid out at; the zoom cap follows it
    bool m_still = false;
    QMovie *m_movie = nullptr;
    std::unique_ptr<QFile> m_movieFile; ///< the GIF the movie reads
    QSize m_normalSize = QSize(-1, -1);
    QRect m_screenArea;

    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnLeft = nullptr;
    QPushButton *m_btnRight = nullptr;
    QPushButton *m_btnShowMin = nullptr;
    QPushButton *m_btnShowMax = nullptr;
    QLabel *m_label = nullptr;
    QHBoxLayout *m_pictureArea = nullptr;
};
