/*
 * Shows the image files of a folder as a grid of hoverable, clickable cells and passes the chosen
 * one to an insert target. The constructor builds the form and the preview, then loads the grid:
 * addFacePic reads the names and addPicToWidget makes one cell for each grid position. A face is
 * known everywhere by row * kColumns + column, the key into m_faceNames, and m_faceCount separates
 * real faces from empty cells. Hover signals from the cells drive the one shared preview, while
 * the table's click signal leads to faceShow.
 */
#include "facewidget.h"

#include "ifaceinserttarget.h"
#include "iwidgetkitowner.h"
#include "zqfacelistwidget.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

FaceWidget::FaceWidget(IFaceInsertTarget *target, QWidget *parent, const QString &faceFolder,
                       const BaseDialogOptions &options)
    : BaseDialog(options, parent), m_target(target), m_faceFolder(faceFolder)
{
    // Has to be settled before addPicToWidget below, which lists this folder and hands it to the
    // cells.
    if (m_faceFolder.isEmpty())
        m_faceFolder = WidgetKit::Owner().GetChatFolders().faceFolder;
    BuildForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    // The table exists only after BuildForm, so the filter and the click connection must follow
    // it.
    m_table->installEventFilter(this);
    m_faceCount = 0;
    m_faceNames.clear();
    connect(m_table, &QTableWidget::cellClicked, this, &FaceWidget::faceShow);
    BuildPreview();
    addPicToWidget();
}

FaceWidget::~FaceWidget()
{
    // The movie is created without a parent and QLabel does not take ownership, so it is deleted
    // by hand; the widgets go with their parents.
    delete m_previewMovie;
}

void FaceWidget::BuildForm()
{
    setObjectName(QStringLiteral("FaceWidget"));
    setWindowTitle(QStringLiteral("FaceWidget"));
    resize(400, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_topWidget = new QWidget(this);
    m_topWidget->setObjectName(QStringLiteral("topWidget"));
    m_topWidget->setContentsMargins(10, 10, 10, 10);
    m_topWidget->setStyleSheet(QStringLiteral("QWidget#topWidget{background-color: white; border: 1px solid "
                                              "#0dafef; border-bottom-color: white;}"));
    m_topWidget->setAttribute(Qt::WA_StyledBackground);
    auto *topLayout = new QVBoxLayout(m_topWidget);
    topLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);

    m_table = new QTableWidget(kRows, kColumns, m_topWidget);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    for (QHeaderView *header : {m_table->horizontalHeader(), m_table->verticalHeader()}) {
        header->setMinimumSectionSize(29);
        header->setDefaultSectionSize(29);
    }
    m_table->setStyleSheet(QStringLiteral("border: 1px solid #e7e8e9"));
    // Ten columns of 29 pixels plus a 1 pixel border on both sides make 292, five rows make 147.
    // The scroll bars are off, so a change to kColumns, kRows or the section size needs new
    // numbers here.
    m_table->setFixedSize(292, 147);
    topLayout->addWidget(m_table);
    layout->addWidget(m_topWidget);

    auto *triangleLayout = new QHBoxLayout;
    triangleLayout->setObjectName(QStringLiteral("hBottomTtriangleLay"));
    triangleLayout->setSpacing(0);
    m_bottomTriangle = new QLabel(this);
    m_bottomTriangle->setObjectName(QStringLiteral("labBottomTtriangle"));
    m_bottomTriangle->setMinimumHeight(6);
    m_bottomTriangle->setMaximumHeight(6);
    m_bottomTriangle->setStyleSheet(
        QStringLiteral("QLabel#labBottomTtriangle{border-image: url(:/images/face/angle.png);}"));
    triangleLayout->addWidget(m_bottomTriangle);
    layout->addLayout(triangleLayout);
}

// The preview is a child of the dialog but in none of its layouts, so that it can float above the
// table; showBigFacePic places it.
void FaceWidget::BuildPreview()
{
    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("showSelWid"));
    m_preview->setFixedSize(89, 88);
    m_preview->setAttribute(Qt::WA_StyledBackground);
    m_preview->setStyleSheet(QStringLiteral("#showSelWid{ border: 1px solid #0dafef;}"));
    auto *layout = new QVBoxLayout(m_preview);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_previewPicture = new QLabel(m_preview);
    m_previewPicture->setObjectName(QStringLiteral("FaceLab"));
    m_previewCaption = new QLabel(m_preview);
    m_previewCaption->setObjectName(QStringLiteral("FaceName"));
    m_previewCaption->setFixedHeight(17);
    m_previewCaption->setAlignment(Qt::AlignCenter);
    m_previewCaption->setStyleSheet(
        QStringLiteral("#FaceName{background-color: #f3f3f4; font: 9pt \"微软雅黑\"; color: #565656;}"));
    layout->addWidget(m_previewPicture);
    layout->addWidget(m_previewCaption);
    m_preview->installEventFilter(this);
    m_preview->hide();
}

// On a missing folder it returns before touching anything, so the earlier names and count stay
// valid. Otherwise the files, sorted by name without regard to case, are numbered from 0, and this
// number decides the cell each one gets.
bool FaceWidget::addFacePic()
{
    QDir dir(m_faceFolder);
    if (m_faceFolder.isEmpty() || !dir.exists()) {
        qDebug() << "face folder isnot exists!!";
        return false;
    }
    const QStringList names = dir.entryList({QStringLiteral("*.gif"), QStringLiteral("*.png")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    m_table->clearContents();
    m_faceNames.clear();
    for (int i = 0; i < names.size(); ++i)
        m_faceNames.insert(i, names.at(i));
    // Counts all files found, while the grid has room for the first 50.
    m_faceCount = names.size();
    return true;
}

bool FaceWidget::addPicToWidget()
{
    if (!addFacePic()) {
        qDebug() << "Add facePic to tablewidget faile!!";
        return false;
    }
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            const QString name = m_faceNames.value(index);
            // Positions past the last file get an empty name. With 30 faces, indexes 30 to 49 are
            // filled this way, but m_faceCount stays 30, and that is what makes hovering and
            // clicking ignore them.
            m_faceNames.insert(index, name);
            auto *cell = new ZqFaceListWidget(m_table, m_faceFolder, name, row, column);
            connect(cell, &ZqFaceListWidget::ChangeBig, this, &FaceWidget::showBigFacePic);
            connect(cell, &ZqFaceListWidget::ChangeSmall, this, &FaceWidget::hideBigFacePic);
            m_cells.append(cell);
            m_table->setCellWidget(row, column, cell);
        }
    }
    return true;
}

// Leaving a cell keeps the preview up; it is hidden when an empty cell is hovered or through
// HidePreview, and the next face simply replaces its content.
void FaceWidget::hideBigFacePic() {}

// "1smile.gif" becomes "smile". Since the cut is at the first dot, "a.b.gif" has the stem "a" and
// an empty caption.
QString FaceWidget::CaptionOf(const QString &fileName)
{
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    return stem.mid(1);
}

QString FaceWidget::PreviewCaption() const
{
    return m_previewCaption->text();
}

void FaceWidget::showBigFacePic(int row, int column, QString path)
{
    const int index = row * kColumns + column;
    // An empty cell has nothing to show and also takes down the preview of the face hovered
    // before.
    if (index > m_faceCount - 1) {
        if (m_preview->isVisible())
            m_preview->hide();
        return;
    }
    // One movie exists at a time; the label does not own it, so the previous one is freed here
    // before the pointer is overwritten.
    delete m_previewMovie;
    m_previewPicture->setStyleSheet(QStringLiteral("#FaceLab{ background-color: white;}"));
    m_previewMovie = new QMovie;
    m_previewMovie->stop();
    m_previewMovie->setFileName(path);
    m_previewMovie->setCacheMode(QMovie::CacheAll);
    m_previewPicture->setMovie(m_previewMovie);
    m_previewPicture->setAlignment(Qt::AlignCenter);
    m_previewMovie->start();

    m_previewCaption->setText(CaptionOf(m_faceNames.value(index)));

    // The table sits inside m_topWidget while the preview is a child of the dialog, so the table's
    // origin is mapped to the dialog's coordinates first.
    const QRect table(m_table->mapTo(this, QPoint(0, 0)), m_table->size());
    const int top = table.top() + table.height() - m_preview->height();
    // For columns 0 to 5 the preview stands at the table's right end, for 6 to 9 at its left end,
    // so it does not cover the hovered face.
    const int left = column <= 5 ? table.left() + table.width() - m_preview->height() - 2 : table.left();
    m_preview->move(left, top);
    m_preview->raise();
    if (m_preview->isHidden())
        m_preview->show();
}

void FaceWidget::faceShow(int row, int column)
{
    const int index = row * kColumns + column;
    // Clicks on cells without a face end here, and the picker stays open.
    if (index < 0 || index >= m_faceCount)
        return;
    const QString path = m_faceFolder + QLatin1Char('/') + m_faceNames.value(index);
    const QString html = QStringLiteral("<img src= '%1' />").arg(path);
    // Without a target nothing is inserted, but the picker still closes.
    if (m_target)
        m_target->InsertFace(html, path);
    if (isVisible())
        hide();
}

void FaceWidget::HidePreview(bool hide)
{
    if (hide && m_preview->isVisible())
        m_preview->hide();
}

bool FaceWidget::IsPreviewVisible() const
{
    return m_preview->isVisible();
}

// There is no way back to the normal look. It restyles the cells that exist now, so cells made by
// a later addPicToWidget need another call.
void FaceWidget::SetBrimleLook()
{
    m_brimleLook = true;
    // The new name must be set together with the style sheet, whose #FaceWid selector matches by
    // object name.
    m_topWidget->setObjectName(QStringLiteral("FaceWid"));
    m_topWidget->setStyleSheet(QStringLiteral(
        "#FaceWid{background-color: #ffffff; border: 1px solid #0dafef; border-bottom-color: white;}"));
    m_bottomTriangle->setStyleSheet(
        QStringLiteral("#labBottomTtriangle{border-image: url(:/image/RoomChat/angle.png);}"));
    for (ZqFaceListWidget *cell : qAsConst(m_cells))
        cell->setStyleSheet(
            ZqFaceListWidget::BrimleCellStyle(cell->Row(), cell->Column(), cell->GetFacePath()));
    // Gives the window an alpha channel; on Windows this also needs the frameless flag that the
    // constructor sets.
    setAttribute(Qt::WA_TranslucentBackground);
    update();
}

void FaceWidget::paintEvent(QPaintEvent *event)
{
    if (!m_brimleLook) {
        BaseDialog::paintEvent(event);
        return;
    }
    // Only the picker's own widgets show: no shadow, a transparent window.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), Qt::transparent);
}

bool FaceWidget::eventFilter(QObject *watched, QEvent *event)
{
    return BaseDialog::eventFilter(watched, event);
}

void FaceWidget::mouseMoveEvent(QMouseEvent *event)
{
    Q_UNUSED(event) // the picker cannot be dragged
}
