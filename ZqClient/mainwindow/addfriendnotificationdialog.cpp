/*
 * Lays out a fixed-size form for one friend request and turns the user's choice into the dialog
 * result. The constructor sets the order: BuildForm creates the widgets, the buttons are
 * connected, and ShowContent fills everything from m_record. The radio buttons keep m_agree
 * current, and OnBtnConfirm reads it to accept or reject. Close and cancel share OnBtnClose, which
 * rejects whatever m_agree holds, so m_agree alone does not show that the user confirmed.
 */
#include "addfriendnotificationdialog.h"
#include "chat/dialogframe.h"

#include "headpicpixmap.h"

#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/widgethelpers.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QColor>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 420;
constexpr int kFormHeightWithText = 300;
constexpr int kFormHeightWithoutText = 210;
constexpr int kNameElideWidth = 50;
constexpr int kHeadPicSide = 68;

// NoFocus keeps a click on a title bar button from taking the keyboard focus away from the form's
// own controls.
QPushButton *TitleButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(32, 31);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

AddFriendNotificationDialog::AddFriendNotificationDialog(FriendRequestRecord record, MainWindow *mainWindow,
                                                         QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_record(record)
{
    // Has to come first: the style, the connections and ShowContent all use widgets that exist
    // only after it has run.
    BuildForm();
    SetDialogStyle(QStringLiteral(":/qss/addfriendnotificationdialog.qss"));
    m_radioAgree->setChecked(true);
    m_radioRefuse->setChecked(false);
    connect(m_btnClose, &QPushButton::clicked, this, &AddFriendNotificationDialog::OnBtnClose);
    connect(m_btnCancel, &QPushButton::clicked, this, &AddFriendNotificationDialog::OnBtnClose);
    connect(m_btnMin, &QPushButton::clicked, this, &AddFriendNotificationDialog::OnBtnMin);
    connect(m_btnConfirm, &QPushButton::clicked, this, &AddFriendNotificationDialog::OnBtnConfirm);
    // clicked fires for the user's own clicks but not for setChecked, so code that sets a radio
    // button must set m_agree itself.
    connect(m_radioAgree, &QRadioButton::clicked, this, &AddFriendNotificationDialog::OnRiadioAgree);
    connect(m_radioRefuse, &QRadioButton::clicked, this, &AddFriendNotificationDialog::OnRiadioRefuse);
    ShowContent();
}

void AddFriendNotificationDialog::BuildForm()
{
    setObjectName(QStringLiteral("AddFriendNotificationDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(10, 0, 0, 0);
    titleRow->setSpacing(6);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("labelTitleIcon"));
    icon->setFixedSize(15, 14);
    m_labelTitle = new QLabel(this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_btnMin = TitleButton(this, "pushButtonMin");
    m_btnClose = TitleButton(this, "pushButtonClose");
    titleRow->addWidget(icon);
    titleRow->addWidget(m_labelTitle);
    titleRow->addStretch();
    titleRow->addWidget(m_btnMin, 0, Qt::AlignTop);
    titleRow->addWidget(m_btnClose, 0, Qt::AlignTop);
    titleRow->setSpacing(0);
    outer->addLayout(titleRow);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widgetMiddel"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(20, 12, 20, 8);
    auto *who = new QHBoxLayout;
    m_labelHeadPic = new QLabel(middle);
    m_labelHeadPic->setObjectName(QStringLiteral("labelHeadPic"));
    m_labelHeadPic->setFixedSize(kHeadPicSide, kHeadPicSide);
    m_labelTitleLine = new QLabel(middle);
    m_labelTitleLine->setObjectName(QStringLiteral("labelAddFriendTitle"));
    // The name comes from another user, so it must show as typed and not be taken for rich text.
    m_labelTitleLine->setTextFormat(Qt::PlainText);
    who->addWidget(m_labelHeadPic);
    who->addWidget(m_labelTitleLine, 1);
    middleLayout->addLayout(who);
    m_affix = new QWidget(middle);
    m_affix->setObjectName(QStringLiteral("widgetAffixAddInfo"));
    auto *affixLayout = new QHBoxLayout(m_affix);
    affixLayout->setContentsMargins(0, 0, 0, 0);
    auto *proving = new QLabel(QStringLiteral("附加信息："), m_affix);
    proving->setObjectName(QStringLiteral("labelProving"));
    m_text = new QTextEdit(m_affix);
    m_text->setObjectName(QStringLiteral("textEditProving"));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    affixLayout->addWidget(proving, 0, Qt::AlignTop);
    affixLayout->addWidget(m_text, 1);
    middleLayout->addWidget(m_affix, 1);
    auto *choice = new QHBoxLayout;
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other without further code.
    m_radioAgree = new QRadioButton(QStringLiteral("同意并添加对方为好友"), middle);
    m_radioAgree->setObjectName(QStringLiteral("radioButtonConfirm"));
    m_radioRefuse = new QRadioButton(QStringLiteral("拒绝"), middle);
    m_radioRefuse->setObjectName(QStringLiteral("radioButtonCancel"));
    choice->addWidget(m_radioAgree);
    choice->addWidget(m_radioRefuse);
    choice->addStretch();
    middleLayout->addLayout(choice);
    outer->addWidget(middle, 1);

    // Creates the last two buttons and hands them back through the pointers, so m_btnConfirm and
    // m_btnCancel are null until this call.
    AddConfirmCancelBar(this, outer, &m_btnConfirm, &m_btnCancel);
}

void AddFriendNotificationDialog::ShowContent()
{
    const QString id = m_record.ZqId();
    QString name = m_record.ShowName();
    // An empty name, or the bare word "Zq" in any letter case, does not tell who is asking, so the
    // account id stands in. The line then shows the id twice, once as the name and once in the
    // brackets.
    if (name.isEmpty() || name.compare(QLatin1String("Zq"), Qt::CaseInsensitive) == 0)
        name = id;
    // Qt tool tips detect rich text by themselves and have no plain-text switch as a label has, so
    // the text goes through LiteralText. The tool tip carries the full name, while the label gets
    // the elided one.
    m_labelTitleLine->setToolTip(WidgetKit::LiteralText(name));
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a name containing "%2" would have the id put inside it.
    m_labelTitleLine->setText(QStringLiteral("%1（%2）请求添加您为好友。")
                                  .arg(ElideTextToWidget(name, m_labelTitleLine, kNameElideWidth), id));
    const QString title = QStringLiteral("添加好友");
    m_labelTitle->setText(title);
    m_btnConfirm->setText(QStringLiteral("确  定"));
    m_btnCancel->setText(QStringLiteral("取  消"));
    // Matches the agree button checked in the constructor; the two must start out the same, as
    // OnBtnConfirm looks only at m_agree.
    m_agree = true;

    // State 0 with kind 1 gives the user picture in colour; the requester's online state plays no
    // part here.
    const QPixmap picture = GetPicPixmap(m_record.nHeadPic, 0, QSize(kHeadPicSide, kHeadPicSide), 1);
    auto *head = new HeadPicLabel(kHeadPicSide, kHeadPicSide, m_labelHeadPic);
    head->setObjectName(QStringLiteral("headPicLabel"));
    head->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
    head->setHeadPic(picture);
    head->show();
    setWindowTitle(title);
    setWindowIcon(QIcon(picture));

    const QString text = m_record.Text();
    // Without a verification text the whole text block is hidden and the form is 210 high; with
    // one it is 300.
    int height = kFormHeightWithoutText;
    if (!text.isEmpty()) {
        m_text->setPlainText(text);
        m_text->setToolTip(WidgetKit::LiteralText(text));
        height = kFormHeightWithText;
    } else {
        m_affix->hide();
    }
    // The form constants leave out the shadow, so it is added on both sides: a shadow of 10 would
    // make a request without text 440 by 230. The contents margins then keep the layout off that
    // strip, since the outer layout's own margins are zero.
    setFixedSize(kFormWidth + 2 * kShadowWidth, height + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void AddFriendNotificationDialog::SetAgree(bool agree)
{
    (agree ? m_radioAgree : m_radioRefuse)->setChecked(true);
    // Set by hand because setChecked does not emit clicked, so neither radio slot runs.
    m_agree = agree;
}

void AddFriendNotificationDialog::OnRiadioAgree()
{
    m_agree = true;
}

void AddFriendNotificationDialog::OnRiadioRefuse()
{
    m_agree = false;
}

// Refusing ends in reject() just as closing does, but only OnBtnClose emits
// CloseAddFriendNotificationDialog. Without a main window the dialog neither accepts nor rejects
// and stays open.
void AddFriendNotificationDialog::OnBtnConfirm()
{
    if (!m_mainWindow) {
        qWarning() << "mainWindow point is null";
        return;
    }
    if (m_agree)
        accept();
    else
        reject();
}

void AddFriendNotificationDialog::OnBtnClose()
{
    reject();
    emit CloseAddFriendNotificationDialog();
}

void AddFriendNotificationDialog::OnBtnMin()
{
    dlgShowMin(); // the base dialog's minimise, without the animation
}

void AddFriendNotificationDialog::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the frame lies on top of it.
    BaseDialog::paintEvent(event);
    PaintInsetFrame(this, QColor(QStringLiteral("#2e81c1")));
}
