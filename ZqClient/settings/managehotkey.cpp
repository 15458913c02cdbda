/*
 * Builds the hot-key settings dialog, fills it from the login database and gives each usable hot
 * key a row that registers it. The constructor's order matters: the form comes first because later
 * steps use its widgets, then the count of running clients decides whether rows show their state,
 * then the keys are loaded and the rows made. User and default keys come from the same database
 * rows, and the row widgets sit in a map under their hot-key number, through which the prompt
 * check box and the reset reach them. The send-key choice takes a separate path, straight into the
 * login configuration.
 */
#include "managehotkey.h"
#include "hotkeymanagetablerow.h"

#include "BaseClass/platformname.h"
#include "WidgetKit/noticedialog.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "idesktopplatform.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSettingsResources()
{
    Q_INIT_RESOURCE(settings);
}

namespace {

// The parent owns the label. The name becomes its object name, by which a style sheet can select
// it, so renaming a label can cost it its styling.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

ManageHotKey::ManageHotKey(MainWindow *mainWindow, QWidget *parent) : BaseDialog(parent)
{
    // The resources are registered before the style sheet is requested by its resource path
    // further down.
    InitSettingsResources();
    BuildForm();
    setWindowIcon(QIcon(g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString()));
    SetDialogStyle(QStringLiteral(":/qss/manageHotKey.qss"));
    setWindowTitle(QStringLiteral("系统设置"));
    // This sets m_mainWindow to null, so the pointer is assigned only afterwards; it must be in
    // place before InitTableRowUi hands it to the rows.
    InitMemberVariable();
    m_mainWindow = mainWindow;
    // Without a login configuration the pattern counts as 0. Here every value other than 0 selects
    // Ctrl+Enter, while SyncSendMsgPattern ignores values other than 0 and 1.
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    (pattern == 0 ? m_radioButtonEnter : m_radioButtonCtrlAddEnter)->setChecked(true);
    // Checked before the rows are made, because InitTableRowUi copies this state into each of
    // them.
    m_checkBoxIsReset->setChecked(true);
    InitHotKeyData();
    InitTableRowUi();
    InitConnect();
    m_pushButtonMin->hide();
    // Replaces the 455 by 413 limits set in BuildForm. The shadow width is added on both sides and
    // then taken off again by the contents margins, so the layout keeps exactly 455 by 413
    // whatever the shadow width is.
    setFixedSize(455 + 2 * kShadowWidth, 413 + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

ManageHotKey::~ManageHotKey() = default;

// Creates widgets and layouts only; no signal is connected and no setting is read here. It must
// run once, before anything that touches the widget members, which are null until then.
void ManageHotKey::BuildForm()
{
    setObjectName(QStringLiteral("ManageHotKey"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 0, 0, 0);
    m_labelTitle = MakeLabel(this, "labelTitle", QStringLiteral("热键设置"));
    m_labelTitle->setFixedSize(100, 30);
    m_pushButtonMin = new QPushButton(this);
    m_pushButtonMin->setObjectName(QStringLiteral("pushButtonMin"));
    m_pushButtonMin->setFixedSize(31, 32);
    m_pushButtonClose = new QPushButton(this);
    m_pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pushButtonClose->setFixedSize(31, 32);
    top->addWidget(m_labelTitle);
    top->addStretch();
    top->addWidget(m_pushButtonMin, 0, Qt::AlignTop);
    top->addWidget(m_pushButtonClose, 0, Qt::AlignTop);
    outer->addLayout(top);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetAllBottom"));
    auto *panel = new QVBoxLayout(bottom);
    panel->setContentsMargins(20, 10, 20, 10);
    panel->setSpacing(4);
    auto *tableTitle = MakeLabel(bottom, "labelTableTitle", QStringLiteral("全局热键："));
    tableTitle->setFixedHeight(16);
    auto *hint = MakeLabel(bottom, "label", QStringLiteral("您可以通过点击选择要更改的热键"));
    hint->setFixedHeight(24);
    panel->addWidget(tableTitle);
    panel->addWidget(hint);

    auto *content = new QWidget(bottom);
    content->setObjectName(QStringLiteral("widgetContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(1, 1, 1, 1);
    contentLayout->setSpacing(0);
    auto *header = new QWidget(content);
    header->setObjectName(QStringLiteral("widgetTableTitle"));
    header->setFixedHeight(23);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(1);
    // The names and texts are matched by index, and the loop below runs over exactly three
    // columns, so a new column needs an entry in both arrays and a higher bound.
    const char *headerNames[] = {"labelFirst", "labelSecond", "labelThree"};
    const QString headerTexts[] = {QStringLiteral("功能说明"), QStringLiteral("热键"),
                                   QStringLiteral("状态")};
    for (int i = 0; i < 3; ++i) {
        QLabel *cell = MakeLabel(header, headerNames[i], headerTexts[i]);
        cell->setFixedHeight(20);
        cell->setAlignment(Qt::AlignCenter);
        headerLayout->addWidget(cell);
    }
    m_listWidget = new QListWidget(content);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setSpacing(1);
    contentLayout->addWidget(header);
    contentLayout->addWidget(m_listWidget);
    // The stretch factor gives the table the height left over by the fixed-height parts of the
    // panel.
    panel->addWidget(content, 1);

    auto *resetRow = new QHBoxLayout;
    m_checkBoxIsReset = new QCheckBox(QStringLiteral("热键与其它软件冲突时提醒"), bottom);
    m_checkBoxIsReset->setObjectName(QStringLiteral("checkBoxIsReset"));
    m_checkBoxIsReset->setFixedHeight(20);
    // The button gets its text later, in InitHotKeyData.
    m_pushButtonReset = new QPushButton(bottom);
    m_pushButtonReset->setObjectName(QStringLiteral("pushButtonReset"));
    m_pushButtonReset->setFixedSize(100, 21);
    resetRow->addWidget(m_checkBoxIsReset);
    resetRow->addStretch();
    resetRow->addWidget(m_pushButtonReset);
    panel->addLayout(resetRow);

    auto *speed = MakeLabel(bottom, "labelAddSpeed", QStringLiteral("加速键："));
    speed->setFixedSize(45, 24);
    panel->addWidget(speed);
    auto *sendRow = new QHBoxLayout;
    auto *chat = MakeLabel(bottom, "labelChat", QStringLiteral("会话窗口中发送消息："));
    chat->setFixedHeight(20);
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other. The code relies on this and never unchecks either itself.
    m_radioButtonCtrlAddEnter = new QRadioButton(QStringLiteral("按Ctrl+Enter键"), bottom);
    m_radioButtonCtrlAddEnter->setObjectName(QStringLiteral("radioButtonCtrlAddEnter"));
    m_radioButtonCtrlAddEnter->setFixedHeight(20);
    m_radioButtonEnter = new QRadioButton(QStringLiteral("按Enter键"), bottom);
    m_radioButtonEnter->setObjectName(QStringLiteral("radioButtonEnter"));
    m_radioButtonEnter->setFixedHeight(20);
    sendRow->addWidget(chat);
    sendRow->addWidget(m_radioButtonCtrlAddEnter);
    sendRow->addWidget(m_radioButtonEnter);
    sendRow->addStretch();
    panel->addLayout(sendRow);
    outer->addWidget(bottom, 1);

    setMinimumSize(455, 413);
    setMaximumSize(455, 413);
}

// The count includes this process, so one running client gives 1 and the rows show their state;
// with two it is 2 and they do not. The result is fixed here and used again by the reset, even if
// other clients start or end in between.
void ManageHotKey::InitMemberVariable()
{
    m_userRows.clear();
    m_mainWindow = nullptr;
    int count = 0;
    JustProgressConut(count);
    m_showState = count <= 1;
}

void ManageHotKey::JustProgressConut(int &count)
{
    // The name is matched as a case-sensitive part of the executable's name, not as a whole. The
    // count is added to and not cleared, so the caller starts it at 0.
    const QString client = PlatformName::ProgramFileName(QString::fromLatin1(kClientProgram));
    const QList<ProcessEntry> entries = DesktopPlatform::Current().ProcessSnapshot();
    for (const ProcessEntry &entry : entries) {
        // Another user's client holds no hot keys of this session.
        if (!entry.ownedByUser || !entry.exeName.contains(client, Qt::CaseSensitive))
            continue;
        qInfo() << "ID =" << entry.processId;
        ++count;
    }
}

// Columns 0 and 1 hold the number and name, column 2 the default key and column 3 the user's key.
// A row with "Ctrl+A" in column 2 and "Ctrl+B" in column 3 thus starts with Ctrl+B and is reset to
// Ctrl+A. Without a database both lists stay empty.
void ManageHotKey::InitHotKeyData()
{
    m_pushButtonReset->setText(QStringLiteral("恢复默认热键"));
    m_userRows.clear();
    m_defaultRows.clear();
    QList<QStringList> rows;
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->SelectHotKeys(rows);
    for (const QStringList &row : rows) {
        // QList::at requires a valid index, so short rows are dropped before column 3 is read.
        // Both lists skip the same rows.
        if (row.size() < 4) {
            qWarning() << "hot key row with" << row.size() << "columns dropped";
            continue;
        }
        m_userRows.append({row.at(0), row.at(1), row.at(3)});
        m_defaultRows.append({row.at(0), row.at(1), row.at(2)});
    }
}

// Fewer than three loaded rows count as bad data and no row is made at all, so no hot key is
// registered from here. The test precedes the number check below, so the finished table can still
// have fewer than three rows.
void ManageHotKey::InitTableRowUi()
{
    if (m_userRows.size() < 3) {
        qWarning() << QStringLiteral("热键数据错误");
        return;
    }
    m_rows.clear();
    for (const KeyRow &userRow : qAsConst(m_userRows)) {
        bool ok = false;
        // toInt gives 0 for text that is not a number, so the flag is needed to tell a bad number
        // from a real 0. When a number occurs twice the first row keeps it.
        const int number = userRow.number.toInt(&ok);
        if (!ok || m_rows.contains(number)) {
            qWarning() << "hot key row with the number" << userRow.number << "dropped";
            continue;
        }
        auto *row = new HotkeyManageTableRow(number, m_mainWindow, this);
        // Rows prompt as the checked box says from the start.
        row->SetIsPrompt(m_checkBoxIsReset->isChecked());
        // The key is registered in this call, so the prompt flag has to be set before it for a
        // conflict found at startup.
        row->InitHotKey(userRow.name, userRow.key, m_showState);
        row->setFixedHeight(22);
        auto *item = new QListWidgetItem(QString(), m_listWidget);
        item->setSizeHint(QSize(356, 23));
        // The list takes over the row widget and deletes it with its item. m_rows only refers to
        // the rows, so removing an item from the list would leave a dangling pointer there.
        m_listWidget->setItemWidget(item, row);
        m_rows.insert(number, row);
    }
}

// Called once, at the end of construction; a second call would connect each signal twice and run
// its slot twice per click.
void ManageHotKey::InitConnect()
{
    connect(m_pushButtonClose, &QPushButton::clicked, this, &ManageHotKey::OnCloseManageHotKey);
    connect(m_pushButtonMin, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(m_radioButtonEnter, &QRadioButton::clicked, this, &ManageHotKey::OnRadioButtonEnterClick);
    connect(m_radioButtonCtrlAddEnter, &QRadioButton::clicked, this,
            &ManageHotKey::OnRadioButtonCtrlAddEnterClick);
    connect(m_checkBoxIsReset, &QCheckBox::clicked, this, &ManageHotKey::OnCheckBoxIsPrompt);
    connect(m_pushButtonReset, &QPushButton::clicked, this, &ManageHotKey::OnPushButtonResetClick);
}

// setChecked does not emit clicked, the signal the write slots listen to, so a pattern set from
// outside is shown without being written back.
void ManageHotKey::SyncSendMsgPattern(int pattern)
{
    if (pattern == 0)
        m_radioButtonEnter->setChecked(true);
    else if (pattern == 1)
        m_radioButtonCtrlAddEnter->setChecked(true);
}

void ManageHotKey::OnCloseManageHotKey()
{
    close();
}

// The choice is held by the rows and not stored, so a newly built dialog starts with the box
// checked again.
void ManageHotKey::OnCheckBoxIsPrompt(bool checked)
{
    for (HotkeyManageTableRow *row : qAsConst(m_rows))
        row->SetIsPrompt(checked);
}

void ManageHotKey::OnRadioButtonEnterClick(bool checked)
{
    if (checked)
        WriteSendMsgPattern(0);
}

void ManageHotKey::OnRadioButtonCtrlAddEnterClick(bool checked)
{
    if (checked)
        WriteSendMsgPattern(1);
}

// Updates the configuration in memory first and then its file. Without a configuration the choice
// is dropped, though the radio button stays checked.
void ManageHotKey::WriteSendMsgPattern(int pattern)
{
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->SetSendMsgPattern(pattern);
    // Only this key: other settings changed in the file meanwhile stay.
    g_LoginUserConfig->WriteKey(QStringLiteral("iSendMsgPattern"), pattern);
}

// Any result other than 1 leaves the keys alone. The question is a stack object without a parent,
// so destroying this dialog meanwhile cannot delete it a second time.
void ManageHotKey::OnPushButtonResetClick()
{
    NoticeDialog ask(9, 0, nullptr);
    ask.SetTitle(QStringLiteral("系统提示"));
    ask.SetContent(QStringLiteral("确定恢复默认热键设置？"));
    ask.setModal(false);
    // exec runs its own event loop, in which this dialog may be destroyed. The guarded pointer
    // then becomes null, and no member may be touched after that.
    QPointer<ManageHotKey> self(this);
    if (ask.exec() != 1 || !self)
        return;
    for (const KeyRow &defaultRow : qAsConst(m_defaultRows)) {
        bool ok = false;
        const int number = defaultRow.number.toInt(&ok);
        // Numbers that are unreadable or have no row widget are skipped. InitHotKey also stores
        // the default as the user's key, so the reset outlasts this session.
        if (HotkeyManageTableRow *row = ok ? m_rows.value(number) : nullptr)
            row->InitHotKey(defaultRow.name, defaultRow.key, m_showState);
    }
}

// The base class paints first and the blue panel goes over it, inset by the shadow width on each
// side so that the border stays visible.
void ManageHotKey::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x81, 0xc1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth), 4, 4);
}
