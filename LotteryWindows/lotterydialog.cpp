#include "lotterydialog.h"

#include "cdblotteryoper.h"
#include "lotterywebaddress.h"
#include "lotterywindowresources.h"

#include "BaseClass/utility.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebSettings>
#include <QWebView>

namespace {

constexpr int kItemIdRole = Qt::UserRole + 1;
constexpr int kTrendPage = 0;
constexpr int kHistoryPage = 1;
constexpr int kTrendType = 3;

const char kBlueLookStyle[] =
    "QPushButton#btnLook{border: 1px solid rgb(85, 206, 254); background-color:rgb(85, 206, 254);"
    "                                border-radius: 3px;background-image: url(:/images/02.png);}"
    "                               QPushButton#btnLook:hover{background-color:#70d7ff; }"
    "                               QPushButton#btnLook:pressed{background-color:#39c7ff;}";
const char kGreyLookStyle[] = "border: 1px solid rgb(180, 180, 180); background-color:rgb(180, 180, 180);"
                              "                                   border-radius: 3px;"
                              "background-image: url(:/images/02.png);";
const char kContractStyle[] = "QPushButton#btnMax{border-image:url(:/images/contract.png);}"
                              "                                       "
                              "QPushButton#btnMax:hover{border-image:url(:/images/contracth.png);}"
                              "                                       "
                              "QPushButton#btnMax:pressed{border-image:url(:/images/contractp.png);}";
const char kMaxStyle[] =
    "QPushButton#btnMax{border-image:url(:/images/max.png);}"
    "                                       QPushButton#btnMax:hover{border-image:url(:/images/maxh.png);}"
    "                                       QPushButton#btnMax:pressed{border-image:url(:/images/maxp.png);}";

QPushButton *TitleButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(31, 32);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWebView *PageWebView(QWidget *parent, const char *name)
{
    auto *view = new QWebView(parent);
    view->setObjectName(QLatin1String(name));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    // The pages are the lottery site's charts: scripts stay on, plug-ins do not.
    view->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    view->settings()->setAttribute(QWebSettings::JavaEnabled, false);
    view->setUrl(QUrl(QStringLiteral("about:blank")));
    return view;
}

} // namespace

LotteryDialog::LotteryDialog(int mode, int type, QWidget *parent)
    : BaseDialog(LotteryPrograms::FrameOptions(LotteryProgram::ZqClient), parent), m_mode(mode), m_type(type)
{
    SetupForm();
    setMinimumSize(961, 694);
    SetDialogStyle(QStringLiteral(":/qss/lotterydialog.qss"));
    InitUI();
    ConnectSignals();
    SetBorderResizeEnabled(true);
}

LotteryDialog::LotteryDialog(const QString &zqId, int type, LotteryProgram program, QWidget *parent)
    : BaseDialog(LotteryPrograms::FrameOptions(program), parent), m_program(program), m_type(type),
      m_zqId(zqId)
{
    SetupForm();
    SetDialogStyle(QStringLiteral(":/qss/lotterydialog.qss"));
    InitUI();
    ConnectSignals();
    setMinimumSize(961, 694);
    const QSize laidOut = size().expandedTo(minimumSize());
    setFixedSize(laidOut.width() + 12, laidOut.height() + 12);
    m_pageLink = std::make_unique<CDBLotteryOper>(zqId, LotteryPrograms::PageUrlId(program));
}

LotteryDialog::~LotteryDialog()
{
    // A view that goes while loading reports the end of its load: not to this
    // window, whose own part is gone by then.
    for (QWebView *view : {m_webViewMap, m_webViewHis})
        disconnect(view, nullptr, this, nullptr);
}

void LotteryDialog::SetupForm()
{
    InitLotteryWindowResources();
    setObjectName(QStringLiteral("LotteryDialog"));
    resize(598, 537);
    setWindowTitle(QStringLiteral("LotteryDialog"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);

    auto *hTopLay = new QHBoxLayout;
    hTopLay->setObjectName(QStringLiteral("hTopLay"));
    hTopLay->setSpacing(0);
    hTopLay->setContentsMargins(11, -1, 0, 0);
    m_labIcon = new QLabel(this);
    m_labIcon->setObjectName(QStringLiteral("labIcon"));
    m_labTitle = new QLabel(this);
    m_labTitle->setObjectName(QStringLiteral("labTitle"));
    hTopLay->addWidget(m_labIcon);
    hTopLay->addSpacing(6);
    hTopLay->addWidget(m_labTitle);
    const bool nolvex = m_program == LotteryProgram::Nolvex;
    hTopLay->addItem(
        new QSpacerItem(nolvex ? 30 : 40, nolvex ? 31 : 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnMin = TitleButton(this, "btnMin");
    m_btnMax = TitleButton(this, "btnMax");
    m_btnExit = TitleButton(this, "btnExit");
    for (QPushButton *button : {m_btnMin, m_btnMax, m_btnExit})
        hTopLay->addWidget(button, 0, Qt::AlignTop);
    verticalLayout->addLayout(hTopLay);

    m_gAndcWid = new QWidget(this);
    m_gAndcWid->setObjectName(QStringLiteral("gAndcWid"));
    m_gAndcWid->setFixedHeight(50);
    auto *selectorLay = new QHBoxLayout(m_gAndcWid);
    selectorLay->setContentsMargins(26, 0, 0, 0);
    selectorLay->setSpacing(8);
    auto *labGroup = new QLabel(QStringLiteral("彩票分组："), m_gAndcWid);
    labGroup->setObjectName(QStringLiteral("labGroup"));
    auto *labClass = new QLabel(QStringLiteral("彩种选择："), m_gAndcWid);
    labClass->setObjectName(QStringLiteral("labClass"));
    m_comBoxGroup = new QComboBox(m_gAndcWid);
    m_comBoxGroup->setObjectName(QStringLiteral("comBoxGroup"));
    m_comBoxClass = new QComboBox(m_gAndcWid);
    m_comBoxClass->setObjectName(QStringLiteral("comBoxClass"));
    m_btnLook = new QPushButton(m_gAndcWid);
    m_btnLook->setObjectName(QStringLiteral("btnLook"));
    m_btnLook->setFixedSize(70, 28);
    for (QComboBox *box : {m_comBoxGroup, m_comBoxClass})
        box->setFixedSize(203, 29);
    for (QLabel *label : {labGroup, labClass}) {
        label->setFixedHeight(29);
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(16);
        label->setFont(font);
    }
    selectorLay->addWidget(labGroup);
    selectorLay->addWidget(m_comBoxGroup);
    selectorLay->addSpacing(22);
    selectorLay->addWidget(labClass);
    selectorLay->addWidget(m_comBoxClass);
    selectorLay->addSpacing(10);
    selectorLay->addWidget(m_btnLook);
    selectorLay->addStretch();
    verticalLayout->addWidget(m_gAndcWid);

    auto *gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    const struct
    {
        const char *page, *area, *contents, *view;
    } pages[] = {{"TendMap", "scrollAreaMap", "scAreaWidtConMap", "webViewMap"},
                 {"HisTendMap", "scrollAreaHis", "scAreaWidtConHis", "webViewHis"}};
    for (const auto &names : pages) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(names.page));
        auto *pageLay = new QVBoxLayout(page);
        pageLay->setContentsMargins(0, 0, 0, 0);
        auto *area = new QScrollArea(page);
        area->setObjectName(QLatin1String(names.area));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        auto *contents = new QWidget;
        contents->setObjectName(QLatin1String(names.contents));
        auto *contentsLay = new QVBoxLayout(contents);
        contentsLay->setContentsMargins(0, 9, 0, 0);
        QWebView *view = PageWebView(contents, names.view);
        contentsLay->addWidget(view);
        area->setWidget(contents);
        pageLay->addWidget(area);
        m_stackedWidget->addWidget(page);
        (m_webViewMap ? m_webViewHis : m_webViewMap) = view;
    }
    m_webViewMap->setSizePolicy(nolvex ? QSizePolicy::Preferred : QSizePolicy::Preferred,
                                nolvex ? QSizePolicy::Preferred : QSizePolicy::Expanding);
    if (nolvex)
        m_webViewHis->setFocusPolicy(Qt::NoFocus);
    m_stackedWidget->setCurrentIndex(nolvex ? kHistoryPage : kTrendPage);
    gridLayout->addWidget(m_stackedWidget, 0, 0);
    verticalLayout->addLayout(gridLayout);

    m_loading = new QLabel(this);
    m_loading->setObjectName(QStringLiteral("labLoading"));
    m_loading->setStyleSheet(QStringLiteral("Background-color:rgba(245, 245, 245, 192);"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_movie = new QMovie(QStringLiteral(":/images/public/wait32.gif"), QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheAll);
    m_loading->setMovie(m_movie);
    gridLayout->addWidget(m_loading, 0, 0);
    m_loading->raise();
}

void LotteryDialog::InitUI()
{
    m_strLstGroupWid = new QListWidget(this);
    m_strLstGroupWid->setObjectName(QStringLiteral("strLstGroupWid"));
    m_strLstClassWid = new QListWidget(this);
    m_strLstClassWid->setObjectName(QStringLiteral("strLstClassWid"));
    m_comBoxGroup->setModel(m_strLstGroupWid->model());
    m_comBoxGroup->setView(m_strLstGroupWid);
    m_comBoxClass->setModel(m_strLstClassWid->model());
    m_comBoxClass->setView(m_strLstClassWid);
    m_gAndcWid->hide();
    // The pages are covered from the start: nothing is there before the first load ends.
    m_movie->start();
    layout()->setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void LotteryDialog::ConnectSignals()
{
    connect(m_btnMin, &QPushButton::clicked, this, &LotteryDialog::showMinDlg);
    connect(m_btnMax, &QPushButton::clicked, this, &LotteryDialog::showMaxDlg);
    connect(m_btnExit, &QPushButton::clicked, this, &LotteryDialog::closeDlg);
    connect(m_btnLook, &QPushButton::clicked, this, &LotteryDialog::showSelData);
    for (QWebView *view : {m_webViewMap, m_webViewHis}) {
        connect(view, &QWebView::loadStarted, this, &LotteryDialog::startLoadFalsh);
        connect(view, &QWebView::loadFinished, this, &LotteryDialog::closeLoadFalsh);
    }
}

void LotteryDialog::SetGroupAndLottery(int group, int lottery)
{
    m_group = group;
    m_lottery = lottery;
}

void LotteryDialog::SetLotteryMaps(const QMap<int, LotteryGroupItem> &groups,
                                   const QMap<int, LotteryMapEntry> &lotteries)
{
    m_groups = groups;
    m_lotteries = lotteries;
}

void LotteryDialog::ShowTrendPage()
{
    setWindowIcon(QIcon(QStringLiteral(":/images/zsti.png")));
    LoadPage();
    m_labIcon->setStyleSheet(QStringLiteral("#labIcon{border-image:url(:/images/zsticon.png);}"));
    m_labIcon->setFixedSize(16, 13);
    m_labTitle->setText(QStringLiteral("走势图"));
    m_stackedWidget->setCurrentIndex(kTrendPage);
    setWindowTitle(QStringLiteral("走势图"));
}

void LotteryDialog::ShowHistoryPage()
{
    setWindowIcon(QIcon(QStringLiteral(":/images/his.png")));
    m_labIcon->setStyleSheet(QStringLiteral("#labIcon{border-image:url(:/images/hisIcon.png);}"));
    m_labIcon->setFixedSize(16, 16);
    LoadPage();
    m_labTitle->setText(QStringLiteral("历史奖号"));
    m_stackedWidget->setCurrentIndex(kHistoryPage);
    setWindowTitle(QStringLiteral("历史奖号"));
}

int LotteryDialog::CurrentPage() const
{
    return m_stackedWidget->currentIndex();
}

void LotteryDialog::EnableSelect()
{
    m_comBoxClass->setEnabled(true);
    m_btnLook->setEnabled(true);
    m_btnLook->setStyleSheet(QString::fromLatin1(kBlueLookStyle));
}

QString LotteryDialog::PageAddress(const QString &pageTemplate, int lottery)
{
    return LotteryWebAddress::Fill(pageTemplate, lottery);
}

QString LotteryDialog::PageTemplate()
{
    if (m_pageLink)
        return m_pageLink->PageUrlTemplate();
    QString pageTemplate;
    if (m_type == kTrendType)
        Utility::GetTrendChartUrl(pageTemplate);
    else
        Utility::GetHistoryNumUrl(pageTemplate);
    return pageTemplate;
}

QWebView *LotteryDialog::PageView() const
{
    switch (m_program) {
    case LotteryProgram::Mervix:
        return m_webViewMap;
    case LotteryProgram::Nolvex:
        return m_webViewHis;
    case LotteryProgram::ZqClient:
        break;
    }
    return m_type == kTrendType ? m_webViewMap : m_webViewHis;
}

void LotteryDialog::LoadPage()
{
    const QString pageTemplate = PageTemplate();
    if (pageTemplate.isEmpty())
        return; // the view keeps what it shows
    Load(PageView(), PageAddress(pageTemplate, m_lottery));
}

void LotteryDialog::Load(QWebView *view, const QString &address)
{
    // The template comes from a database file the lottery server fills:
    // only web pages are opened, never a local file, a script or data.
    const QUrl url = LotteryWebAddress::WebUrl(address, "lottery page");
    if (url.isEmpty())
        return;
    m_loadedUrl = url;
    view->load(url);
}

void LotteryDialog::showSelData()
{
    const int lottery = m_comBoxClass->currentData(kItemIdRole).toInt();
    if (lottery == 0)
        return;
    Load(PageView(), PageAddress(PageTemplate(), lottery));
}

void LotteryDialog::setComBoxLottery(int groupRow)
{
    if (m_program != LotteryProgram::ZqClient)
        return;
    m_strLstClassWid->clear();
    EnableSelect();
    auto placeholder = [this]() {
        auto *item = new QListWidgetItem(QStringLiteral("请选择彩种"));
        item->setData(kItemIdRole, 0);
        m_strLstClassWid->insertItem(0, item);
        m_comBoxClass->setCurrentIndex(0);
        m_comBoxClass->setEnabled(false);
        m_btnLook->setEnabled(false);
        m_btnLook->setStyleSheet(QString::fromLatin1(kGreyLookStyle));
    };
    if (m_lottery == 0 && m_lotteries.isEmpty()) {
        placeholder();
        return;
    }
    m_comBoxClass->setEnabled(true);
    QListWidgetItem *groupItem = m_strLstGroupWid->item(groupRow);
    const int group = groupItem ? groupItem->data(kItemIdRole).toInt() : 0;
    int added = 0;
    for (auto it = m_lotteries.cbegin(); it != m_lotteries.cend(); ++it) {
        if (int(it->Record.GroupId) != group)
            continue;
        auto *item = new QListWidgetItem(fixedfield::Utf8(it->Record.LotteryName));
        item->setData(kItemIdRole, it.key());
        m_strLstClassWid->addItem(item);
        ++added;
    }
    if (added == 0)
        placeholder();
    else
        m_comBoxClass->setCurrentIndex(0);
}

void LotteryDialog::showMaxDlg()
{
    const bool programWindow = m_program != LotteryProgram::ZqClient;
    if (m_maximised) {
        setGeometry(m_normalGeometry);
        m_maximised = false;
        m_btnMax->setStyleSheet(QString::fromLatin1(kContractStyle));
    } else {
        m_normalGeometry = geometry();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        m_maximised = true;
        m_btnMax->setStyleSheet(QString::fromLatin1(programWindow ? kContractStyle : kMaxStyle));
    }
}

void LotteryDialog::showMinDlg()
{
    dlgShowMin();
}

void LotteryDialog::closeDlg()
{
    close(); // the close event tells the owner
}

void LotteryDialog::closeEvent(QCloseEvent *event)
{
    BaseDialog::closeEvent(event);
    if (event->isAccepted())
        emit sendCloseDlg(m_type);
}

void LotteryDialog::startLoadFalsh()
{
    m_movie->start();
    m_loading->show();
}

void LotteryDialog::closeLoadFalsh(bool)
{
    m_movie->stop();
    m_loading->hide();
}

void LotteryDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QRect frame = geometry();
    const QPoint at = event->globalPos();
    if (at.x() >= frame.left() && at.x() <= frame.right() - 108 && at.y() >= frame.top() &&
        at.y() <= frame.top() + 39)
        showMaxDlg();
}

void LotteryDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    LotteryPrograms::PaintWindowFace(this, m_program);
}
