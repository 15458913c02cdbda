#include "createnewgroup.h"
#include "dialogframe.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QColor>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;
constexpr quint32 kGroupOperReply = 4122;
constexpr int kGroupOperReplyBytes = 16;

// Answers taken from the mailbox and not handled yet, for every dialog.
QList<QByteArray> &Pending()
{
    static QList<QByteArray> pending;
    return pending;
}

struct ModeTexts
{
    const char *title;
    const char *prompt;
};

const ModeTexts kModeTexts[] = {
    {"新建分组", "分组名称："},   {"修改组名称", "新的组名称："},     {"修改备注姓名", "新的备注姓名："},
    {"添加新分组", "分组名称："}, {"修改备注名称", "新的备注名称："}, {"修改组名称", "新的组名称："},
};

bool ReturnsText(int mode)
{
    return mode >= 2 && mode <= 5;
}

} // namespace

CreateNewGroup::CreateNewGroup(quint16 groupId, const QString &idText, int value, const QString &currentName,
                               int mode, QWidget *parent)
    : BaseDialog(parent), m_groupId(groupId), m_name(currentName), m_currentName(currentName),
      m_idText(idText), m_value(value), m_mode(mode)
{
    BuildForm();
    Prepare(true);
}

CreateNewGroup::CreateNewGroup(quint16 groupId, const QString &idText, const QString &currentName, int mode,
                               QWidget *parent)
    : BaseDialog(parent), m_groupId(groupId), m_name(currentName), m_currentName(currentName),
      m_idText(idText), m_mode(mode)
{
    BuildForm();
    Prepare(false);
}

CreateNewGroup::~CreateNewGroup()
{
    if (m_timer)
        m_timer->stop();
}

int CreateNewGroup::MaxNameBytes(int mode)
{
    return mode == 2 || mode == 4 ? 31 : 19;
}

void CreateNewGroup::BuildForm()
{
    setObjectName(QStringLiteral("CreateNewGroup"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    AddTitleRow(this, outer, "labTitle", &m_title, &m_btnClose);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widgetMiddel"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(20, 0, 20, 0);
    m_prompt = new QLabel(middle);
    m_prompt->setObjectName(QStringLiteral("labelPromptText"));
    m_prompt->setTextFormat(Qt::PlainText);
    m_labelName = new QLabel(middle);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_edit = new QLineEdit(middle);
    m_edit->setObjectName(QStringLiteral("lineEditRemakeText"));
    m_edit->setFixedSize(230, 25);
    middleLayout->addWidget(m_prompt);
    middleLayout->addWidget(m_labelName);
    middleLayout->addWidget(m_edit);
    middleLayout->addStretch();
    outer->addWidget(middle, 1);

    AddConfirmCancelBar(this, outer, &m_btnConfirm, &m_btnCancel);
}

void CreateNewGroup::Prepare(bool editForm)
{
    const bool known = m_mode >= 0 && m_mode <= 5;
    if (editForm && known) {
        const QString title = QString::fromUtf8(kModeTexts[m_mode].title);
        setWindowTitle(title);
        m_title->setText(title);
        m_labelName->setText(QString::fromUtf8(kModeTexts[m_mode].prompt));
        m_title->adjustSize();
        m_labelName->adjustSize();
        m_edit->setFocus();
    }
    SetDialogStyle(QStringLiteral(":/qss/addfriendRmake.qss"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    activateWindow();
    setFocus();
    m_edit->setText(m_currentName);
    m_prompt->hide();
    m_btnCancel->setText(QStringLiteral("取 消"));
    m_btnConfirm->setText(QStringLiteral("确 认"));
    m_btnConfirm->setEnabled(true);
    m_returnConfirms = true;
    InitSlots();
    if (!editForm) {
        const QString title = QString::fromUtf8(m_mode == 3 ? "添加新分组" : "新建分组");
        setWindowTitle(title);
        m_title->setText(title);
        m_labelName->setText(QStringLiteral("分组名称："));
        m_edit->setFocus();
    }
    setFixedSize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void CreateNewGroup::InitSlots()
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CreateNewGroup::RecvMessageHandle);
    connect(m_btnClose, &QPushButton::clicked, this, &CreateNewGroup::OnBtnCloseClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &CreateNewGroup::OnBtnCloseClicked);
    connect(m_btnConfirm, &QPushButton::clicked, this, &CreateNewGroup::OnPushButtonConfirmClicked);
    connect(m_edit, &QLineEdit::textChanged, this, &CreateNewGroup::OnLineEditRemakeTextTextChanged);
}

void CreateNewGroup::OnLineEditRemakeTextTextChanged(QString text)
{
    if (m_mode < 0 || m_mode > 5) {
        qWarning() << "The Type is Error No." << m_mode;
        return;
    }
    const int limit = MaxNameBytes(m_mode) + 1;
    if (text.toUtf8().size() < limit)
        return;
    // Characters before the cursor go one by one, as Backspace would; the
    // changes made here are not seen again.
    const QSignalBlocker blocker(m_edit);
    while (m_edit->text().toUtf8().size() >= limit) {
        if (m_edit->cursorPosition() == 0)
            m_edit->end(false);
        m_edit->backspace();
    }
}

void CreateNewGroup::OnPushButtonConfirmClicked()
{
    QString name = m_edit->text().trimmed();
    if (m_mode == 2 && name.simplified().compare(QLatin1String("Zq"), Qt::CaseInsensitive) == 0) {
        ShowSystemNotice(QStringLiteral("不能使用敏感词！"));
        m_edit->setFocus();
        m_returnConfirms = true;
        return;
    }
    if (name.isEmpty()) {
        if (m_mode == 0 || m_mode == 1 || m_mode == 3) {
            name = QStringLiteral("未命名");
            m_edit->setText(name);
        } else if (m_mode == 2) {
            m_name.clear();
        } else if (m_mode == 4 || m_mode == 5) {
            name = m_currentName;
            m_edit->setText(name);
        }
        m_edit->setFocus();
        m_returnConfirms = true;
    }
    if (m_mode == 0) {
        if (name == m_name) {
            reject();
            return;
        }
        DropStaleAnswers();
        CBuildMessage::BuildAddGroup(m_groupId, name, 0);
        StartWaiting();
        return;
    }
    if (m_mode == 1) {
        if (name == m_name || m_name.isEmpty()) {
            reject();
            return;
        }
        DropStaleAnswers();
        CBuildMessage::BuildAddGroup(m_groupId, name, 1);
        StartWaiting();
        return;
    }
    if (ReturnsText(m_mode)) {
        m_name = m_edit->text().trimmed().simplified();
        accept();
    }
}

void CreateNewGroup::StartWaiting()
{
    m_timer->start(kPollMs);
    m_labelName->hide();
    m_edit->hide();
    m_btnConfirm->hide();
    m_prompt->setText(QStringLiteral("     请耐心等待....."));
    m_prompt->show();
    m_prompt->adjustSize();
}

bool CreateNewGroup::IsWaiting() const
{
    return m_timer && m_timer->isActive();
}

void CreateNewGroup::DropStaleAnswers()
{
    // Mailbox 5 also receives the answers to a group deletion (4122) and to a
    // remark change (4115), and an answer to a dialog closed while it waited.
    // Whatever is there before the request goes out answers something else.
    QList<QByteArray> &pending = Pending();
    if (g_IMChatSch) {
        QList<QByteArray> taken;
        g_IMChatSch->TakeWindowMsgs(WINDOW_NEW_GROUP, LoginUserConfig::CurrentAccountId(), taken);
        pending.append(taken);
    }
    for (const QByteArray &message : qAsConst(pending)) {
        ByteReader head(message);
        qWarning().noquote() << QStringLiteral(
                                    "CreateNewGroup: message %1 that came before the request dropped")
                                    .arg(head.Has(0, kHeadBytes) ? QString::number(head.U32(kMsgIdOffset))
                                                                 : QStringLiteral("without a head"));
    }
    pending.clear();
}

void CreateNewGroup::RecvMessageHandle()
{
    qDebug() << "--Entry.";
    QList<QByteArray> &pending = Pending();
    if (pending.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_NEW_GROUP, LoginUserConfig::CurrentAccountId(), pending);
    if (pending.isEmpty())
        return;
    m_returnConfirms = true;
    const QByteArray message = pending.takeFirst();
    if (message.isEmpty())
        return;
    ByteReader head(message);
    if (!head.Has(0, kHeadBytes)) {
        qWarning() << "CreateNewGroup: a message shorter than its head dropped," << message.size() << "bytes";
        return;
    }
    const quint32 id = head.U32(kMsgIdOffset);
    // Only a 4122 answers a new group (24) or a new group name (25); a 4115
    // answers a remark change and carries no group id.
    if (id != kGroupOperReply) {
        qWarning() << "CreateNewGroup: message" << id << "is no answer to the group request; dropped";
        return;
    }
    const QByteArray body = message.mid(kHeadBytes);
    if (body.size() < kGroupOperReplyBytes) {
        qWarning() << "CreateNewGroup: answer" << id << "of" << body.size() << "bytes dropped, needs"
                   << kGroupOperReplyBytes;
        return;
    }
    ByteReader reader(body);
    const quint16 result = reader.U16(12);
    if (result != 0) {
        qDebug() << "pBodyMsg->usResult : " << result;
        m_prompt->setText(Utility::GetErrorText(result));
        m_prompt->adjustSize();
    } else {
        m_name = m_edit->text();
        m_groupId = reader.U16(14);
        m_timer->stop();
        accept();
    }
    qDebug() << "--Out.";
}

void CreateNewGroup::OnBtnCloseClicked()
{
    if (m_timer)
        m_timer->stop();
    reject();
}

void CreateNewGroup::SetGroupName(const QString &name)
{
    m_edit->setText(name);
    m_name = name;
}

void CreateNewGroup::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_returnConfirms) {
        m_returnConfirms = false;
        OnPushButtonConfirmClicked();
    }
    BaseDialog::keyPressEvent(event);
}

void CreateNewGroup::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    PaintInsetFrame(this, QColor(QStringLiteral("#4699d9")));
}
