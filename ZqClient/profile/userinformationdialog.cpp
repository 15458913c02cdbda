/*
 * Runs the profile window: a view page (0), an edit page (1) and a room card page (2), chosen by
 * m_info.type and by the buttons. A timer takes server replies from the scheduler's mailbox;
 * accepted ones fill m_profile, from which the pages are drawn. Edits are gathered into a scratch
 * record, compared with m_profile, and on a difference copied into it and sent. The birthday, its
 * lunar flag and the area id also live in members that the calendar and the address lists change
 * between those steps. Modal dialogs run nested event loops, so code after them checks that the
 * window still exists.
 */
#include "userinformationdialog.h"

#include "iprofilemainwindow.h"
#include "userinformationdialogui.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/cfoucedelegate.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/widgethelpers.h"
#include "chat/mycalendar.h"
#include "core/areadatabase.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/profilerecords.h"
#include "mainwindow/headpicpixmap.h"

#include <QComboBox>
#include <QDate>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitProfileResources()
{
    // Resources linked in from a static library are not registered by themselves, so the
    // constructor calls this before setupUi builds any widget.
    Q_INIT_RESOURCE(profile);
}

namespace {

// Stands for an empty address list. FillList adds it and other methods recognise it by comparing
// the text, so it must stay one shared constant.
const QString kNone = QStringLiteral("无");
const QString kPlaceholder = QStringLiteral("-");
constexpr int kHeadSize = 28;
// Limits count UTF-8 bytes, not characters: 31 bytes hold 31 ASCII letters but just 10 ideographs
// of 3 bytes each.
constexpr int kMaxNameBytes = 31;
constexpr int kMaxSignatureBytes = 127;
constexpr int kMaxRemarkBytes = 127;
// Width of the first signature line in Units: 21 ideographs or 42 other characters.
constexpr int kWrapUnits = 42;
// The view page's contact values start after their 65-pixel caption, 20
// pixels in from the page's left edge, and end 20 pixels before its right edge.
constexpr int kContactValueWidth = 462 - 20 - 65 - 20;

// FillList reads the columns by position, name first and id second, so both queries must keep that
// order.
const char *const kProvinceSql =
    "select AREAS.Name, AREAS.Id from AREAS WHERE AREAS.CountryId = 86 and AREAS.ParentId ISNULL;";
// Serves cities and counties alike: the bound value is the id of the province or city chosen one
// level up.
const char *const kChildrenSql = "select AREAS.Name,AREAS.Id from AREAS WHERE AREAS.ParentId = ?;";

// A bare declaration without a selector, so eventFilter can use it as it is or wrap it in one.
const QString kFieldBorder = QStringLiteral("border:1px solid #aeb1b4;");

bool IsIdeograph(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

// Counts an ideograph as two columns and anything else as one, an estimate of width that needs no
// font.
int Units(QChar c)
{
    return IsIdeograph(c) ? 2 : 1;
}

// Pads with zeros and checks no calendar: 1990, 3, 7 gives "1990-03-07", and a lunar 30th of the
// second month passes unchanged. Readers split the text at the hyphens.
QString Date(int year, int month, int day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// Compares the whole text, ignoring case: "zq" matches, "zq1" does not.
bool IsSensitive(const QString &text)
{
    return text.compare(QLatin1String("Zq"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The order matters. setupUi comes first because every later step uses its widgets, and
// initMemberVariable precedes InitWidgets, which reads m_info. The signals are connected before
// judgeShowUi starts the timer.
UserInformationDialog::UserInformationDialog(const NecesParaInfo &info, QWidget *parent)
    : BaseDialog(parent), ui(new Ui_UserInformationDialog)
{
    InitProfileResources();
    ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/userInformation.qss"));
    initMemberVariable(info);

    ui->hTitleLay->setContentsMargins(1, 0, 1, 0);
    ui->stackedWidget->setContentsMargins(0, 0, 0, 0);
    setFixedSize(462, 577);
    setWindowTitle(QStringLiteral("个 人 资 料"));
    ui->verticalLayout_5->setContentsMargins(20, 0, 20, 0);
    ui->verticalLayout_5->setSpacing(4);
    ui->vContentLay->setContentsMargins(20, 0, 20, 0);
    ui->vContentLay->setSpacing(6);
    InitWidgets();
    // Chosen before currentChanged is connected, so CurPageChange does not run on a profile that
    // is still blank.
    ui->stackedWidget->setCurrentIndex(0);
    ui->widgetAdress->hide();
    ui->pushButtonSave->setText(QStringLiteral("确  定"));
    ui->pushButtonClose->setText(QStringLiteral("关  闭"));
    ui->btnEdit->setText(QStringLiteral("编辑资料"));
    ui->labelLVIcon->hide();
    ui->labelVip->hide();

    ui->comboBoxSex->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("保密")});
    // Connected before the first fill so the city and county lists follow at once.
    connect(ui->comboBoxProvince, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UserInformationDialog::comboxCurrentIdexProvince);
    connect(ui->comboBoxCity, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UserInformationDialog::comboxCurrentIdexCity);
    connect(ui->comboBoxCounty, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UserInformationDialog::comboxCurrentIdexCountry);
    // Selecting the first province fills the cities, whose first entry fills the counties, whose
    // first entry sets m_areaId; one call thus prepares all three lists.
    FillList(ui->comboBoxProvince, QString::fromLatin1(kProvinceSql), {});

    connect(ui->textEditAutograph, &QTextEdit::textChanged, this, &UserInformationDialog::textLengthJudge);
    connect(ui->btnEdit, &QPushButton::clicked, this, &UserInformationDialog::GoToEditPage);
    connect(m_poll, &QTimer::timeout, this, &UserInformationDialog::HandleRecvData);
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, &UserInformationDialog::CurPageChange);
    connect(ui->btnOk, &QPushButton::clicked, this, &UserInformationDialog::SaveUserInfoFromRoom);
    connect(ui->pushButtonClose_2, &QPushButton::clicked, this, &UserInformationDialog::CloseDlg);
    connect(ui->lineEditName, &QLineEdit::textChanged, this,
            &UserInformationDialog::ReplaceInputTextSpecialChar);
    connect(ui->lineEditAlias, &QLineEdit::textChanged, this,
            &UserInformationDialog::ReplaceInputTextSpecialChar);
    connect(ui->lineEditAddress, &QPushButton::clicked, this,
            &UserInformationDialog::SetVisibleAddressWidget);
    connect(ui->lineEditBrid, &QPushButton::clicked, this, &UserInformationDialog::SetVisibleBirthWidget);
    connect(ui->btnMin, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(ui->btnCancle, &QPushButton::clicked, this, &QWidget::close);

    judgeShowUi(m_info.type);

    ui->pushButtonTel->hide();
    ui->pushButtonEmailbox->hide();
    // 12 pixels more each way than the 462 by 577 set above; the contents margins below keep the
    // widgets out of the shadow border that paintEvent leaves free.
    setFixedSize(474, 589);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

// The chooser, the calendar and the two validators were created without a parent, so Qt does not
// delete them along with the window. The timer is a child and is just stopped here.
UserInformationDialog::~UserInformationDialog()
{
    m_poll->stop();
    delete m_chooser.data();
    delete m_nickValidator;
    delete m_calendar;
    delete m_telValidator;
    delete ui;
}

// Copies the opening parameters and prepares the timer without starting it; judgeShowUi does that
// once it has accepted the type. Without a login configuration m_ownId is left untouched.
void UserInformationDialog::initMemberVariable(const NecesParaInfo &info)
{
    m_info = info;
    if (g_LoginUserConfig && g_LoginUserConfig->GetUserBascInfo())
        m_ownId = g_LoginUserConfig->GetUserBascInfo()->GetZqId();
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    // Refuses letters and a 13th digit while typing. Fewer than twelve digits count as
    // intermediate input, so a shorter number can stand in the box.
    m_telValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{12}$")));
    ui->lineEditTel->setValidator(m_telValidator);
}

// Builds what the form itself lacks: error tips, head picture, validators, event filters and the
// calendar. Each tip shares a layout cell with its input, and raise() decides which of the two is
// seen.
void UserInformationDialog::InitWidgets()
{
    auto makeTip = [this](const QString &text) {
        auto *tip = new QLabel(text, this);
        tip->setObjectName(QStringLiteral("labErr"));
        // Lets eventFilter see a click on the tip, which hides it and brings the input back to the
        // front.
        tip->installEventFilter(this);
        return tip;
    };
    m_sigTip = makeTip(QStringLiteral("个性签名不能为空！"));
    m_nameTip = makeTip(QStringLiteral("姓名不能为空！"));
    m_nickTip = makeTip(QStringLiteral("昵称不能为空！"));
    m_nameTip->hide();
    m_nickTip->hide();
    m_sigTip->setAlignment(Qt::AlignTop);
    ui->gSigLay->addWidget(m_sigTip, 0, 0);
    ui->gNameLay->addWidget(m_nameTip, 0, 0);
    ui->gAliLay->addWidget(m_nickTip, 0, 0);
    // The signature tip only shows after a failed check; the box stays on top until then.
    m_sigTip->hide();
    ui->lineEditAlias->raise();
    ui->textEditAutograph->raise();
    ui->lineEditName->raise();
    // Profile texts are plain: the signature box follows no link.
    ui->labTextSig->setOpenLinks(false);
    ui->labTextSig->setOpenExternalLinks(false);
    ui->lineEditPhone->setEnabled(false);
    ui->lineEditEmil->setEnabled(false);

    // The flat buttons lie over the labels that show the values.
    ui->gridLayout->removeWidget(ui->lineEditAddress);
    ui->gridLayout->addWidget(ui->lineEditAddress, 0, 0);
    ui->gridLayoutBirth->removeWidget(ui->lineEditBrid);
    ui->gridLayoutBirth->addWidget(ui->lineEditBrid, 0, 0);
    ui->lineEditAddress->raise();
    ui->lineEditBrid->raise();

    // Must exist before ShowHeadPic, which draws into it. It takes the size and place of the
    // form's own picture label.
    m_headPic = new HeadPicLabel(ui->lablePic->width(), ui->lablePic->height(), ui->frame);
    m_headPic->setObjectName(QStringLiteral("headPicLabel"));
    m_headPic->setGeometry(ui->lablePic->geometry());
    m_headPic->setOption(m_info.type == 0);
    m_headPic->show();
    // The click is connected for every type; onbtnUpdatePic itself turns away profiles that are
    // not the user's own.
    connect(m_headPic, &HeadPicLabel::CLickLab, this, &UserInformationDialog::onbtnUpdatePic);
    if (!m_info.headPic.isEmpty()) {
        ShowHeadPic(m_info.headPic.toInt());
        m_headPicPath = GetPicPath(m_info.headPic.toInt(), PicKindUser);
    }
    m_nickValidator = new QRegExpValidator(QRegExp(QStringLiteral("[^   ]*$")));
    ui->lineEditAlias->setValidator(m_nickValidator);
    ui->hBtnLay->setContentsMargins(0, 9, 23, 0);
    ui->hBtnLay->setSpacing(10);
    ui->bottomFrame->hide();

    for (QWidget *w : std::initializer_list<QWidget *>{ui->textEditAutograph, ui->lineEditName,
                                                       ui->lineEditAlias, ui->lineEditTel})
        w->installEventFilter(this);
    for (QComboBox *box :
         {ui->comboBoxSex, ui->comboBox, ui->comboBoxProvince, ui->comboBoxCity, ui->comboBoxCounty}) {
        box->installEventFilter(this);
        // The box is the delegate's parent and deletes it; setItemDelegate alone would not take
        // ownership.
        box->setItemDelegate(new ZqClient::FouceDelegate(box));
    }
    ui->comboBox->addItem(QStringLiteral("自由职业者"));

    // Without a parent the calendar is a window of its own and can reach past the dialog's edge;
    // the destructor has to delete it.
    m_calendar = new MyCalendar(1, nullptr);
    m_calendar->hide();
    connect(m_calendar, &MyCalendar::SetData, this, &UserInformationDialog::SetMyCalendarData);
    m_calendar->SetDate(0, 0, 0);
    ui->labelbirthday->setText(QStringLiteral("1月2日"));
    ui->labTextAddr->setText(QStringLiteral("陕西西安"));
    ui->textEditAutograph->setFocus();
}

// Covers the page area with a waiting picture, then prepares the window for its type: 0 offers
// editing, 1 just shows, 3 shows a room card. StopWaiting lifts the cover when a matching reply
// arrives.
void UserInformationDialog::judgeShowUi(int type)
{
    ui->btnEdit->hide();
    m_waiting = new QLabel(this);
    m_waiting->setObjectName(QStringLiteral("labWaiting"));
    m_movie = new QMovie(QStringLiteral(":/images/public/wait32.gif"), QByteArray(), m_waiting);
    m_movie->setCacheMode(QMovie::CacheAll);
    m_waiting->setMovie(m_movie);
    m_waiting->setAlignment(Qt::AlignCenter);
    m_waiting->setStyleSheet(QStringLiteral("Background-color:rgba(245, 245, 245, 192);"));
    // A rectangle from two corner points includes both, so this one is 460 pixels wide and 426
    // high and leaves the header above y = 157 uncovered.
    m_waiting->setGeometry(QRect(QPoint(6, 157), QPoint(465, 582)));
    m_movie->start();
    m_waiting->show();
    m_waiting->raise();

    switch (type) {
    case 0:
        ui->btnEdit->show();
        break;
    case 1:
        break;
    case 3:
        SetupCardPage();
        break;
    default:
        qWarning().noquote() << QStringLiteral("类型传入错误！");
        // Returns ahead of the timer start, so a window of an unknown type takes no messages.
        return;
    }
    m_poll->start();
}

bool UserInformationDialog::IsPolling() const
{
    return m_poll->isActive();
}

// Switches to page 2 and opens the card name and the remark for editing on the user's own card
// alone. Phone, mail and sex stay locked in either case, and the confirm button is hidden on other
// people's cards.
void UserInformationDialog::SetupCardPage()
{
    ui->labTitle->setText(QStringLiteral("名片介绍"));
    ui->stackedWidget->setCurrentIndex(2);
    ui->conBoxRoomSex->setItemDelegate(new ZqClient::FouceDelegate(ui->conBoxRoomSex));
    ui->conBoxRoomSex->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("保密")});
    ui->labErr->hide();
    ui->leRoomName->installEventFilter(this);
    // Exact key: "10020" + "17" must not make user "100201"'s card in room 7 editable.
    if (ProfileRecords::IsOwnCard(m_info.key, m_ownId, m_info.roomId)) {
        ui->leRoomName->setFocus();
        ui->leRoomName->setReadOnly(false);
        ui->leRoomPhone->setReadOnly(true);
        ui->leRoomEmial->setReadOnly(true);
        ui->plainTextEdit->setReadOnly(false);
    } else {
        ui->btnOk->hide();
        for (QLineEdit *edit : {ui->leRoomName, ui->leRoomPhone, ui->leRoomEmial})
            edit->setReadOnly(true);
        ui->plainTextEdit->setReadOnly(true);
    }
    ui->conBoxRoomSex->setEnabled(false);
}

// Draws the picture at the size of the form's label. An empty pixmap leaves the window icon as it
// was.
void UserInformationDialog::ShowHeadPic(int number)
{
    const QPixmap pixmap = GetPicPixmap(number, 0, ui->lablePic->size(), PicKindUser);
    m_headPic->setHeadPic(pixmap);
    m_headPic->setBorderColor(QColor(QStringLiteral("#ffffff")), 1);
    if (!pixmap.isNull())
        setWindowIcon(QIcon(pixmap));
}

// Shows what the client already knows about the user until the server's reply refines it. The
// record is copied into m_user, and null is ignored. The waiting cover stays, as just a reply
// removes it.
void UserInformationDialog::SetUserBascInfo(UserBascInfo *user)
{
    if (!user)
        return;
    m_user = *user;
    if (!m_user.GetHeadPic().isEmpty())
        ShowHeadPic(m_user.GetHeadPic().toInt());
    ProfileRecords::FillFromUser(m_profile, m_user);
    // Fills gaps for display, so it has to follow the data and precede the drawing.
    ProfileRecords::ApplyDisplayDefaults(m_profile);
    FillViewPage();
}

QString UserInformationDialog::ShownSignature() const
{
    return ui->labTextSig->toPlainText();
}

// Callers pass widths such as width() - 140, which can turn negative; qMax raises those to 0. The
// font measured is that of the given widget.
QString UserInformationDialog::Elide(const QString &text, QWidget *widget, int width) const
{
    return QFontMetrics(widget->font()).elidedText(text, Qt::ElideRight, qMax(0, width));
}

// Text made wholly of ideographs, or with none, stays on one line cut at 320 pixels. Mixed text
// beyond 42 units is split in two: 20 ideographs and 10 letters make 50 units, so the first line
// takes the ideographs and 2 letters, and 8 letters go to the second, which is cut at 30 pixels.
QString UserInformationDialog::WrapSignature(const QString &signature) const
{
    if (signature.isEmpty())
        return signature;
    int ideographs = 0;
    int units = 0;
    for (QChar c : signature) {
        ideographs += IsIdeograph(c) ? 1 : 0;
        units += Units(c);
    }
    if (ideographs == 0 || ideographs == signature.size())
        return Elide(signature, const_cast<UserInformationDialog *>(this), 320);
    if (units <= kWrapUnits)
        return signature;
    int taken = 0;
    int length = 0;
    // Stops ahead of a character that would pass the limit, so a line may end one short: a letter
    // followed by 30 ideographs fills 1 + 20 * 2 = 41 units, and the next ideograph would make 43.
    while (length < signature.size() && taken + Units(signature.at(length)) <= kWrapUnits)
        taken += Units(signature.at(length++));
    const QString prefix = signature.left(length);
    QString rest = signature;
    rest.remove(prefix);
    return prefix + QLatin1Char('\n') + Elide(rest, const_cast<UserInformationDialog *>(this), 30);
}

// Takes over a signature from outside without touching m_profile. An empty one is replaced by an
// invitation text, which also becomes m_lastSignature, the value sent out with UserInfoRepalce
// unless CheckInput finds a newer one.
void UserInformationDialog::UpdateSignature(const QString &signature)
{
    const QString text = signature.isEmpty() ? QStringLiteral("换个个性签名，愉悦心情！") : signature;
    m_lastSignature = text;
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    // One or two lines are wrapped by width. From three lines on, the first is shown whole and the
    // second with dots to mark the rest.
    if (lines.size() < 3)
        ui->labTextSig->setPlainText(WrapSignature(text));
    else
        ui->labTextSig->setPlainText(lines.at(0) + QLatin1Char('\n') +
                                     Elide(lines.at(1) + QStringLiteral("..."), this, 300));
    if (m_info.mainWindow) {
        ui->labelLautographTop->setText(Elide(text, this, width() - 140));
        // Fires textChanged, so textLengthJudge at once strips line breaks and trims the text to
        // its byte limit.
        ui->textEditAutograph->setPlainText(text);
    }
}

// Runs for each accepted reply; when the cover is already gone there is nothing to do.
void UserInformationDialog::StopWaiting()
{
    if (m_waiting && m_waiting->isVisible()) {
        m_movie->stop();
        m_waiting->hide();
    }
}

// Timer slot that works through the mailbox in order of arrival. New messages are fetched just
// when m_pending has run empty, so leftovers of an earlier tick go first. Unreadable messages are
// skipped, and ones for this window go on to HandlePersonalInfo or HandleRoomCard.
void UserInformationDialog::HandleRecvData()
{
    // A modal notice of the previous tick is still open: the list waits in order.
    if (m_handling)
        return;
    if (m_pending.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(kMailboxCode, m_info.key, m_pending);
    if (m_pending.isEmpty())
        return;
    // Has to be set before the loop, because a notice opened inside it lets the timer tick again.
    // Every way out of the loop resets it below, except when the window is gone.
    m_handling = true;
    QPointer<UserInformationDialog> self(this);
    while (!m_pending.isEmpty()) {
        // Removed from the list before it is examined, so a message that is skipped or refused
        // does not come back on the next tick.
        const QByteArray message = m_pending.takeFirst();
        ByteReader in(message);
        // The id at offset 7 and the body from offset 28 are read without further checks, so the
        // whole head must be present.
        if (!in.Has(0, 28)) {
            qWarning() << "profile window: a message of" << message.size() << "bytes has no head - dropped";
            continue;
        }
        const quint32 id = in.U32(7);
        const QByteArray body = message.mid(28);
        if (id == ProfileRecords::kPersonalInfoReply) {
            ProfileRecords::PersonalInfoReply reply;
            if (!ProfileRecords::ReadPersonalInfo(body, reply))
                continue;
            if (reply.result != 0) {
                ShowErrorCodeNotice(reply.result);
                // The window may have been deleted while the notice was open; from here on no
                // member may be touched, not even m_handling.
                if (!self)
                    return;
                continue;
            }
            if (reply.account != m_info.key)
                break; // another user's answer; the rest waits for the next tick
            if (m_info.type == 0 || m_info.type == 1) {
                if (m_info.type == 1)
                    ui->btnEdit->hide();
                HandlePersonalInfo(reply);
            } else {
                qWarning().noquote() << QStringLiteral("类型%1传入错误！").arg(m_info.type);
            }
        } else if (id == ProfileRecords::kRoomCardReply) {
            ProfileRecords::RoomCardReply card;
            if (!ProfileRecords::ReadRoomCard(body, card))
                continue;
            // A card window's key is the account followed by the room number: account "10020" in
            // room 17 must match "1002017".
            if (card.account + QString::number(m_info.roomId) != m_info.key)
                break;
            if (m_info.type == 3)
                HandleRoomCard(card);
        } else {
            qWarning() << "Err MsgId" << id;
        }
    }
    m_handling = false;
}

// Merges the reply into m_profile and redraws. The area lists have to be set before the address is
// built, because the address is read from their current texts.
void UserInformationDialog::HandlePersonalInfo(const ProfileRecords::PersonalInfoReply &reply)
{
    StopWaiting();
    ProfileRecords::FillFromPersonalInfo(m_profile, reply);
    // Set before the lists are moved: if a county gets selected there, its slot replaces this
    // value with the county's id.
    m_areaId = reply.areaId;
    SetEditPageComBoxUI();
    m_profile.address = QStringList{ui->comboBoxProvince->currentText(), ui->comboBoxCity->currentText(),
                                    ui->comboBoxCounty->currentText()}
                            .join(QLatin1Char(' '));
    ProfileRecords::ApplyDisplayDefaults(m_profile);
    FillViewPage();
}

// Card data goes to page 2 alone; the view page's display defaults are not applied to it.
void UserInformationDialog::HandleRoomCard(const ProfileRecords::RoomCardReply &card)
{
    StopWaiting();
    ProfileRecords::FillFromRoomCard(m_profile, card);
    SetUserInfoFromRoom(m_profile);
}

// Up to two lines are cut to 233 pixels, with the full text in the tool tip. From three lines on,
// the first two are joined and followed by dots, and the tool tip holds the first line.
void UserInformationDialog::ShowViewSignature()
{
    QTextBrowser *box = ui->labTextSig;
    box->clear();
    const QString signature = m_profile.signature;
    const QStringList lines = signature.trimmed().split(QLatin1Char('\n'));
    if (lines.size() < 3) {
        box->setToolTip(WidgetKit::LiteralText(signature));
        box->setPlainText(Elide(signature, box, 233));
    } else {
        box->setToolTip(WidgetKit::LiteralText(lines.at(0)));
        // Cut twice: here with the dialog's font, then below with the box's own font and actual
        // width, which may be narrower.
        const QString shown = Elide(lines.at(0) + lines.at(1) + QStringLiteral("..."), this, 233);
        box->setPlainText(Elide(shown, box, box->width()));
    }
}

// Draws the view page and the header from m_profile. It also resets m_lunar and m_birthday to the
// stored values, which is how an abandoned edit of the birthday is undone.
void UserInformationDialog::FillViewPage()
{
    const TmpUserInfo &p = m_profile;
    ui->lanTextAcc->setText(p.account);
    ui->labTextName->setToolTip(WidgetKit::LiteralText(p.name));
    ui->labTextName->setText(Elide(p.name, this, 80));
    ui->lanTextNick->setText(Elide(p.nick, this, 80));
    // The nickname gets a tool tip just when it is wider than the 80 pixels it is cut to.
    ui->lanTextNick->setToolTip(QFontMetrics(ui->lanTextNick->font()).horizontalAdvance(p.nick) > 80
                                    ? WidgetKit::LiteralText(p.nick)
                                    : QString());
    ui->labTextSex->setText(p.sex);
    ui->labTextAge->setText(p.age);
    ShowViewSignature();

    const QString kind = p.lunar ? QStringLiteral("（农历生日）") : QStringLiteral("（公历生日）");
    m_lunar = p.lunar;
    // "1990-03-07" splits into three parts and shows as 3月7日 with the calendar kind behind it;
    // toInt drops the leading zeros. Text with fewer parts shows the placeholder.
    const QStringList parts = p.birthday.split(QLatin1Char('-'));
    if (parts.size() < 3)
        ui->labTextBrid->setText(kPlaceholder);
    else
        ui->labTextBrid->setText(
            QStringLiteral("%1月%2日 %3").arg(parts.at(1).toInt()).arg(parts.at(2).toInt()).arg(kind));
    m_birthday = p.birthday;
    ui->labTextWork->setText(p.occupation);
    ui->labTextPhone->setText(p.phone);
    ui->labTextTel->setText(p.tel);
    // An address wider than the page is cut with an ellipsis; the tool tip has it whole.
    const QString email = Elide(p.email, ui->labTextEmail, kContactValueWidth);
    ui->labTextEmail->setText(email);
    ui->labTextEmail->setToolTip(email != p.email ? p.email.toHtmlEscaped() : QString());
    // AddressFromLists can leave a blank at the end when no county is chosen; it is trimmed here.
    ui->labTextAddr->setText(p.address.trimmed());
    ui->labID->setText(p.account);
    if (m_info.mainWindow) {
        ui->labelAliasTop->setToolTip(WidgetKit::LiteralText(p.nick));
        ui->labelAliasTop->setText(Elide(p.nick, ui->labelAliasTop, 200));
        ui->labelLautographTop->setToolTip(WidgetKit::LiteralText(p.signature));
        ui->labelLautographTop->setText(Elide(p.signature, this, width() - 140));
    }
}

// Switching the page runs CurPageChange at once, which loads the boxes and the calendar from
// m_profile. The calendar may be read back just after that, or m_birthday would get its former
// date.
void UserInformationDialog::GoToEditPage()
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->textEditAutograph->setFocus();
    ui->textEditAutograph->moveCursor(QTextCursor::End);
    int year = 0;
    int month = 0;
    int day = 0;
    m_calendar->GetDate(year, month, day);
    m_birthday = Date(year, month, day);
    // With no county selected, going to the first city refills the county list through the city's
    // slot, provided the city index changes by it.
    if (ui->comboBoxCounty->currentIndex() < 0)
        ui->comboBoxCity->setCurrentIndex(0);
}

// Reacts to each page switch, whoever causes it. Page 0 works out the age anew from m_birthday
// before drawing, page 1 loads the edit boxes, and page 2 needs nothing, as its own methods fill
// it.
void UserInformationDialog::CurPageChange(int page)
{
    if (page == 0) {
        m_profile.age =
            m_birthday.isEmpty() ? QString() : QString::number(ProfileRecords::NominalAge(m_birthday));
        ProfileRecords::ApplyDisplayDefaults(m_profile);
        FillViewPage();
    } else if (page == 1) {
        SetEditPageData(m_profile);
    }
}

// Loads the edit boxes from the record; the address lists are set separately by
// SetEditPageComBoxUI. Setting the texts fires their change slots, so the byte limits apply to
// loaded values too.
void UserInformationDialog::SetEditPageData(TmpUserInfo &info)
{
    ui->labelCode->setText(info.account);
    // The placeholder is the view page's: the box shows what would be saved.
    ui->textEditAutograph->setPlainText(ProfileRecords::WithoutPlaceholder(info.signature));
    ui->lineEditName->setText(info.name);
    ui->lineEditAlias->setText(info.nick);
    ui->comboBoxSex->setCurrentText(info.sex);
    ui->lineEditEmil->setText(info.email);
    ui->lineEditPhone->setText(info.phone);
    const QStringList parts = info.birthday.split(QLatin1Char('-'));
    if (parts.size() < 3) {
        ui->labTextBrid->setText(kPlaceholder);
    } else {
        ui->labelbirthday->setText(
            QStringLiteral("%1月%2日").arg(parts.at(1).toInt()).arg(parts.at(2).toInt()));
        // The kind is set ahead of the numbers, in the same order as in SetVisibleBirthWidget.
        m_calendar->SetCalendarType(info.lunar);
        m_calendar->SetDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    }
    ui->lineEditTel->setText(ProfileRecords::WithoutPlaceholder(info.tel));
}

// Receives the date picked in the calendar and keeps it in m_birthday until CollectEditPage takes
// it. The kind is read first because the text is built by it: 1990, 2, 30 gives "1990-02-30" as a
// lunar date, while QDate would give an empty text.
void UserInformationDialog::SetMyCalendarData(int year, int month, int day)
{
    m_lunar = m_calendar->GetCalendarType();
    // A lunar date is kept as its own numbers: the 30th of a month or a leap
    // month is no Gregorian date and would come out empty through one.
    m_birthday = m_lunar == 1 ? Date(year, month, day)
                              : QDate(year, month, day).toString(QStringLiteral("yyyy-MM-dd"));
    ui->labelbirthday->setText(QStringLiteral("%1月%2日").arg(month).arg(day));
}

// Toggles the calendar. Before showing it, the date and kind last held in the members are loaded
// again, so it opens on the current birthday.
void UserInformationDialog::SetVisibleBirthWidget()
{
    if (m_calendar->isVisible()) {
        m_calendar->hide();
        return;
    }
    // The calendar has no parent, so move() expects screen coordinates; the offset is counted from
    // the dialog's top left corner.
    m_calendar->move(mapToGlobal(QPoint(0, 0)) + QPoint(317, 352));
    const QStringList parts = m_birthday.split(QLatin1Char('-'));
    if (parts.size() < 3) {
        ui->labTextBrid->setText(kPlaceholder);
    } else {
        m_calendar->SetCalendarType(m_lunar);
        m_calendar->SetDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    }
    m_calendar->show();
}

// Toggles the panel with the three lists; a press on the dialog's free area closes it as well,
// through mousePressEvent.
void UserInformationDialog::SetVisibleAddressWidget()
{
    ui->widgetAdress->setVisible(!ui->widgetAdress->isVisible());
}

// Fills a list from a query and selects its first entry, which runs the box's change slot exactly
// once. The ids are stored as the strings the database rows hold, which is why SetEditPageComBoxUI
// searches for strings.
void UserInformationDialog::FillList(QComboBox *box, const QString &sql, const QVariantList &values)
{
    const QList<QStringList> rows = AreaDatabase::ThisThread().Rows(sql, values);
    // clear() and the first addItem both change the current index; unblocked, the slots would
    // query for half-filled lists.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QStringList &row : rows) {
        if (row.size() >= 2)
            box->addItem(row.at(0), row.at(1));
    }
    // Keeps the box from being empty: a parent without children yields one entry whose value is 0,
    // and the change slot still has an item to work on.
    if (box->count() == 0)
        box->addItem(kNone, 0);
    box->setCurrentIndex(-1);
    // The blocker lives until the end of the function, so the signals must be released by hand for
    // the last selection to be heard.
    box->blockSignals(false);
    // From -1 to 0 so the change slot always runs, also when the index was 0 before.
    box->setCurrentIndex(0);
}

// Loads the cities of the chosen province; the counties follow through the city's slot. Index -1
// is the passing state that forces a change signal and carries no id.
void UserInformationDialog::comboxCurrentIdexProvince(int index)
{
    if (index < 0)
        return;
    FillList(ui->comboBoxCity, QString::fromLatin1(kChildrenSql),
             {ui->comboBoxProvince->itemData(index).toString().toInt()});
    RefreshAddressLabel();
}

void UserInformationDialog::comboxCurrentIdexCity(int index)
{
    if (index < 0)
        return;
    FillList(ui->comboBoxCounty, QString::fromLatin1(kChildrenSql),
             {ui->comboBoxCity->itemData(index).toString().toInt()});
    RefreshAddressLabel();
}

// The last link of the chain: m_areaId gets the county's id, or 0 when the list holds just its
// empty entry.
void UserInformationDialog::comboxCurrentIdexCountry(int index)
{
    if (index < 0)
        return;
    m_areaId = ui->comboBoxCounty->itemData(index).toInt();
    RefreshAddressLabel();
}

// Shows the names parted by blanks, without the empty entries. The slots call it after refilling
// the lists below them, so it reads names that belong together.
void UserInformationDialog::RefreshAddressLabel()
{
    QString text = ui->comboBoxProvince->currentText();
    if (ui->comboBoxCity->currentText() != kNone)
        text += QLatin1Char(' ') + ui->comboBoxCity->currentText();
    if (ui->comboBoxCounty->currentText() != kNone)
        text += QLatin1Char(' ') + ui->comboBoxCounty->currentText();
    ui->labelAddress->setText(text);
}

// Moves the three lists to the ids in m_profile, strictly from province to county. Each selection
// refills the next list inside the signal, so a search for the city run before the province is set
// would look through the wrong children.
void UserInformationDialog::SetEditPageComBoxUI()
{
    const int countySearch = ProfileRecords::CountySearchId(m_profile);
    const std::pair<QComboBox *, int> lists[] = {{ui->comboBoxProvince, m_profile.provinceId},
                                                 {ui->comboBoxCity, m_profile.cityId},
                                                 {ui->comboBoxCounty, countySearch}};
    for (const auto &list : lists) {
        int found = list.first->findData(QString::number(list.second), Qt::UserRole,
                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A list with nothing under its parent shows its "无" rather than nothing.
        if (found < 0 && list.first->count() == 1 && list.first->itemText(0) == kNone)
            found = 0;
        // Going through -1 makes the next call a change even when the index is the same as before,
        // so the dependent list is refilled. If nothing was found the box stays without a
        // selection.
        list.first->setCurrentIndex(-1);
        list.first->setCurrentIndex(found);
    }
}

// Builds the address to be stored, for instance "陕西 西安 " with the blank at the end when the county
// is the empty entry.
QString UserInformationDialog::AddressFromLists() const
{
    QString address;
    auto usable = [](const QString &text) { return !text.isEmpty() && text != kNone; };
    if (usable(ui->comboBoxProvince->currentText()))
        address += ui->comboBoxProvince->currentText() + QLatin1Char(' ');
    if (usable(ui->comboBoxCity->currentText()))
        address += ui->comboBoxCity->currentText() + QLatin1Char(' ');
    if (usable(ui->comboBoxCounty->currentText()))
        address += ui->comboBoxCounty->currentText();
    return address;
}

// Keeps the signature on one line and within 127 UTF-8 bytes. Each correction fires textChanged
// again and re-enters this slot, so one character per call is enough: 43 ideographs are 129 bytes,
// and removing one leaves 126.
void UserInformationDialog::textLengthJudge()
{
    QTextEdit *edit = ui->textEditAutograph;
    const QString text = edit->toPlainText();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        const int position = edit->textCursor().position();
        QString flat = text;
        flat.remove(QLatin1Char('\n'));
        flat.remove(QLatin1Char('\r'));
        edit->setPlainText(flat);
        QTextCursor cursor = edit->textCursor();
        // setPlainText puts the cursor at the start, so the old place is restored, capped at the
        // shorter length: in "ab" and "cd" on two lines, position 5 becomes 4.
        cursor.setPosition(qMin(position, flat.size()));
        edit->setTextCursor(cursor);
    } else if (text.toUtf8().size() > kMaxSignatureBytes) {
        QTextCursor cursor = edit->textCursor();
        // At the start there is nothing before the cursor to delete; without the move to the end
        // no change would follow and the text would stay too long.
        if (cursor.position() == 0)
            cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        edit->setTextCursor(cursor);
    }
}

// Shared by the name and nickname boxes and finds its box through sender(), so it works just as a
// slot; a direct call returns at once. As with the signature, its own edits call it again until 31
// bytes are kept: 11 ideographs are 33 bytes, one backspace leaves 30.
void UserInformationDialog::ReplaceInputTextSpecialChar(QString text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // simplified() also trims the ends and joins runs of blanks. The byte limit is checked by
        // the call that setText sets off.
        edit->setText(text.simplified());
        return;
    }
    if (text.toUtf8().size() > kMaxNameBytes) {
        if (edit->cursorPosition() == 0)
            edit->end(false);
        edit->backspace();
    }
}

// Checks name and nickname and leaves the result in m_nameError and m_nickError for the caller to
// read. Both are checked each time, so both tips can show together. A refused word is cleared from
// its box; blanks around the text do not count.
void UserInformationDialog::CheckInput()
{
    const QString name = ui->lineEditName->text().trimmed();
    auto showTip = [](QLabel *tip, const QString &text) {
        tip->setText(text);
        tip->show();
        tip->raise();
    };
    if (name.isEmpty()) {
        showTip(m_nameTip, QStringLiteral("姓名不能为空！"));
        m_nameError = true;
    } else if (IsSensitive(name)) {
        ui->lineEditName->clear();
        showTip(m_nameTip, QStringLiteral("姓名不能出现敏感词！"));
        m_nameError = true;
    } else {
        m_nameError = false;
    }
    // A blank signature is no error here: m_lastSignature then keeps its former text.
    if (!ui->textEditAutograph->toPlainText().trimmed().isEmpty())
        m_lastSignature = ui->textEditAutograph->toPlainText();
    const QString nick = ui->lineEditAlias->text().trimmed();
    if (nick.isEmpty()) {
        showTip(m_nickTip, QStringLiteral("昵称不能为空！"));
        m_nickError = true;
    } else if (IsSensitive(nick)) {
        ui->lineEditAlias->clear();
        showTip(m_nickTip, QStringLiteral("昵称不能出现敏感词！"));
        m_nickError = true;
    } else {
        m_lastNick = nick;
        m_nickError = false;
    }
}

// Copies the edit page into the given record. Mail and phone are not copied, as those boxes are
// disabled for editing.
void UserInformationDialog::CollectEditPage(TmpUserInfo &into)
{
    // Goes to m_profile even when the target is a scratch record; if the edit is dropped, the
    // switch to page 0 works the age out again from the restored birthday.
    m_profile.age = QString::number(ProfileRecords::NominalAge(m_birthday));
    into.account = ui->labelCode->text();
    into.signature = ui->textEditAutograph->toPlainText();
    into.name = ui->lineEditName->text();
    into.nick = ui->lineEditAlias->text();
    into.sex = ui->comboBoxSex->currentText();
    into.occupation = ui->comboBox->currentText();
    into.birthday = m_birthday;
    into.lunar = m_calendar->GetCalendarType();
    into.tel = ui->lineEditTel->text();
    into.address = AddressFromLists();
}

// Expects m_profile to hold the edited values already. The record is kept in m_saveRecord and goes
// out under the user's own id.
void UserInformationDialog::SendProfile()
{
    // No selection and the empty entry both count as 0, so PickAreaId can tell which levels were
    // really chosen.
    auto listValue = [](QComboBox *box) {
        return box->currentIndex() != -1 && box->currentText() != kNone ? box->currentData().toInt() : 0;
    };
    const int areaId = ProfileRecords::PickAreaId(listValue(ui->comboBoxProvince),
                                                  listValue(ui->comboBoxCity), listValue(ui->comboBoxCounty));
    m_saveRecord = ProfileRecords::SaveRecord(m_profile, areaId);
    CBuildMessage::BuildModifyPersonalInfo(m_ownId, m_saveRecord);
    // Stores the area split into its levels, so SetEditPageComBoxUI selects the new place the next
    // time it runs.
    const ProfileRecords::AreaIds ids = ProfileRecords::SplitArea(m_areaId);
    m_profile.provinceId = ids.province;
    m_profile.cityId = ids.city;
    m_profile.countyId = ids.county;
}

// The page is gathered into a scratch record first, because writing straight to m_profile would
// leave nothing to compare with. Without a difference nothing is sent. Invalid input keeps the
// edit page open with its tips. The method does not wait for an answer from the server.
void UserInformationDialog::on_pushButtonSave_clicked()
{
    CheckInput();
    if (m_nameError || m_nickError)
        return;
    TmpUserInfo edited;
    CollectEditPage(edited);
    if (ProfileRecords::Differs(edited, m_profile)) {
        CollectEditPage(m_profile);
        SendProfile();
        // Carries the signature and nickname that CheckInput has just remembered.
        emit UserInfoRepalce(m_headPicPath, m_lastSignature, m_lastNick);
        // Applied after the record is built, so fillers meant for display do not get into it at
        // this step.
        ProfileRecords::ApplyDisplayDefaults(m_profile);
        FillViewPage();
    }
    ui->stackedWidget->setCurrentIndex(0);
}

// Leaves the edit page for the view page; the window itself stays open. Invalid input is dropped
// without a question, valid changes are offered for saving, and unchanged input goes straight
// back.
void UserInformationDialog::on_pushButtonClose_clicked()
{
    CheckInput();
    if (m_nameError || m_nickError) {
        for (QLabel *tip : {m_sigTip, m_nameTip, m_nickTip})
            tip->hide();
        m_nameError = false;
        m_nickError = false;
        ui->stackedWidget->setCurrentIndex(0);
        return;
    }
    TmpUserInfo edited;
    CollectEditPage(edited);
    if (ProfileRecords::Differs(edited, m_profile)) {
        QPointer<UserInformationDialog> self(this);
        NewNoticeDlg question(this);
        question.SetDlgType(1);
        question.SetContent(QStringLiteral("您已对设置作了修改，是否保存?"));
        question.SetTitle(QStringLiteral("资料修改"));
        question.SetIconType(0);
        const int answer = question.exec();
        // The window can be deleted while the question is open, and then no member may be used.
        if (!self)
            return;
        if (answer == 1) {
            // Runs the whole save again with its own check and comparison; the scratch record
            // gathered here is not handed over.
            on_pushButtonSave_clicked();
        } else {
            // Emptied just for a moment: FillViewPage below takes the stored birthday back from
            // m_profile, and the lists return to the stored area.
            m_birthday.clear();
            SetEditPageComBoxUI();
            ProfileRecords::ApplyDisplayDefaults(m_profile);
            FillViewPage();
        }
    }
    ui->stackedWidget->setCurrentIndex(0);
}

// Lets the user pick a new head picture, in the own profile and with one chooser at a time. A
// changed choice is shown, sent to the server, written to the login record and passed on to the
// rooms; choosing the current picture again sends nothing.
void UserInformationDialog::onbtnUpdatePic()
{
    if (m_chooser || m_info.key != m_ownId)
        return;
    // The number is the file's base name: a path ending in 12.png gives 12, and an empty path
    // gives 0.
    const int current = QFileInfo(m_headPicPath).completeBaseName().toInt();
    m_chooser = new AlterHeadPortraitDialog(current, nullptr);
    connect(m_chooser.data(), &AlterHeadPortraitDialog::deleteDlg, this,
            &UserInformationDialog::CloseHeadPicDlg);
    QPointer<UserInformationDialog> self(this);
    const int result = m_chooser->exec();
    if (!self)
        return;
    // The chooser's deleteDlg signal can run CloseHeadPicDlg during exec(), which clears the
    // pointer, so the result alone is not enough.
    if (result == 1 && m_chooser) {
        const int chosen = m_chooser->GetSelectedPic();
        if (chosen != current) {
            if (m_info.mainWindow) {
                m_headPicPath = GetPicPath(chosen, PicKindUser);
                ShowHeadPic(chosen);
                // The main window arrives as a general type; if it does not offer this interface,
                // the cast gives null and the step is left out.
                if (auto *host = dynamic_cast<IProfileMainWindow *>(m_info.mainWindow))
                    host->SetHeadPic(chosen, 0);
                update();
            }
            CBuildMessage::BuildModifyHeadPic(m_ownId, quint32(chosen));
            UserBascInfo *own = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
            if (own)
                own->SetHeadPic(chosen);
            // Sends the user's current status along with the picture, or 0 when there is no login
            // record.
            CBuildMessage::BuildChangeRoomUserInfo(quint32(chosen), quint32(own ? own->GetStatus() : 0), 0);
        }
    }
    CloseHeadPicDlg();
}

// Reached from the chooser's signal and again at the end of onbtnUpdatePic, so a second call finds
// null and returns. deleteLater is needed because the chooser's own exec() may still be running.
void UserInformationDialog::CloseHeadPicDlg()
{
    if (!m_chooser)
        return;
    m_chooser->disconnect(this);
    m_chooser->deleteLater();
    m_chooser.clear();
}

// Fills the card page. In the header the account takes the line where the other types show the
// signature.
void UserInformationDialog::SetUserInfoFromRoom(TmpUserInfo &info)
{
    ui->labID->hide();
    ui->stackedWidget->setCurrentIndex(2);
    ui->leRoomName->setText(info.nick);
    ui->leRoomPhone->setText(info.phone);
    ui->leRoomEmial->setText(info.email);
    ui->plainTextEdit->setPlainText(info.remark);
    ui->conBoxRoomSex->setCurrentText(info.sex);
    if (m_info.mainWindow) {
        ui->labelAliasTop->setText(Elide(info.nick, ui->labelAliasTop, 200));
        ui->labelLautographTop->setText(info.account);
    }
}

// Sends the card name and remark, tells the room window, and closes without waiting for an answer.
// An empty name shows the error label and keeps the window open.
void UserInformationDialog::SaveUserInfoFromRoom()
{
    const QString card = ui->leRoomName->text().trimmed();
    if (card.isEmpty()) {
        ui->labErr->show();
        return;
    }
    // Cut at a character boundary: the field keeps its terminator and no half character.
    const QString name = QString::fromUtf8(ProfileRecords::Utf8Within(card, kMaxNameBytes));
    const QString remark =
        QString::fromUtf8(ProfileRecords::Utf8Within(ui->plainTextEdit->toPlainText(), kMaxRemarkBytes));
    CBuildMessage::BuildModRoomUserAlias(m_ownId, name, quint32(m_info.roomId), remark, 0);
    // Called by name, so a changed slot name or parameter list in the room window shows up at run
    // time and not when compiling.
    if (m_info.roomWindow)
        QMetaObject::invokeMethod(m_info.roomWindow, "UpdateMemberCard", Q_ARG(QString, m_ownId),
                                  Q_ARG(QString, name));
    CloseDlg();
}

void UserInformationDialog::CloseDlg()
{
    close();
    // Sent once: the main window deletes the window when it arrives.
    if (m_closeSent)
        return;
    m_closeSent = true;
    // Has to stay the last statement, since the window may be gone once the signal returns.
    emit UserInfoDlgClose(m_info.key);
}

QString UserInformationDialog::GetUserSex(int code)
{
    return ProfileRecords::SexText(code);
}

int UserInformationDialog::GetUserSex(QString text)
{
    return ProfileRecords::SexCode(text);
}

// Handles clicks on the error tips and the field borders and passes each event on to the base
// class, so nothing is swallowed here.
bool UserInformationDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        if (watched == m_sigTip) {
            m_sigTip->hide();
            ui->textEditAutograph->raise();
        } else if (watched == m_nameTip) {
            m_nameTip->hide();
            ui->lineEditName->raise();
        } else if (watched == m_nickTip) {
            m_nickTip->hide();
            ui->lineEditAlias->raise();
        }
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // Leaving with the mouse counts just when the field has no keyboard focus, so a focused field
    // is not restyled as the pointer moves away.
    const bool styled =
        type == QEvent::FocusIn || type == QEvent::Enter ||
        ((type == QEvent::FocusOut || type == QEvent::Leave) && widget && !widget->hasFocus());
    if (watched == ui->textEditAutograph) {
        // The selector holds the border to the box itself; a bare declaration would also reach its
        // child widgets.
        if (styled)
            ui->textEditAutograph->setStyleSheet(QStringLiteral("#textEditAutograph{") + kFieldBorder +
                                                 QLatin1Char('}'));
        if (type == QEvent::FocusIn)
            m_sigTip->hide();
    } else if (watched == ui->lineEditName || watched == ui->lineEditAlias || watched == ui->lineEditTel) {
        if (styled)
            widget->setStyleSheet(kFieldBorder);
        if (type == QEvent::FocusIn && watched == ui->lineEditName)
            m_nameTip->hide();
        if (type == QEvent::FocusIn && watched == ui->lineEditAlias)
            m_nickTip->hide();
    } else if (qobject_cast<QComboBox *>(watched) && watched != ui->conBoxRoomSex) {
        if (styled)
            widget->setStyleSheet(QStringLiteral("QComboBox{") + kFieldBorder + QLatin1Char('}'));
    } else if (watched == ui->leRoomName && type == QEvent::FocusIn) {
        ui->labErr->hide();
    }
    return BaseDialog::eventFilter(watched, event);
}

// Closes the address panel and the calendar on a press in the window's free area. Presses that a
// child widget accepts do not arrive here.
void UserInformationDialog::mousePressEvent(QMouseEvent *event)
{
    if (ui->widgetAdress->isVisible())
        ui->widgetAdress->hide();
    if (m_calendar->isVisible())
        m_calendar->hide();
    ui->lineEditEmil->setEnabled(false);
    BaseDialog::mousePressEvent(event);
}

// Paints the blue rounded body over the base class's drawing, leaving a border of kShadowWidth on
// each side. The transparent pen keeps an outline from showing.
void UserInformationDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    painter.drawRoundedRect(
        QRect(kShadowWidth, kShadowWidth, width() - 2 * kShadowWidth, height() - 2 * kShadowWidth), 4, 4);
}
