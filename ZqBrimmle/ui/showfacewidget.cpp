#include "showfacewidget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace {

const char *const kRestStyle = "#pBackgroundWid{background-color: #ffffff;border: 0px solid #1d92eb;}";
const char *const kHoverStyle = "#pBackgroundWid{background-color: #ffffff;border: 1px solid #1d92eb;}";
constexpr int kPreFaceSide = 76;

} // namespace

ShowFaceWidget::ShowFaceWidget(int index, const QString &name, const QString &file, int width, int height,
                               QWidget *parent)
    : QWidget(parent), m_name(name), m_file(file), m_index(index), m_width(width), m_height(height)
{
    setObjectName(QStringLiteral("ShowFaceUI"));

    // The cell.
    m_face = new QLabel(this);
    auto *cellLayout = new QHBoxLayout(this);
    cellLayout->setContentsMargins(1, 1, 1, 1);
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("pBackgroundWid"));
    m_background->setAttribute(Qt::WA_StyledBackground);
    m_background->setStyleSheet(QString::fromUtf8(kRestStyle));
    cellLayout->addWidget(m_background);
    auto *backLayout = new QHBoxLayout(m_background);
    backLayout->setContentsMargins(4, 0, 0, 0);
    backLayout->addWidget(m_face);

    // The preview, a window of its own.
    m_preview = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    m_preview->setObjectName(QStringLiteral("pWidgetShowBigFace"));
    m_preview->setAttribute(Qt::WA_StyledBackground);
    m_preview->setStyleSheet(
        QStringLiteral("#pWidgetShowBigFace{border-image:url(:/image/PublicImage/preFace.png);}"));
    m_preFace = new QLabel(m_preview);
    m_preFace->setObjectName(QStringLiteral("labPreFace"));
    m_preFace->setStyleSheet(QStringLiteral("#labPreFace{border: 1px solid #ccd7e3;}"));
    m_preFace->setFixedSize(kPreFaceSide, kPreFaceSide);
    m_preTitle = new QLabel(m_preview);
    m_preTitle->setObjectName(QStringLiteral("labPreTitle"));
    m_preTitle->setStyleSheet(QStringLiteral("#labPreTitle{color: #323232; font: bold 14px \"宋体\";}"));
    m_preTitle->setWordWrap(true);
    m_preTitle->setTextFormat(Qt::PlainText);
    m_preText = new QLabel(m_preview);
    m_preText->setObjectName(QStringLiteral("labPreFaceText"));
    m_preText->setStyleSheet(QStringLiteral("#labPreFaceText{color: #1d92eb; font:12px \"宋体\";}"));
    m_preText->setText(QStringLiteral("点击小图发送"));
    auto *previewLayout = new QHBoxLayout(m_preview);
    previewLayout->setContentsMargins(9, 9, 9, 9);
    // The preview keeps its 186 x 90 even where the face and margins ask for more.
    previewLayout->setSizeConstraint(QLayout::SetNoConstraint);
    previewLayout->addWidget(m_preFace);
    auto *textLayout = new QVBoxLayout;
    textLayout->setContentsMargins(6, 8, 0, 0);
    textLayout->addWidget(m_preTitle);
    textLayout->addWidget(m_preText);
    previewLayout->addLayout(textLayout);
    m_movie = new QMovie(m_preview);
    m_preFace->setMovie(m_movie);

    // The pictures: the still one here, the animated one in the preview.
    m_face->setPixmap(QPixmap(m_file));
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(kRestOpacity);
    m_face->setGraphicsEffect(m_opacity);
    m_file.replace(QStringLiteral("@X"), QStringLiteral("@M"));
    m_movie->setFileName(m_file);
    const QSize size = QImageReader(m_file).size();
    if (size.isValid()) {
        m_previewFaceSize = size;
        m_preFace->setFixedSize(size);
    }
    m_name.remove(QStringLiteral("@X"));
    m_preTitle->setText(QString(m_name).remove(QStringLiteral(".gif")));
}

ShowFaceWidget::~ShowFaceWidget()
{
    delete m_preview;
}

qreal ShowFaceWidget::Opacity() const
{
    return m_opacity->opacity();
}

QString ShowFaceWidget::Title() const
{
    return m_preTitle->text();
}

void ShowFaceWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit SignalClicked(m_name, m_file);
}

void ShowFaceWidget::HidePreview()
{
    m_preview->hide();
    m_movie->stop();
    m_background->setStyleSheet(QString::fromUtf8(kRestStyle));
}

void ShowFaceWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    HidePreview();
}

void ShowFaceWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    const QPoint corner = mapToGlobal(QPoint(rect().right(), rect().top()));
    m_preview->setGeometry(corner.x() + 1, corner.y() - kPreviewHeight, kPreviewWidth, kPreviewHeight);
    m_preview->show();
    m_movie->start();
    m_background->setStyleSheet(QString::fromUtf8(kHoverStyle));
    m_opacity->setOpacity(1.0);
}

void ShowFaceWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    HidePreview();
    m_opacity->setOpacity(kRestOpacity);
}
