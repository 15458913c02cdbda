#include "questionfeedbackdialog.h"

#include "WidgetKit/mylabel.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/loginuserconfig.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitFeedbackResources()
{
    Q_INIT_RESOURCE(settings);
}

namespace {

const char kDarkContent[] =
    "QTextEdit#teContent{border:1px solid #d3d2d2;color:#565656;font:12px \"微软雅黑\";}";
const char kGreyContent[] =
    "QTextEdit#teContent{border:1px solid #d3d2d2;color:#d3d2d2;font:12px \"微软雅黑\";}";

template <typename T> T *Named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *NamedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = Named<QLabel>(parent, name);
    label->setText(text);
    return label;
}

// A hidden hint row: the red text beside an empty label that keeps the row's height.
QWidget *HintRow(QWidget *parent, const char *rowName, const char *labelName, const QString &text)
{
    auto *row = Named<QWidget>(parent, rowName);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *spacer = new QLabel(row);
    spacer->setFixedHeight(24);
    spacer->setFixedWidth(60);
    layout->addWidget(spacer);
    auto *hint = NamedLabel(row, labelName, text);
    hint->setStyleSheet(QStringLiteral("color:red;font:12px \"宋体\";"));
    layout->addWidget(hint);
    layout->addStretch();
    row->hide();
    return row;
}

int Utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

QString QuestionFeedbackDialog::Placeholder()
{
    return QStringLiteral("亲，请输入您的问题/建议...");
}

QuestionFeedbackDialog::QuestionFeedbackDialog(QWidget *parent) : BaseDialog(parent)
{
    InitFeedbackResources();
    BuildForm();
    setWindowTitle(QStringLiteral("问题反馈"));
    setWindowIcon(QIcon(g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString()));
    SetDialogStyle(QStringLiteral(":/qss/questionfeedback.qss"));
    m_teContent->setPlainText(Placeholder());
    SetContentStyle(true);
    m_teContent->installEventFilter(this);
    m_btnTestCode->installEventFilter(this);

    m_codeLabel = new MyLabel(m_gridWidget);
    m_codeLabel->setObjectName(QStringLiteral("mylabCode"));
    m_codeLabel->setFixedSize(100, 40);
    auto *grid = new QGridLayout(m_gridWidget);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addWidget(m_codeLabel);
    m_codeLabel->CreateCheckCodeImage(10, 20);

    m_leTitle->setFocus();
    m_proTitleWid->hide();
    m_proContentWid->hide();

    connect(m_btnMini, &QPushButton::clicked, this, &QuestionFeedbackDialog::showMinDlg);
    connect(m_btnClose, &QPushButton::clicked, this, &QuestionFeedbackDialog::CloseDlg);
    connect(m_btnCommit, &QPushButton::clicked, this, &QuestionFeedbackDialog::btnComitClicked);
    connect(m_btnTestCode, &QPushButton::clicked, this, &QuestionFeedbackDialog::ChangeTestCode);
    connect(m_leTestCode, &QLineEdit::textChanged, this, &QuestionFeedbackDialog::CurrentTestCode);
    connect(m_leTitle, &QLineEdit::textChanged, this, &QuestionFeedbackDialog::CurrentTitle);
    connect(m_teContent, &QTextEdit::textChanged, this, &QuestionFeedbackDialog::CurrentContent);

    setFixedSize(633 + 2 * kShadowWidth, 445 + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

QuestionFeedbackDialog::~QuestionFeedbackDialog()
{
    delete m_codeLabel;
}

void QuestionFeedbackDialog::BuildForm()
{
    setObjectName(QStringLiteral("QuestionFeedbackDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_hLayoutTop = new QHBoxLayout;
    m_hLayoutTop->setObjectName(QStringLiteral("hLayoutTop"));
    m_hLayoutTop->setContentsMargins(15, 0, 0, 0);
    m_labDialogTitle = NamedLabel(this, "labDialogTitle", QStringLiteral("用户反馈"));
    m_labDialogTitle->setFixedHeight(20);
    m_btnMini = Named<QPushButton>(this, "btnMini");
    m_btnMini->setFixedSize(31, 32);
    m_btnClose = Named<QPushButton>(this, "btnClose");
    m_btnClose->setFixedSize(31, 32);
    m_hLayoutTop->addWidget(m_labDialogTitle);
    m_hLayoutTop->addStretch();
    m_hLayoutTop->addWidget(m_btnMini);
    m_hLayoutTop->addWidget(m_btnClose);
    outer->addLayout(m_hLayoutTop);

    auto *header = Named<QWidget>(this, "tilteWid");
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(76, 0, 0, 0);
    auto *icon = Named<QLabel>(header, "labtitleIcon");
    icon->setFixedSize(80, 81);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/questionimage/title.png")));
    headerLayout->addWidget(icon);
    headerLayout->addWidget(NamedLabel(
        header, "labtitleText",
        QStringLiteral(
            "<html><head/><body><p>非常感谢您能够联系我们，您的问题我们会尽快处理。</p></body></html>")));
    headerLayout->addStretch();
    outer->addWidget(header);

    auto *middle = Named<QWidget>(this, "widgetMiddle");
    auto *rows = new QVBoxLayout(middle);
    rows->setContentsMargins(20, 20, 33, 0);
    rows->setSpacing(0);
    const QString asterisk = QStringLiteral("<html><head/><body><p>*</p></body></html>");

    auto *titleRow = new QHBoxLayout;
    auto *labTitle = NamedLabel(middle, "labTitle", QStringLiteral("标题："));
    labTitle->setFixedWidth(60);
    titleRow->addWidget(labTitle);
    m_leTitle = Named<QLineEdit>(middle, "leTitle");
    m_leTitle->setFixedHeight(26);
    m_leTitle->setContextMenuPolicy(Qt::NoContextMenu);
    titleRow->addWidget(m_leTitle);
    titleRow->addWidget(NamedLabel(middle, "lab_I", asterisk));
    rows->addLayout(titleRow);
    m_proTitleWid = HintRow(middle, "proTitleWid", "labII", QStringLiteral("标题不能为空"));
    rows->addWidget(m_proTitleWid);

    auto *contentRow = new QHBoxLayout;
    auto *labContent = NamedLabel(middle, "labContent", QStringLiteral("内容："));
    labContent->setFixedWidth(60);
    labContent->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    contentRow->addWidget(labContent);
    m_teContent = Named<QTextEdit>(middle, "teContent");
    m_teContent->setFixedHeight(83);
    m_teContent->setAcceptRichText(false);
    m_teContent->setContextMenuPolicy(Qt::NoContextMenu);
    contentRow->addWidget(m_teContent);
    contentRow->addWidget(NamedLabel(middle, "lab_II", asterisk));
    rows->addLayout(contentRow);
    m_proContentWid = HintRow(middle, "proContentWid", "labv", QStringLiteral("内容不能为空"));
    rows->addWidget(m_proContentWid);

    auto *codeRow = new QHBoxLayout;
    auto *labCode = NamedLabel(middle, "labTestCode", QStringLiteral("验证码："));
    labCode->setFixedWidth(60);
    codeRow->addWidget(labCode);
    m_leTestCode = Named<QLineEdit>(middle, "leTestCode");
    m_leTestCode->setFixedSize(155, 30);
    m_leTestCode->setContextMenuPolicy(Qt::NoContextMenu);
    codeRow->addWidget(m_leTestCode);
    m_gridWidget = Named<QWidget>(middle, "gridWidget");
    m_gridWidget->setFixedSize(100, 45);
    codeRow->addWidget(m_gridWidget);
    auto *tipColumn = new QVBoxLayout;
    tipColumn->addWidget(Named<QLabel>(middle, "labTip"));
    m_btnTestCode = Named<QPushButton>(middle, "btnTestCode");
    m_btnTestCode->setText(QStringLiteral("看不清，换一张"));
    m_btnTestCode->setFixedWidth(84);
    m_btnTestCode->setFlat(true);
    tipColumn->addWidget(m_btnTestCode);
    codeRow->addLayout(tipColumn);
    codeRow->addStretch();
    rows->addSpacing(10);
    rows->addLayout(codeRow);
    rows->addStretch();
    outer->addWidget(middle, 1);

    auto *bottom = Named<QWidget>(this, "widgetBottom");
    bottom->setFixedHeight(35);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 13, 0);
    bottomLayout->addStretch();
    m_btnCommit = Named<QPushButton>(bottom, "btnCommit");
    m_btnCommit->setFixedSize(70, 27);
    m_btnCommit->setText(QStringLiteral("提 交"));
    bottomLayout->addWidget(m_btnCommit);
    outer->addWidget(bottom);
}

void QuestionFeedbackDialog::SetContentStyle(bool placeholder)
{
    m_teContent->setStyleSheet(QString::fromUtf8(placeholder ? kGreyContent : kDarkContent));
}

void QuestionFeedbackDialog::btnComitClicked()
{
    const QString title = m_leTitle->text();
    const QString content = m_teContent->toPlainText();
    const QString typedCode = m_leTestCode->text().toLower().trimmed();
    if (title.trimmed().isEmpty()) {
        m_proTitleWid->show();
        return;
    }
    if (content.trimmed().isEmpty() || content == Placeholder()) {
        m_proContentWid->show();
        return;
    }
    if (m_codeLabel->GetCheckCode() != typedCode) {
        ShowSystemNotice(QStringLiteral("验证码错误，请重新输入"), QStringLiteral("系统提示"));
        m_leTestCode->clear();
        m_codeLabel->CreateCheckCodeImage(10, 20);
        return;
    }
    const QString accountId = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
    if (!CBuildMessage::BuildFeedBack(accountId, title, content)) {
        // Nothing went out: the user keeps the texts and may try again.
        qWarning() << "question feedback was not queued";
        return;
    }
    QPointer<QuestionFeedbackDialog> self(this);
    NewNoticeDlg notice;
    notice.SetDlgType(2);
    notice.SetTitle(QStringLiteral("问题反馈"));
    notice.SetIconType(3);
    notice.SetContent(QStringLiteral("问题反馈成功！"));
    notice.exec();
    if (!self)
        return;
    close();
    emit CloseDlg();
}

void QuestionFeedbackDialog::btnCancelClicked()
{
    close();
    reject();
}

void QuestionFeedbackDialog::ChangeTestCode()
{
    m_codeLabel->CreateCheckCodeImage(10, 20);
}

void QuestionFeedbackDialog::CurrentTestCode(QString text)
{
    if (text.size() <= kCodeChars)
        return;
    const QSignalBlocker block(m_leTestCode);
    while (m_leTestCode->text().size() > kCodeChars) {
        if (m_leTestCode->cursorPosition() == 0)
            m_leTestCode->end(false);
        m_leTestCode->backspace();
    }
}

void QuestionFeedbackDialog::CurrentTitle(QString text)
{
    m_proTitleWid->hide();
    if (Utf8Size(text) <= kTitleBytes)
        return;
    const QSignalBlocker block(m_leTitle);
    while (Utf8Size(m_leTitle->text()) > kTitleBytes) {
        if (m_leTitle->cursorPosition() == 0)
            m_leTitle->end(false);
        m_leTitle->backspace();
    }
}

void QuestionFeedbackDialog::CurrentContent()
{
    m_proContentWid->hide();
    if (Utf8Size(m_teContent->toPlainText()) <= kContentBytes)
        return;
    const QSignalBlocker block(m_teContent);
    QTextCursor cursor = m_teContent->textCursor();
    while (Utf8Size(m_teContent->toPlainText()) > kContentBytes) {
        if (cursor.atStart())
            cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
    }
    m_teContent->setTextCursor(cursor);
}

void QuestionFeedbackDialog::showMinDlg()
{
    dlgShowMin();
}

bool QuestionFeedbackDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_teContent) {
        if (event->type() == QEvent::FocusIn && m_teContent->toPlainText() == Placeholder()) {
            m_teContent->clear();
            SetContentStyle(false);
        } else if (event->type() == QEvent::FocusOut && m_teContent->toPlainText().isEmpty()) {
            m_teContent->setPlainText(Placeholder());
            SetContentStyle(true);
        }
    } else if (watched == m_btnTestCode) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return QDialog::eventFilter(watched, event);
}

void QuestionFeedbackDialog::mousePressEvent(QMouseEvent *event)
{
    const QRect contentRect(m_teContent->mapTo(this, QPoint(0, 0)), m_teContent->size());
    if (contentRect.contains(event->pos())) {
        // Only the placeholder is cleared: what the user typed stays.
        if (m_teContent->toPlainText() == Placeholder()) {
            m_teContent->clear();
            SetContentStyle(false);
        }
        m_teContent->setFocus();
    } else if (m_teContent->toPlainText().isEmpty()) {
        m_teContent->clearFocus();
        m_teContent->setPlainText(Placeholder());
        SetContentStyle(true);
    }
    BaseDialog::mousePressEvent(event);
}

void QuestionFeedbackDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    painter.drawRoundedRect(rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth), 4, 4);
}
