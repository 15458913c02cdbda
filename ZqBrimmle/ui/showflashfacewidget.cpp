#include "showflashfacewidget.h"

#include "platform/desktop/screensource.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

ShowFlashFaceWidget::ShowFlashFaceWidget(const QString &file, const QString &picture, QWidget *parent)
    : QWidget(parent), m_file(file)
{
    setObjectName(QStringLiteral("ShowFlashFaceWidget"));
    resize(555, 433);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("labFacePicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_picture);

    setWindowFlags(windowFlags() | Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QWidget{background-color:transparent;}"));
    setGeometry(ScreenSource::Current().Screens().first().available);

    m_page = BuildPage(m_file);
    m_movie = new QMovie(picture, QByteArray(), this);
    m_movie->jumpToFrame(0);
    m_picture->setMovie(m_movie);
    m_movie->start();
    Shape();
}

ShowFlashFaceWidget::~ShowFlashFaceWidget() = default;

QString ShowFlashFaceWidget::BuildPage(const QString &file)
{
    QFile page(QString::fromLatin1(kPageTemplate));
    if (!page.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "face page template missing:" << page.fileName();
        return QString();
    }
    return QString::fromUtf8(page.readAll()).arg(file.toHtmlEscaped());
}

void ShowFlashFaceWidget::keyPressEvent(QKeyEvent *) {}

void ShowFlashFaceWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Shape();
}

void ShowFlashFaceWidget::Shape()
{
    QSize face = m_movie ? m_movie->currentImage().size() : QSize();
    if (face.isEmpty())
        face = QSize(kMaskSide, kMaskSide);
    QRect shape(QPoint(0, 0), face);
    shape.moveCenter(rect().center());
    setMask(QRegion(shape));
}
