#pragma once

#include "WidgetKit/basedialog.h"

#include <QString>

/**
 * @brief Base of the room client's dialogs: the widget kit's frameless dialog
 * (drag by the surface with the left button, snap-back, restore) without its
 * translucency and key filter, painting a one-pixel shadow edge from the
 * eight ":/image/shadow/" pictures. A dialog that wants a translucent
 * background or swallows keys does so itself.
 */
class CBaseDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit CBaseDlg(QWidget *parent = nullptr);
    ~CBaseDlg() override;

    /** @brief The kit's client options less what the room client's dialogs do differently. */
    static BaseDialogOptions Options();

    /**
     * @brief Applies the style sheet in @p path (a resource or a file, UTF-8).
     * An empty path or a missing file changes nothing.
     */
    void LoadStyleSheet(const QString &path);

    /** @brief Target rectangles of the shadow pictures, in ShadowPicturePaths() order. */
    static QList<QRect> ShadowEdgeRects(const QSize &size);
    /** @brief left, right, top, bottom, lefttop, righttop, leftbottom, rightbottom. */
    static QStringList ShadowPicturePaths();

protected:
    void paintEvent(QPaintEvent *event) override;
};

/** @brief Registers the room client's resources (pictures, style sheets); idempotent. */
void InitBrimleResources();

/** @brief Applies the style sheet in @p path to @p widget; an empty path or a missing file changes nothing.
 */
void LoadStyleSheetInto(QWidget *widget, const QString &path);
