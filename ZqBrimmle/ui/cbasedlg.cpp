/*
 * Gives the client's dialogs their common base: registered resources, a style sheet loader and a
 * one-pixel edge painted from eight pictures. The constructor registers the resources, so a
 * derived constructor can load a style sheet from ":/" at once. paintEvent pairs
 * ShadowPicturePaths with ShadowEdgeRects by index, so both lists must keep the same order and
 * length.
 */
#include "cbasedlg.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

// Must stay outside any namespace, because Q_INIT_RESOURCE does not work inside one.
void InitBrimleResources()
{
    Q_INIT_RESOURCE(brimle);
}

void LoadStyleSheetInto(QWidget *widget, const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    widget->setStyleSheet(QString::fromUtf8(file.readAll()));
    file.close();
}

BaseDialogOptions CBaseDlg::Options()
{
    BaseDialogOptions options = BaseDialogOptions::Client();
    options.translucentBackground = false; // the prompt dialog sets it itself
    options.keyFilter = false;             // Escape rejects, as in any dialog
    return options;
}

CBaseDlg::CBaseDlg(QWidget *parent) : BaseDialog(Options(), parent)
{
    InitBrimleResources();
}

CBaseDlg::~CBaseDlg() = default;

void CBaseDlg::LoadStyleSheet(const QString &path)
{
    LoadStyleSheetInto(this, path);
}

QStringList CBaseDlg::ShadowPicturePaths()
{
    return {
        QStringLiteral(":/image/shadow/left.png"),       QStringLiteral(":/image/shadow/right.png"),
        QStringLiteral(":/image/shadow/top.png"),        QStringLiteral(":/image/shadow/bottom.png"),
        QStringLiteral(":/image/shadow/lefttop.png"),    QStringLiteral(":/image/shadow/righttop.png"),
        QStringLiteral(":/image/shadow/leftbottom.png"), QStringLiteral(":/image/shadow/rightbottom.png")};
}

QList<QRect> CBaseDlg::ShadowEdgeRects(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    // The sides stop short of the corners. For 100 by 50 the left side is (0, 1, 1, 48), the top
    // (1, 0, 98, 1) and the last corner sits at (99, 49).
    return {QRect(0, 1, 1, h - 2),     QRect(w - 1, 1, 1, h - 2), QRect(1, 0, w - 2, 1),
            QRect(1, h - 1, w - 2, 1), QRect(0, 0, 1, 1),         QRect(w - 1, 0, 1, 1),
            QRect(0, h - 1, 1, 1),     QRect(w - 1, h - 1, 1, 1)};
}

void CBaseDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();
    const QStringList paths = ShadowPicturePaths();
    const QList<QRect> targets = ShadowEdgeRects(size());
    for (int i = 0; i < paths.size(); ++i) {
        const QRect &target = targets.at(i);
        // At a width of 2 the top and bottom sides have width 0 and are skipped.
        if (target.width() <= 0 || target.height() <= 0)
            continue;
        const QPixmap picture(paths.at(i)); // QPixmap keeps loaded files in its cache
        if (picture.isNull())
            continue;
        painter.drawPixmap(target,
                           picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter.restore();
}
