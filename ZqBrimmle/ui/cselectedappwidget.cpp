/*
 * Arranges one fixed-size tile from child widgets, once, in the constructor. The has-application
 * flag is fixed at construction and picks between two layouts, so a place that gains or loses its
 * application needs a new tile. The constructor sets no picture: SetAppIcon has to be called
 * afterwards. A click on the delete button leaves as a signal carrying the stored plan, and the
 * tile itself stays as it was.
 */
#include "cselectedappwidget.h"

#include "tilename.h"

#include "utility.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteX = 42;
constexpr int kDeleteY = 13;
constexpr int kColumnTop = 15;
constexpr int kFreeColumnTop = 17;
constexpr int kColumnSpacing = 8;

QString IconPath(int pictureId)
{
    return Utility::GetAppDirPath() + QStringLiteral("/images/ApplicationIcon/%1.png").arg(pictureId);
}

} // namespace

CSelectedAppWidget::CSelectedAppWidget(bool hasApp, BMQ_RecommendPlanInfo_PRO plan, QWidget *parent)
    : CBaseWidget(parent), m_plan(std::move(plan)), m_hasApp(hasApp)
{
    m_labIcon = new QLabel(this);
    m_labIcon->setObjectName(QStringLiteral("AppLabel"));
    m_background = new QWidget(this);
    m_background->setObjectName(m_hasApp ? QStringLiteral("BackGroundWidget")
                                         : QStringLiteral("SetAppWidget"));
    m_btnDelete = new QPushButton(this);
    m_btnDelete->setObjectName(QStringLiteral("DeletePushbutton"));
    m_btnDelete->setFocusPolicy(Qt::NoFocus);
    m_labName = new QLabel(this);
    m_labName->setObjectName(QStringLiteral("AppNameLabel"));
    m_labName->setTextFormat(Qt::PlainText);
    m_labName->setAlignment(Qt::AlignCenter);
    // Reads m_plan and not plan, because the parameter was moved from in the initialiser list. The
    // object names are set before the sheet is loaded, so that rules by name find their widgets.
    SetAppName(QString::fromStdString(m_plan.planname()));
    LoadStyleSheet(QStringLiteral(":/qss/cselectedappwidget.qss"));
    setFixedSize(kWidth, kHeight);
    BuildLayout();
    connect(m_btnDelete, &QPushButton::clicked, this, &CSelectedAppWidget::OnbtnDelete);
}

// The row layout has made the icon label a child of m_background, so the label goes first: a
// deleted child leaves its parent, and nothing is deleted twice. m_labName is left to Qt's parent
// ownership.
CSelectedAppWidget::~CSelectedAppWidget()
{
    delete m_labIcon;
    delete m_background;
    delete m_btnDelete;
    delete m_column;
}

void CSelectedAppWidget::SetAppName(const QString &name)
{
    SetTileName(m_labName, name);
}

void CSelectedAppWidget::BuildLayout()
{
    m_background->setFixedSize(kIconSide, kIconSide);
    m_labIcon->setFixedSize(kIconSide, kIconSide);
    m_btnDelete->setFixedSize(kDeleteSide, kDeleteSide);

    auto *container = new QWidget(this);
    m_column = new QVBoxLayout(container);
    m_column->setContentsMargins(0, kColumnTop, 0, 0);
    m_column->setSpacing(kColumnSpacing);
    m_column->addWidget(m_background);
    auto *iconRow = new QHBoxLayout(m_background);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(m_labIcon);

    if (m_hasApp) {
        m_column->addWidget(m_labName);
        // Outside every layout, over the icon's top right corner.
        m_btnDelete->move(kDeleteX, kDeleteY);
        m_btnDelete->show();
        // The container was created after the button and would cover it without this. At x = 42
        // with a side of 16 the button ends at 58, the tile's right edge.
        m_btnDelete->raise();
    } else {
        m_btnDelete->hide();
        m_labIcon->hide();
        m_labName->hide();
        m_background->setFixedSize(kFreeSide, kFreeSide);
        m_column->setContentsMargins(0, kFreeColumnTop, 0, 0);
    }
    container->setFixedSize(kWidth, kHeight);
}

void CSelectedAppWidget::SetAppIcon(int pictureId)
{
    QString path = IconPath(pictureId);
    if (!QFile::exists(path))
        path = IconPath(1);
    // A border image is stretched to the label's fixed size, whatever the size of the picture
    // file.
    m_labIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(path));
}

void CSelectedAppWidget::OnbtnDelete()
{
    // The receiver may delete the tile: the signal is the last thing done here.
    emit SignalDeleteApplication(m_plan);
}

void CSelectedAppWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void CSelectedAppWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CSelectedAppWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CSelectedAppWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}
