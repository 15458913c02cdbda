/*
 * Lets the user choose a head picture, which is identified by the number in its file name. The
 * constructor builds the form, shows the current picture and fills the grid from the picture
 * folder, so BuildForm has to come first. A click runs from listWidgetClicked through
 * SetSelectedPic, which works out the number, refreshes the previews and stores it. The stored
 * number changes at the click and not at OK, so a caller must check the dialog's result before
 * using it. The buttons reach their slots through their object names.
 */
#include "alterheadportraitdialog.h"

#include "core/loginuserconfig.h"
#include "core/picturepath.h"

#include "BaseClass/utility.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/picshowfram.h"

#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitChooserResources()
{
    Q_INIT_RESOURCE(chat);
}

namespace {

// The constructor adds 13 to both measures, so the window is 470 x 497.
constexpr int kFormWidth = 457;
constexpr int kFormHeight = 484;

QLabel *Label(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The object name does the wiring: a button called "alterbtOK" is connected to
// on_alterbtOK_clicked, so renaming one side alone cuts the link.
QPushButton *Button(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Fills a fixed-size holder with one square preview. The holder owns the returned label, so
// callers keep the pointer but must not delete it.
HeadPicLabel *PreviewIn(QWidget *place, int side)
{
    auto *lay = new QVBoxLayout(place);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *preview = new HeadPicLabel(side, side, place);
    lay->addWidget(preview);
    return preview;
}

} // namespace

// The current number is the initial selection, so OK without a click returns it unchanged.
AlterHeadPortraitDialog::AlterHeadPortraitDialog(int currentNumber, QWidget *parent)
    : BaseDialog(parent), m_selected(currentNumber)
{
    InitChooserResources();
    BuildForm();
    SetDialogStyle(QStringLiteral(":/qss/AlterHeadPic.qss"));
    setWindowTitle(QStringLiteral("头像设置"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFixedSize(kFormWidth + 13, kFormHeight + 13);
    ShowPreview(currentNumber);
    CollectPictures();
    // Connected by hand because the slot's name does not follow the on_<object>_<signal> pattern
    // that connectSlotsByName looks for.
    connect(m_list, &QListWidget::itemClicked, this, &AlterHeadPortraitDialog::listWidgetClicked);
}

AlterHeadPortraitDialog::~AlterHeadPortraitDialog() = default;

// Lays out the title row, the middle with list and previews, and the button row. The count label
// stands outside these layouts and is placed by coordinates.
void AlterHeadPortraitDialog::BuildForm()
{
    setObjectName(QStringLiteral("AlterHeadPortraitDialog"));
    resize(kFormWidth, kFormHeight);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->setSpacing(0);

    auto *title = new QWidget(this);
    title->setFixedHeight(32);
    auto *titleLay = new QHBoxLayout(title);
    titleLay->setContentsMargins(10, 0, 0, 0);
    titleLay->addWidget(Label(QStringLiteral("label_2"), QStringLiteral("更改头像"), title));
    titleLay->addStretch();
    auto *min = Button(QStringLiteral("alterbtMin"), QStringLiteral("—"), title);
    auto *close = Button(QStringLiteral("alterbtClose"), QStringLiteral("×"), title);
    min->setFixedSize(31, 32);
    close->setFixedSize(31, 32);
    titleLay->addWidget(min);
    titleLay->addWidget(close);
    main->addWidget(title);

    auto *mid = new QWidget(this);
    mid->setObjectName(QStringLiteral("widgetMid"));
    auto *midLay = new QHBoxLayout(mid);
    midLay->setContentsMargins(0, 0, 0, 0);
    m_listArea = new QWidget(mid);
    m_listArea->setObjectName(QStringLiteral("widget"));
    m_listArea->setFixedWidth(319);
    // This header is placed by hand and is not in listLay; the layout's 38 px top margin keeps the
    // list clear of its 38 px height.
    auto *picText = new QWidget(m_listArea);
    picText->setObjectName(QStringLiteral("widgetPicText"));
    auto *sutra = Label(QStringLiteral("labelSutraPicText"), QStringLiteral("经典头像"), picText);
    sutra->setGeometry(16, 8, 81, 31);
    picText->setGeometry(0, 0, 319, 38);
    auto *listLay = new QVBoxLayout(m_listArea);
    listLay->setContentsMargins(0, 38, 0, 0);
    m_list = new QListWidget(m_listArea);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setViewMode(QListView::IconMode);
    // Icon mode lets the user drag items about by default; this line and the next keep the
    // pictures in their grid.
    m_list->setDragEnabled(false);
    m_list->setMovement(QListView::Static);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSpacing(16);
    m_list->setContentsMargins(0, 20, 0, 21);
    listLay->addWidget(m_list);
    midLay->addWidget(m_listArea);

    auto *view = new QWidget(mid);
    view->setObjectName(QStringLiteral("widgetPicView"));
    auto *viewLay = new QVBoxLayout(view);
    viewLay->addWidget(Label(QStringLiteral("labelPreview"), QStringLiteral("   预览："), view));
    auto *place100 = new QWidget(view);
    place100->setObjectName(QStringLiteral("labelPic100"));
    place100->setFixedSize(100, 100);
    auto *place60 = new QWidget(view);
    place60->setObjectName(QStringLiteral("labelPic60"));
    place60->setFixedSize(60, 60);
    auto *place40 = new QWidget(view);
    place40->setObjectName(QStringLiteral("labelPic50"));
    place40->setFixedSize(40, 40);
    viewLay->addWidget(place100, 0, Qt::AlignHCenter);
    viewLay->addWidget(Label(QStringLiteral("label100"), QStringLiteral("100x100"), view), 0,
                       Qt::AlignHCenter);
    viewLay->addWidget(place60, 0, Qt::AlignHCenter);
    viewLay->addWidget(Label(QStringLiteral("label60"), QStringLiteral("60x60"), view), 0, Qt::AlignHCenter);
    viewLay->addWidget(place40, 0, Qt::AlignHCenter);
    viewLay->addWidget(Label(QStringLiteral("label40"), QStringLiteral("40x40"), view), 0, Qt::AlignHCenter);
    viewLay->addStretch();
    midLay->addWidget(view);
    // The stretch of 1 gives the middle part the spare height, so title and buttons keep theirs.
    main->addWidget(mid, 1);
    m_preview100 = PreviewIn(place100, 100);
    m_preview60 = PreviewIn(place60, 60);
    m_preview40 = PreviewIn(place40, 40);

    auto *okCancel = new QWidget(this);
    okCancel->setObjectName(QStringLiteral("widgetOkCanle"));
    auto *okLay = new QHBoxLayout(okCancel);
    okLay->addStretch();
    okLay->addWidget(Button(QStringLiteral("alterbtOK"), QStringLiteral("确  定"), okCancel));
    okLay->addWidget(Button(QStringLiteral("alterbtCancle"), QStringLiteral("取  消"), okCancel));
    main->addWidget(okCancel);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("labelCount"));
    // Dialog coordinates. The list starts at 6 + 32 + 38 = 76 px (margin, title, header), so this
    // label at 75 lies over the list's top edge.
    m_count->setGeometry(16, 75, 92, 16);
    // Must stay last: it connects the children that exist at this moment, and a button created
    // later would do nothing.
    QMetaObject::connectSlotsByName(this);
}

// Gathers the paths first and then makes one list item for each. A missing or empty folder gives
// an empty list and a count of 0.
void AlterHeadPortraitDialog::CollectPictures()
{
    // Hidden files count, links do not (they could point anywhere); subfolders are searched too.
    QDirIterator it(Utility::GetAppFilePath(QStringLiteral("images/headpic")),
                    QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    // The iterator gives no sorted order, so the grid follows the file system. Both lists grow
    // together: the same index means the same file.
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        m_paths.append(info.absoluteFilePath());
        m_names.append(info.baseName());
    }
    for (const QString &path : qAsConst(m_paths)) {
        // Passing the list as parent already inserts the item, which setItemWidget below needs.
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(42, 42));
        // The file may have gone since the scan; then a built-in picture is shown, while the item
        // still carries the original path.
        auto *frame = new PicShowFram(
            0, QFileInfo::exists(path) ? path : QStringLiteral(":/images/userInformation/headPic.png"),
            QString(), 38, 38);
        m_list->setItemWidget(item, frame);
        // listWidgetClicked reads the path back from this role.
        item->setData(Qt::UserRole, path);
    }
    m_count->setText(QStringLiteral("推荐头像（%1个）").arg(m_paths.size()));
    // 92 px is the least width; a longer text, such as one with a larger count, widens the label
    // and is not cut off.
    m_count->resize(qMax(92, m_count->sizeHint().width()), 16);
    m_count->raise();
}

// Loads the picture once and hands the same pixmap to the three previews.
void AlterHeadPortraitDialog::ShowPreview(int number)
{
    const QPixmap picture(GetPicPath(number, PicKindUser));
    for (HeadPicLabel *preview : {m_preview40, m_preview60, m_preview100})
        preview->setHeadPic(picture);
}

void AlterHeadPortraitDialog::listWidgetClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    SetSelectedPic(0, item->data(Qt::UserRole).toString(), QString());
}

// Takes the number from the file name: ".../headpic/12.png" gives "12.png", then "12", then 12.
// Without a slash or a dot the whole string is used, a name that is no number gives 0, and an
// empty path gives -1. The unnamed parameters have no effect.
void AlterHeadPortraitDialog::SetSelectedPic(int, QString path, QString)
{
    int number = -1;
    if (!path.isEmpty()) {
        const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        number = file.left(file.indexOf(QLatin1Char('.'))).toInt();
    }
    ShowPreview(number);
    m_selected = number;
}

void AlterHeadPortraitDialog::on_alterbtOK_clicked()
{
    accept();
}

// Closes without accepting, so the caller does not see an accepted result. deleteDlg follows once
// the window is closed; the OK path does not emit it.
void AlterHeadPortraitDialog::on_alterbtClose_clicked()
{
    close();
    emit deleteDlg();
}

void AlterHeadPortraitDialog::on_alterbtCancle_clicked()
{
    close();
    emit deleteDlg();
}

void AlterHeadPortraitDialog::on_alterbtMin_clicked()
{
    setWindowOpacity(0);
    showMinimized();
}

void AlterHeadPortraitDialog::changeEvent(QEvent *event)
{
    BaseDialog::changeEvent(event);
    // Covers a minimise that comes from the window manager and not from the dialog's own button.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        setWindowOpacity(0);
}

void AlterHeadPortraitDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 1));
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    painter.drawRoundedRect(QRect(6, 6, width() - 7, height() - 7), 4, 4);
}
