/*
 * Shows one picture at a time, either a still picture painted on the dialog itself or a GIF played
 * in a label. SetPictrue, the arrows and the size buttons lead to ShowCurPictrue, which plays a
 * GIF itself and returns false, or returns true so that the caller reads a still image. The caller
 * then puts a target size into m_picWidth and m_picHeight and ends in RescalePictrue, which works
 * out the offsets and the cropped image that paintEvent draws. Wheel zoom changes the target size
 * and joins at RescalePictrue. LoadPicture fits to the window, so the window must have its new
 * size before that call.
 */
#include "showpictruedialog.h"

#include "chatfolders.h"
#include "iwidgetkitowner.h"
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The starting size is also the threshold in LoadCurPictrue: less the frame of 140, a picture of
// up to 472 x 274 leaves the window as it is.
const int kInitialWidth = 612;
const int kInitialHeight = 414;
// These two apply when just one side of the framed picture outgrows the starting size: the
// picture's shape picks which side of the window gets a fixed length.
const int kWideHeight = 554;
const int kTallWidth = 752;
} // namespace

ShowPictrueDialog::ShowPictrueDialog(QWidget *parent, const BaseDialogOptions &options)
    : BaseDialog(options, parent)
{
    WidgetKit::InitResources();
    // Creates the buttons and the label, so it has to run before the hide, show and connect calls
    // below.
    BuildForm();
    SetDialogStyle(QStringLiteral(":/qss/showpictruedialog.qss"));
    setWindowFlags(windowFlags() | Qt::Tool);
    m_still = false;
    setFixedSize(kInitialWidth, kInitialHeight);
    // An invalid size tells onClickShowMin to leave the window size alone until a still picture
    // has been laid out.
    m_normalSize = QSize(-1, -1);
    m_btnShowMin->hide();
    m_btnShowMax->show();
    m_movie = new QMovie(this);

    connect(m_btnClose, &QPushButton::clicked, this, &ShowPictrueDialog::onClickClose);
    connect(m_btnLeft, &QPushButton::clicked, this, &ShowPictrueDialog::onClickToLeft);
    connect(m_btnRight, &QPushButton::clicked, this, &ShowPictrueDialog::onClickToRight);
    connect(m_btnShowMin, &QPushButton::clicked, this, &ShowPictrueDialog::onClickShowMin);
    connect(m_btnShowMax, &QPushButton::clicked, this, &ShowPictrueDialog::onClickShowMax);
}

ShowPictrueDialog::~ShowPictrueDialog()
{
    // The movie is a child object and outlives the members, while m_movieFile is destroyed right
    // after this body; the movie must drop its device first or it would hold a dangling pointer.
    m_movie->stop();
    m_movie->setFileName(QString()); // lets go of the file before it goes
}

void ShowPictrueDialog::BuildForm()
{
    setObjectName(QStringLiteral("ShowPictrueDialog"));
    setWindowTitle(QStringLiteral("Form"));
    // Three rows: the close button, the picture between the two arrow columns, and the size
    // buttons. Widgets get the dialog as parent; the nested layouts are owned through the outer
    // one.
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setContentsMargins(3, 3, 3, 3);

    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setContentsMargins(0, 0, 6, 0);
    top->addItem(new QSpacerItem(248, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_btnClose->setMinimumSize(24, 22);
    m_btnClose->setMaximumSize(24, 22);
    top->addWidget(m_btnClose);
    outer->addLayout(top);

    auto *middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout_4"));
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setObjectName(QStringLiteral("verticalLayout"));
    leftColumn->setContentsMargins(20, 0, 0, 0);
    leftColumn->addItem(new QSpacerItem(16, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_btnLeft = new QPushButton(this);
    m_btnLeft->setObjectName(QStringLiteral("pushButtonToLeft"));
    m_btnLeft->setFixedSize(19, 19);
    leftColumn->addWidget(m_btnLeft);
    leftColumn->addItem(new QSpacerItem(16, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    middle->addLayout(leftColumn);

    // Kept as a member because the arrow handlers change its margins when an end of the list is
    // reached.
    m_pictureArea = new QHBoxLayout;
    m_pictureArea->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_pictureArea->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *labelColumn = new QVBoxLayout;
    labelColumn->setObjectName(QStringLiteral("verticalLayout_3"));
    labelColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Serves GIFs alone; for a still picture it is hidden and the dialog paints underneath.
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    labelColumn->addWidget(m_label);
    labelColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pictureArea->addLayout(labelColumn);
    m_pictureArea->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    middle->addLayout(m_pictureArea);

    auto *rightColumn = new QVBoxLayout;
    rightColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    rightColumn->setContentsMargins(0, 0, 20, 0);
    rightColumn->addItem(new QSpacerItem(16, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_btnRight = new QPushButton(this);
    m_btnRight->setObjectName(QStringLiteral("pushButtonToRight"));
    m_btnRight->setFixedSize(19, 19);
    rightColumn->addWidget(m_btnRight);
    rightColumn->addItem(new QSpacerItem(16, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    middle->addLayout(rightColumn);
    // The stretch of 1 gives the extra height to the picture row; the rows above and below keep
    // their own height.
    outer->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnShowMin = new QPushButton(this);
    m_btnShowMin->setObjectName(QStringLiteral("pushButtonShowMin"));
    m_btnShowMin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnShowMin->setFixedSize(26, 26);
    bottom->addWidget(m_btnShowMin);
    m_btnShowMax = new QPushButton(this);
    m_btnShowMax->setObjectName(QStringLiteral("pushButtonShowMax"));
    m_btnShowMax->setFixedSize(26, 26);
    bottom->addWidget(m_btnShowMax);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(bottom);
}

QRect ShowPictrueDialog::ScreenArea() const
{
    if (!m_screenArea.isEmpty())
        return m_screenArea;
    // Without any screen a fixed 1024 x 768 area keeps the size calculations working.
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void ShowPictrueDialog::SetPictrue(QString current, QStringList pictures)
{
    // The list is stored untrimmed and unresolved, and InitCurIndex looks for the resolved path in
    // it, so its entries should already be full-size local paths.
    m_curPictrue = current.trimmed();
    m_pictures = pictures;
    LoadCurPictrue();
}

QString ShowPictrueDialog::LocalPath(QString path) const
{
    // A file link is turned into a plain path first, because the full-size lookup is given paths.
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = ChatFolderPaths::LocalPathOfLink(path);
    return ChatFolderPaths::FullSizePictruePath(path, WidgetKit::Owner().GetChatFolders());
}

void ShowPictrueDialog::CentreIn(const QRect &area)
{
    // Reads the current width and height, so call it after setFixedSize. A 940 x 740 window in a
    // 1920 x 1040 area at the origin goes to (490, 150).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void ShowPictrueDialog::LoadCurPictrue()
{
    if (m_curPictrue.isEmpty())
        return;
    m_curPictrue = LocalPath(m_curPictrue);
    const bool several = m_pictures.size() > 1;
    m_btnLeft->setVisible(several);
    m_btnRight->setVisible(several);

    // False means a GIF is already playing or there is no path; the repaint then clears away a
    // still picture painted before.
    if (!ShowCurPictrue(m_curPictrue)) {
        update();
        return;
    }
    m_loaded = PictureFile::ReadImage(m_curPictrue);
    QSize size = m_loaded.size();
    const QRect area = ScreenArea();
    // The window size the picture would need with its frame: 800 x 600 asks for 940 x 740.
    const int w = size.width() + kFrame;
    const int h = size.height() + kFrame;
    if (m_loaded.isNull()) {
        // Nothing to draw; the window keeps its size.
    } else if (area.width() < w || area.height() < h) {
        // Too big for the area: the window fills it and the picture shrinks into what the frame
        // leaves. In a 1920 x 1040 area the room is 1780 x 900, so a 4000 x 3000 picture becomes
        // 1200 x 900.
        size = size.scaled(area.width() - kFrame, area.height() - kFrame, Qt::KeepAspectRatio);
        setFixedSize(area.size());
        move(area.topLeft());
        m_btnShowMax->hide();
        m_btnShowMin->show();
    } else if (w > kInitialWidth && h > kInitialHeight) {
        setFixedSize(w, h);
        CentreIn(area);
        m_btnShowMax->show();
        m_btnShowMin->hide();
    } else if (w > kInitialWidth || h > kInitialHeight) {
        // One side fits the starting window and the other does not. A 1000 x 200 picture gives a
        // 1140 x 554 window, a 300 x 600 one gives 752 x 740. When neither side is too long, no
        // branch runs and the window keeps its size.
        if (size.width() > size.height())
            setFixedSize(w, kWideHeight);
        else
            setFixedSize(kTallWidth, h);
        CentreIn(area);
        m_btnShowMax->show();
        m_btnShowMin->hide();
    }
    m_picWidth = size.width();
    m_picHeight = size.height();
    // Fixed here and not changed by zooming, so the zoom cap does not grow along with the picture.
    m_fittedSize = size;
    m_viewWidth = width();
    m_viewHeight = height();
    // The size that onClickShowMin goes back to; stepping with the arrows does not change it.
    m_normalSize = this->size();
    InitCurIndex();
    RescalePictrue();
}

bool ShowPictrueDialog::ShowCurPictrue(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The movie must stop and release its device before reset() destroys the file it reads from.
    m_movie->stop();
    m_movie->setFileName(QString());
    m_movieFile.reset();
    if (ChatFolderPaths::FileSuffix(path) != QLatin1String("gif")) {
        m_label->hide();
        // The buttons follow the window's present width: once it is as wide as the area, the
        // button for going back is offered.
        const bool narrower = width() < ScreenArea().width();
        m_btnShowMax->setVisible(narrower);
        m_btnShowMin->setVisible(!narrower);
        m_still = true;
        return true;
    }
    // When the file cannot be opened the movie keeps its empty source, and the label has no frame
    // to show.
    m_movieFile = PictureFile::Open(path);
    if (m_movieFile)
        m_movie->setDevice(m_movieFile.get());
    m_label->setMovie(m_movie);
    m_label->show();
    // The label takes its size from the movie's current frame, so a first frame must exist before
    // adjustSize and the centring.
    m_movie->jumpToFrame(0);
    m_label->adjustSize();
    m_label->move((width() - m_label->width()) / 2, (height() - m_label->height()) / 2);
    m_label->setAlignment(Qt::AlignCenter);
    m_movie->setCacheMode(QMovie::CacheNone);
    m_movie->start();
    // Keeps paintEvent from drawing the last still picture behind the GIF and makes the wheel do
    // nothing.
    m_still = false;
    m_btnLeft->hide();
    m_btnRight->hide();
    m_btnShowMin->hide();
    m_btnShowMax->hide();
    return false;
}

void ShowPictrueDialog::LoadPicture(const QString &path, bool fit)
{
    if (!ShowCurPictrue(path)) {
        update();
        return;
    }
    m_loaded = PictureFile::ReadImage(path);
    QSize size = m_loaded.size();
    const QSize room(width() - kFrame, height() - kFrame);
    // Here the window stays and the picture adapts. In a 940 x 740 window the room is 800 x 600: a
    // 1600 x 900 picture becomes 800 x 450, while a 400 x 300 one keeps its size, or grows to 800
    // x 600 when fit is set.
    if (fit || width() < size.width() + kFrame || height() < size.height() + kFrame)
        size = size.scaled(room, Qt::KeepAspectRatio);
    m_viewWidth = width();
    m_viewHeight = height();
    m_picWidth = size.width();
    m_picHeight = size.height();
    m_fittedSize = size;
    RescalePictrue();
}

void ShowPictrueDialog::InitCurIndex()
{
    if (m_curPictrue.isEmpty())
        return;
    m_label->setAlignment(Qt::AlignCenter);
    m_movie->setCacheMode(QMovie::CacheNone);
    // Gives -1 when the picture is not in the list; the right arrow then starts at entry 0 and the
    // left one hides itself.
    m_curIndex = m_pictures.indexOf(m_curPictrue);
}

void ShowPictrueDialog::RescalePictrue()
{
    // Restores the image's proportions after ZoomStep has changed both sides by the same amount. A
    // 400 x 200 image asked for at 420 x 220 becomes 420 x 210. The lower bound of 1 keeps a side
    // from reaching zero or less.
    const QSize scaled = m_loaded.isNull() ? QSize(0, 0)
                                           : m_loaded.size().scaled(qMax(m_picWidth, 1), qMax(m_picHeight, 1),
                                                                    Qt::KeepAspectRatio);
    m_picWidth = scaled.width();
    m_picHeight = scaled.height();
    // On each axis either the picture is centred or its middle part is shown, so one of the two
    // offsets is 0. In a view 612 wide, a picture 300 wide is drawn at 156, and one 1000 wide
    // starts at its column 194.
    if (m_viewWidth < m_picWidth) {
        m_drawX = 0;
        m_srcX = (m_picWidth - m_viewWidth) / 2;
    } else {
        m_drawX = (m_viewWidth - m_picWidth) / 2;
        m_srcX = 0;
    }
    if (m_viewHeight < m_picHeight) {
        m_drawY = 0;
        m_srcY = (m_picHeight - m_viewHeight) / 2;
    } else {
        m_drawY = (m_viewHeight - m_picHeight) / 2;
        m_srcY = 0;
    }
    UpdateVisiblePart();
    update();
}

void ShowPictrueDialog::UpdateVisiblePart()
{
    // Only the part of the zoomed picture inside the window is made, so a
    // large zoom costs no more memory than the window, and a repaint only
    // draws this ready image.
    m_visiblePart = QImage();
    if (m_loaded.isNull() || m_picWidth <= 0 || m_picHeight <= 0)
        return;
    const int visibleW = qMin(m_picWidth, m_viewWidth);
    const int visibleH = qMin(m_picHeight, m_viewHeight);
    if (visibleW <= 0 || visibleH <= 0)
        return;
    // Image pixels per zoomed pixel. A 400 x 200 image zoomed to 800 x 400 in a 612 x 414 window
    // has a factor of 0.5 and m_srcX of 94, so 306 columns from column 47 are stretched to 612.
    const double sx = double(m_loaded.width()) / m_picWidth;
    const double sy = double(m_loaded.height()) / m_picHeight;
    QRect source(int(m_srcX * sx), int(m_srcY * sy), qMax(1, int(visibleW * sx + 0.5)),
                 qMax(1, int(visibleH * sy + 0.5)));
    // Rounding can push the rectangle past the image's edge, and copy() would fill the excess with
    // blank pixels.
    source = source.intersected(m_loaded.rect());
    const QImage part = source == m_loaded.rect() ? m_loaded : m_loaded.copy(source);
    m_visiblePart = part.scaled(visibleW, visibleH, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ShowPictrueDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QPen(QColor(73, 73, 73, 255), 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(28, 28, 28, 178));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(rect(), 4, 4);
    // The offsets and the image come ready from RescalePictrue, so painting does no scaling.
    if (m_still && !m_visiblePart.isNull())
        painter.drawImage(m_drawX, m_drawY, m_visiblePart);
}

void ShowPictrueDialog::mouseMoveEvent(QMouseEvent *event)
{
    BaseDialog::mouseMoveEvent(event);
}

void ShowPictrueDialog::ZoomStep(int delta)
{
    // RescalePictrue works with these copies, so they are brought up to date with the window
    // first.
    m_viewWidth = width();
    m_viewHeight = height();
    if (delta > 0) {
        // A picture laid out at 400 x 200 can grow until its longer side is 3200; from a longer
        // side of 2048 upwards the limit is 16384.
        const int cap =
            qMin(kMaxZoomSide, kMaxZoomFactor * qMax(m_fittedSize.width(), m_fittedSize.height()));
        if (qMax(m_picWidth, m_picHeight) + kZoomStep > cap)
            return;
        m_picWidth += kZoomStep;
        m_picHeight += kZoomStep;
    } else if (m_picWidth > kMinZoomWidth) {
        m_picWidth -= kZoomStep;
        m_picHeight -= kZoomStep;
    } else {
        return;
    }
    RescalePictrue();
}

void ShowPictrueDialog::wheelEvent(QWheelEvent *event)
{
    if (m_still)
        ZoomStep(event->angleDelta().y());
    event->accept();
}

void ShowPictrueDialog::onClickToLeft()
{
    // The arrow disappears on the click that finds nothing further, not on arrival at the first
    // picture.
    if (m_curIndex - 1 < 0) {
        m_btnLeft->hide();
        m_pictureArea->setContentsMargins(20, 0, 0, 0);
        return;
    }
    m_curPictrue = m_pictures.at(m_curIndex - 1);
    m_btnRight->show();
    m_pictureArea->setContentsMargins(0, 0, 0, 0);
    // The index moves before the file is checked, so the next click goes on past an entry whose
    // file is missing.
    --m_curIndex;
    const QString path = LocalPath(m_curPictrue);
    if (QFileInfo(path).isFile())
        LoadPicture(path, false);
}

void ShowPictrueDialog::onClickToRight()
{
    if (m_curIndex + 1 >= m_pictures.size()) {
        m_btnRight->hide();
        m_pictureArea->setContentsMargins(0, 0, 20, 0);
        return;
    }
    m_curPictrue = m_pictures.at(m_curIndex + 1);
    m_btnLeft->show();
    m_pictureArea->setContentsMargins(0, 0, 0, 0);
    ++m_curIndex;
    const QString path = LocalPath(m_curPictrue);
    if (QFileInfo(path).isFile())
        LoadPicture(path, false);
}

void ShowPictrueDialog::onClickShowMax()
{
    const QRect area = ScreenArea();
    // Resized before LoadPicture, which takes the room from the window; fit is set so that small
    // pictures are enlarged too.
    setFixedSize(area.size());
    move(area.topLeft());
    m_btnShowMax->hide();
    m_btnShowMin->show();
    const QString path = LocalPath(m_curPictrue);
    if (QFileInfo(path).isFile())
        LoadPicture(path, true);
}

void ShowPictrueDialog::onClickShowMin()
{
    // The normal size has to be back before centring and before LoadPicture fits the picture to
    // it.
    if (m_normalSize.isValid())
        setFixedSize(m_normalSize);
    CentreIn(ScreenArea());
    m_btnShowMin->hide();
    m_btnShowMax->show();
    const QString path = LocalPath(m_curPictrue);
    if (QFileInfo(path).isFile())
        LoadPicture(path, false);
}

void ShowPictrueDialog::onClickClose()
{
    close();
    emit ClosePictrueDialog();
}
