/*
 * Shows the room's level and a read-only list of levels with their limits and prices. The
 * constructor makes the logic from the main window's room record and loads its data before it
 * builds the form, because InitUI reads the level text from the logic and, as its last step, asks
 * it for the rows. These come back through InsertLevelItem, one call per row. Without a main
 * window there is no logic: the form is still built, but room name, level and list stay empty.
 */
#include "croomupgradedlg.h"

#include "admindialogframe.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/zqroombaseinfo.h"
#include "utility.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Each row widget sets this on itself. Both style texts hold font names in Chinese, so they are
// read with fromUtf8.
const char kRowStyle[] = "QLabel { color: #606366; font: 12px \"宋体\"; }";
// The rules find their widgets by object name, so a name set in InitUI has to match the one here;
// a widget renamed on one side only loses its look without any message. The transparent rule for
// selected and hovered items keeps the rows from looking like something to choose.
const char kDialogStyle[] =
    "#labTitle { color: white; font: 15px \"微软雅黑\"; }"
    "#lab_01, #lab_03, #lab_04 { font: 10pt \"宋体\"; color: #606366; }"
    "#labRoomName { font-family: \"宋体\"; color: #2e81c1; }"
    "#labRoomLv { font-family: \"宋体\"; color: #00ac79; }"
    "#labBottom_1, #labPhoneNum, #labBottom_3 { font: 16px \"微软雅黑\"; color: #0073cc; }"
    "#labBottom_2 { font: 12px \"宋体\"; color: #606366; }"
    "#HLayoutMiddleWid { background: #69a3d0; }"
    "#HLayoutMiddleWid QLabel { color: white; font: 14px \"微软雅黑\"; }"
    "#listWidgetGrade { font: 13px \"宋体\"; background: #f4f4f4; alternate-background-color: #ffffff;"
    " border: 1px solid #69a3d0; }"
    "#listWidgetGrade::item:selected, #listWidgetGrade::item:hover { background: transparent; }"
    "#VLayoutMiddleWid { background: #f4f4f4; }"
    "#HLayoutBottomWid { background: white; }"
    "#btnExit { border: none; background: transparent; }"
    "#btnOK { border: none; background: #2e81c1; color: white; }";

// Plain text is set because QLabel otherwise guesses the format: a room name such as "<b>x</b>"
// would be shown bold instead of as written. The room name, the settings value and the row texts
// all pass through here.
QLabel *NamedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// ---- one row --------------------------------------------------------------

CRoomUpdateItem::CRoomUpdateItem(QWidget *parent) : CBaseDlg(parent)
{
    setStyleSheet(QString::fromUtf8(kRowStyle));
    m_level = NamedLabel("labRoomLevel", QString(), this);
    m_members = NamedLabel("labPersonalNum", QString(), this);
    m_members->setFixedWidth(40);
    m_messages = NamedLabel("labPersonMsg", QString(), this);
    m_messages->setFixedWidth(53);
    m_tips = NamedLabel("labTipsAir", QString(), this);
    m_tips->setFixedWidth(53);
    m_money = NamedLabel("labMoney", QString(), this);
    m_money->setFixedWidth(35);
    // The order of the columns is set by this layout, not by the order the labels are made in:
    // tips stands before messages, as in Texts and in the header of the dialog.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(55, 0, 0, 0);
    row->setSpacing(0);
    // The level is the only label without a fixed width. The members column therefore starts at 55
    // + level width + 65 pixels, and the later columns follow at fixed distances.
    row->addWidget(m_level);
    row->addSpacing(65);
    row->addWidget(m_members);
    row->addSpacing(48);
    row->addWidget(m_tips);
    row->addSpacing(53);
    row->addWidget(m_messages);
    row->addSpacing(60);
    row->addWidget(m_money);
    row->addStretch();
}

CRoomUpdateItem::~CRoomUpdateItem() = default;

void CRoomUpdateItem::SetText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void CRoomUpdateItem::SetRoomLevelText(const QString &text)
{
    SetText(m_level, text);
}

void CRoomUpdateItem::SetPersonalNumText(const QString &text)
{
    SetText(m_members, text);
}

void CRoomUpdateItem::SetTipsAirText(const QString &text)
{
    SetText(m_tips, text);
}

void CRoomUpdateItem::SetPersonMsgText(const QString &text)
{
    SetText(m_messages, text);
}

void CRoomUpdateItem::SetMoneyText(const QString &text)
{
    SetText(m_money, text);
}

// Reads the labels themselves, so it returns what the row shows at the moment.
QStringList CRoomUpdateItem::Texts() const
{
    return {m_level->text(), m_members->text(), m_tips->text(), m_messages->text(), m_money->text()};
}

// ---- the dialog -------------------------------------------------------------

CRoomUpgradeDlg::CRoomUpgradeDlg(QWidget *parent, const QString &programFolder) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CRoomUpgradeDlg"));
    // The data is loaded here, ahead of InitUI, which already uses it for the level text and the
    // rows.
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow) {
        m_bll = std::make_unique<CRoomUpgradeBll>(this, window->RoomRecord(), programFolder);
        m_bll->InitDBRoomData();
    } else {
        qWarning().noquote() << "CRoomUpgradeBll Init Fail";
    }
    InitUI();
    // Both buttons are made in InitUI, so the connections can only follow it.
    connect(m_btnExit, &QPushButton::clicked, this, &CRoomUpgradeDlg::exitDlg);
    connect(m_btnOK, &QPushButton::clicked, this, &CRoomUpgradeDlg::finishDlg);
}

CRoomUpgradeDlg::~CRoomUpgradeDlg() = default;

void CRoomUpgradeDlg::InitUI()
{
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QString::fromUtf8(kDialogStyle));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    setWindowTitle(QStringLiteral("升级该群"));
    setContentsMargins(1, 0, 1, 1);

    auto *vLay = new QVBoxLayout(this);
    vLay->setObjectName(QStringLiteral("verticalLayout"));
    vLay->setSpacing(0);
    vLay->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("HLayoutTopWid"));
    top->setFixedHeight(31);
    auto *hTop = new QHBoxLayout(top);
    hTop->setSpacing(0);
    hTop->setContentsMargins(14, 0, 0, 0);
    hTop->addWidget(NamedLabel("labTitle", QStringLiteral("升级该群"), top));
    hTop->addStretch();
    m_btnExit = new QPushButton(top);
    m_btnExit->setObjectName(QStringLiteral("btnExit"));
    m_btnExit->setFixedSize(31, 31);
    hTop->addWidget(m_btnExit);
    vLay->addWidget(top);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    auto *vMiddle = new QVBoxLayout(middle);
    vMiddle->setSpacing(0);
    vMiddle->setContentsMargins(38, 30, 0, 65);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(NamedLabel("lab_01", QStringLiteral("您的群："), middle));
    const QString roomName =
        g_UiPointers.pMainWindow ? g_UiPointers.pMainWindow->RoomRecord().GetRoomName() : QString();
    m_labRoomName = NamedLabel("labRoomName", roomName, middle);
    line->addWidget(m_labRoomName);
    line->addWidget(NamedLabel("lab_03", QStringLiteral(" 的等级为 "), middle));
    m_labRoomLv = NamedLabel("labRoomLv", m_bll ? m_bll->RoomLevelText(0) : QString(), middle);
    line->addWidget(m_labRoomLv);
    line->addWidget(NamedLabel("lab_04", QStringLiteral("，您可以升级到以下等级："), middle));
    line->addStretch();
    vMiddle->addLayout(line);
    vMiddle->addSpacing(18);

    auto *header = new QWidget(middle);
    header->setObjectName(QStringLiteral("HLayoutMiddleWid"));
    header->setFixedSize(558, 29);
    auto *hHeader = new QHBoxLayout(header);
    hHeader->setSpacing(0);
    hHeader->setContentsMargins(0, 0, 0, 0);
    // The titles stand in the same order as the columns of CRoomUpdateItem. The two are laid out
    // separately, so a change of width or order in one has to be repeated in the other.
    const struct
    {
        const char *name;
        const char *text;
        int width;
    } titles[] = {{"labRoomLvForList", "群等级", 45},
                  {"labPersonForList", "人数", 30},
                  {"labTipsNumForList", "Tips广播", 55},
                  {"labPersonMsgForList", "私信群发", 60},
                  {"labMoneyForList", "升级价格", 60}};
    hHeader->addStretch();
    // With the stretch before the loop there are six equal gaps: the titles take 45 + 30 + 55 + 60
    // + 60 = 250 of the 558 pixels, which leaves about 51 for each gap.
    for (const auto &title : titles) {
        QLabel *label = NamedLabel(title.name, QString::fromUtf8(title.text), header);
        label->setFixedWidth(title.width);
        hHeader->addWidget(label);
        hHeader->addStretch();
    }
    vMiddle->addWidget(header);

    m_list = new QListWidget(middle);
    m_list->setObjectName(QStringLiteral("listWidgetGrade"));
    // As wide as the header above. The height holds four rows of kRowHeight: 4 * 30 = 120, plus
    // one pixel of border at the top and one at the bottom.
    m_list->setFixedSize(558, 122);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAlternatingRowColors(true);
    vMiddle->addWidget(m_list);
    vMiddle->addStretch();

    // The operator's contact number lies in the program's settings.
    const QSettings ini(Utility::GetAppDirPath() + QDir::separator() + QStringLiteral("Brimle.ini"),
                        QSettings::IniFormat);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(0);
    contact->addWidget(NamedLabel("labBottom_1", QStringLiteral("请联系"), middle));
    // A missing key yields an empty string, so the label then stays blank between the two texts.
    m_labPhone =
        NamedLabel("labPhoneNum", ini.value(QStringLiteral("UPGRADE/ContactPhone")).toString(), middle);
    contact->addWidget(m_labPhone);
    contact->addWidget(NamedLabel("labBottom_3", QStringLiteral("进行付费升级"), middle));
    contact->addStretch();
    vMiddle->addLayout(contact);
    vMiddle->addSpacing(12);
    vMiddle->addWidget(
        NamedLabel("labBottom_2", QStringLiteral("Zq在线支付系统即将上线，敬请期待。"), middle));
    // The stretch gives the middle part the height that the top bar (31) and the bottom bar (35)
    // leave.
    vLay->addWidget(middle, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("HLayoutBottomWid"));
    bottom->setFixedHeight(35);
    auto *hBottom = new QHBoxLayout(bottom);
    hBottom->setSpacing(0);
    hBottom->setContentsMargins(0, 0, 14, 0);
    hBottom->addStretch();
    m_btnOK = new QPushButton(QStringLiteral("确定"), bottom);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setFixedSize(70, 27);
    hBottom->addWidget(m_btnOK);
    vLay->addWidget(bottom);

    // Has to come last: the rows arrive through InsertLevelItem, which needs m_list.
    if (m_bll)
        m_bll->ShowRoolLevelDate();
}

// Appends one row; the calls' order is the order on screen. The item joins the list through its
// constructor, and setItemWidget moves the row widget into the list's viewport, so the list owns
// both and nothing has to be deleted here.
void CRoomUpgradeDlg::InsertLevelItem(const QString &level, const QString &members, const QString &tips,
                                      const QString &privateMessages, const QString &price)
{
    auto *row = new CRoomUpdateItem(this);
    // The row only shows text, so it takes no input.
    row->setEnabled(false);
    auto *item = new QListWidgetItem(m_list);
    // An item gets its size from this hint, not from the widget: 558 - 10 = 548 wide and 30 high.
    item->setSizeHint(QSize(m_list->width() - 10, kRowHeight));
    m_list->setItemWidget(item, row);
    row->SetRoomLevelText(level);
    row->SetPersonalNumText(members);
    row->SetTipsAirText(tips);
    row->SetPersonMsgText(privateMessages);
    row->SetMoneyText(price);
}

void CRoomUpgradeDlg::exitDlg()
{
    close();
}

void CRoomUpgradeDlg::finishDlg()
{
    close();
}

void CRoomUpgradeDlg::paintEvent(QPaintEvent *)
{
    AdminDialogFrame::Paint(*this); // the blue rounded frame the title bar shows
}
