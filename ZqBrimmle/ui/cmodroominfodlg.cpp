/*
 * Lets the user edit a room's name, category, intro and description, and change its picture
 * through a second dialog. The constructor builds the form, fills it from the room record and only
 * then connects the signals, so loading is not treated as typing. Each edit of a text field is
 * measured in UTF-8 bytes and cut back when it reaches its limit. Saving compares the fields with
 * the record, closes if nothing differs, and otherwise hands the values to m_bll while a wait
 * animation runs and the save button is disabled. The dialog deletes itself on close, so code that
 * runs a nested dialog must allow for that.
 */
#include "cmodroominfodlg.h"

#include "admindialogframe.h"
#include "cchangeroompicdlg.h"
#include "cheadpiclabel.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "promptguard.h"
#include "uipointers.h"

#include "core/zqroombaseinfo.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The placeholder takes the field's object name, which limits the rule to that one widget.
const char kFocusBorder[] = "#%1{border:2px solid #4599d9;}";
const char kPlainBorder[] = "#%1{border:1px solid #aeb1b4;}";

// The limits count encoded bytes, not characters: "ab" is 2 bytes, while "群" is one QString unit
// but 3 bytes.
int Utf8Bytes(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

// Draws the focused row by hand, with a blue background and white text, and leaves the other rows
// to the standard delegate.
void CFouceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    if (!(option.state & QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, QColor(QStringLiteral("#55cdfe")));
    // The painter is shared between rows, so the font, pen and hint set here must be undone before
    // the next one.
    painter->save();
    painter->setFont(option.font);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 2));
    QRect area = option.rect;
    // This is an absolute x, not an offset from the row; the right edge stays, so the area grows
    // to the left. The space put before the text below moves it back to the right.
    area.setLeft(-3);
    painter->drawText(area, QLatin1Char(' ') + index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// Returns the longest start of the text that fits in maxBytes without splitting a character. With
// "a群b" and 4 bytes, "a" makes 1 and "群" makes 4; "b" would make 5, so the result is "a群".
QString CModRoomInfoDlg::Utf8Prefix(const QString &text, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character of four bytes.
        const int units = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int size = Utf8Bytes(text.mid(end, units));
        // Stops at the first character that does not fit, even if a later, smaller one would, so
        // the result stays a true prefix.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}

// The leading space belongs to each key, and saving looks the type up by the exact text shown. The
// values must run from 0 without gaps, because LoadRoomInfo uses them as row numbers.
QMap<QString, int> CModRoomInfoDlg::RoomTypes()
{
    return {{QStringLiteral(" 彩票"), 0},
            {QStringLiteral(" 朋友·同事"), 1},
            {QStringLiteral(" 游戏"), 2},
            {QStringLiteral(" 兴趣爱好"), 3}};
}

// Keeps references to the record and the runner, so both must outlive the dialog.
CModRoomInfoDlg::CModRoomInfoDlg(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent)
    : CBaseDlg(parent), m_info(info), m_prompts(prompts)
{
    setObjectName(QStringLiteral("CModRoomInfoDlg"));
    // The wait label and the head picture are created before InitUI, which sizes and places them.
    m_labWait = new QLabel(this);
    m_bll = new CModRoomInfoBll(m_info, this, this);
    m_head = new CHeadPicLabel(this, 1);
    InitUI();
    // Runs before the textChanged connections, so stored texts appear uncut, even over the limit,
    // and are measured only once the user edits them.
    LoadRoomInfo();
    RefreshRoomHeadPic();
    connect(m_btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnReturn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnAlterRoomPic, &QPushButton::clicked, this, &CModRoomInfoDlg::ShowRoomHeadPicSetUI);
    connect(m_btnSave, &QPushButton::clicked, this, &CModRoomInfoDlg::SaveAlterRoomInfo);
    connect(m_description, &QPlainTextEdit::textChanged, this, &CModRoomInfoDlg::JudgeInputTextLen);
    connect(m_name, &QLineEdit::textChanged, this, &CModRoomInfoDlg::JudgeRoomNameInputTextLen);
    connect(m_intro, &QLineEdit::textChanged, this, &CModRoomInfoDlg::JudgeRoomIntroInputTextLen);
}

CModRoomInfoDlg::~CModRoomInfoDlg()
{
    // Detached first, while the widgets still exist, so that the logic has let go of this view
    // before the teardown goes on.
    m_bll->DetachView();
    disconnect(m_btnExit, nullptr, this, nullptr);
    disconnect(m_btnAlterRoomPic, nullptr, this, nullptr);
    delete m_movie;
    m_movie = nullptr;
    // Removes the entry only if it still points to this dialog; another one registered under the
    // same key is left alone.
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow)
        if (window->OpenDlg(ZqBrimle::MainWindow::kDlgModRoomInfo) == this)
            window->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgModRoomInfo);
    // The filters go before the fields they watch.
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_type),
                           static_cast<QWidget *>(m_intro), static_cast<QWidget *>(m_description)})
        field->removeEventFilter(this);
    // Deleting a child widget also takes it out of its parent, so the QWidget destructor does not
    // delete it again.
    delete m_head;
    m_head = nullptr;
}

void CModRoomInfoDlg::InitUI()
{
    AdminDialogFrame::Init(*this, m_info.GetRoomHeadPic(), QStringLiteral("修改群资料"),
                           QStringLiteral(":/qss/ModRoomInfoDlg.qss"), QSize(kWidth, kHeight));

    auto *vLay = new QVBoxLayout(this);
    vLay->setObjectName(QStringLiteral("verticalLayout_4"));
    vLay->setSpacing(0);
    vLay->setContentsMargins(0, 0, 0, 0);

    m_btnExit = AdminDialogFrame::AddTitleBar(*this, *vLay, QStringLiteral("修改群资料"));

    auto *center = new QWidget(this);
    center->setObjectName(QStringLiteral("CenterWid"));
    auto *vCenter = new QVBoxLayout(center);
    vCenter->setObjectName(QStringLiteral("vCenterLay"));
    vCenter->setContentsMargins(0, 0, 0, 0);
    vCenter->setSpacing(20);

    auto *hTitle = new QHBoxLayout;
    hTitle->setObjectName(QStringLiteral("hTitleLay"));
    hTitle->setContentsMargins(28, 19, 0, 0);
    hTitle->setSpacing(14);
    auto *iconName = new QLabel(QStringLiteral("群头像"), center);
    iconName->setObjectName(QStringLiteral("labIconName"));
    hTitle->addWidget(iconName, 0, Qt::AlignTop);
    auto *picWid = new QWidget(center);
    picWid->setObjectName(QStringLiteral("RoomHeadPicWid"));
    picWid->setFixedSize(75, 75);
    picWid->setStyleSheet(
        QStringLiteral("#RoomHeadPicWid{border-image: url(:/image/PublicImage/RoomHeadPic.png);}"));
    auto *hPic = new QHBoxLayout(picWid);
    hPic->setObjectName(QStringLiteral("hRoomHeadPicLay"));
    hPic->setContentsMargins(0, 0, 0, 0);
    m_head->setFixedSize(75, 75);
    // The layout makes picWid the parent of the picture label, which was created as a child of the
    // dialog.
    hPic->addWidget(m_head);
    hTitle->addWidget(picWid);
    auto *vPicBtn = new QVBoxLayout;
    vPicBtn->setObjectName(QStringLiteral("vPicBtnLay"));
    vPicBtn->setSpacing(14);
    vPicBtn->setContentsMargins(0, 0, 0, 20);
    m_btnAlterRoomPic = new QPushButton(QStringLiteral("修改群头像"), center);
    m_btnAlterRoomPic->setObjectName(QStringLiteral("btnAlterRoomPic"));
    m_btnAlterRoomPic->setFixedSize(96, 30);
    vPicBtn->addStretch();
    vPicBtn->addWidget(m_btnAlterRoomPic);
    auto *proText = new QLabel(QStringLiteral("修改群头像，让你的群脱颖而出"), center);
    proText->setObjectName(QStringLiteral("labProText"));
    vPicBtn->addWidget(proText);
    hTitle->addLayout(vPicBtn);
    hTitle->addStretch();
    vCenter->addLayout(hTitle);

    auto *hRoomTitle = new QHBoxLayout;
    hRoomTitle->setObjectName(QStringLiteral("hRoomTitleLay"));
    hRoomTitle->setContentsMargins(39, 0, 63, 0);
    hRoomTitle->setSpacing(51);
    auto *hName = new QHBoxLayout;
    hName->setObjectName(QStringLiteral("hRoomNameLay"));
    hName->setSpacing(15);
    auto *nameLabel = new QLabel(QStringLiteral("名称"), center);
    nameLabel->setObjectName(QStringLiteral("labRoomName"));
    hName->addWidget(nameLabel);
    m_name = new QLineEdit(center);
    m_name->setObjectName(QStringLiteral("lERoomNameText"));
    m_name->setFixedSize(205, 32);
    m_name->setContextMenuPolicy(Qt::NoContextMenu);
    hName->addWidget(m_name);
    hRoomTitle->addLayout(hName);
    auto *hLottery = new QHBoxLayout;
    hLottery->setObjectName(QStringLiteral("hLotteryLay"));
    hLottery->setSpacing(15);
    auto *typeLabel = new QLabel(QStringLiteral("分类"), center);
    typeLabel->setObjectName(QStringLiteral("labTypeName"));
    hLottery->addWidget(typeLabel);
    m_type = new QComboBox(center);
    m_type->setObjectName(QStringLiteral("cBLotteryType"));
    m_type->setFixedSize(100, 25);
    // The combo box does not take ownership of a delegate, so the dialog is its parent and frees
    // it.
    m_type->setItemDelegate(new CFouceDelegate(this));
    // Without this attribute Qt sends no hover events, and eventFilter relies on HoverEnter for
    // this field and for the intro.
    m_type->setAttribute(Qt::WA_Hover);
    hLottery->addWidget(m_type);
    hRoomTitle->addLayout(hLottery);
    hRoomTitle->addStretch();
    vCenter->addLayout(hRoomTitle);

    auto *hIntro = new QHBoxLayout;
    hIntro->setObjectName(QStringLiteral("hIntroLay"));
    hIntro->setContentsMargins(39, 0, 63, 0);
    hIntro->setSpacing(15);
    auto *introLabel = new QLabel(QStringLiteral("简介"), center);
    introLabel->setObjectName(QStringLiteral("labIntroName"));
    hIntro->addWidget(introLabel);
    m_intro = new QLineEdit(center);
    m_intro->setObjectName(QStringLiteral("lEIntroText"));
    m_intro->setFixedHeight(32);
    m_intro->setContextMenuPolicy(Qt::NoContextMenu);
    m_intro->setAttribute(Qt::WA_Hover);
    hIntro->addWidget(m_intro);
    vCenter->addLayout(hIntro);

    auto *hAnno = new QHBoxLayout;
    hAnno->setObjectName(QStringLiteral("hAccnoLay"));
    hAnno->setContentsMargins(27, 0, 63, 0);
    hAnno->setSpacing(15);
    auto *annoLabel = new QLabel(QStringLiteral("群介绍"), center);
    annoLabel->setObjectName(QStringLiteral("labAnnoName"));
    hAnno->addWidget(annoLabel, 0, Qt::AlignTop);
    m_description = new QPlainTextEdit(center);
    m_description->setObjectName(QStringLiteral("pTEAnno"));
    m_description->setFixedHeight(83);
    m_description->setContextMenuPolicy(Qt::NoContextMenu);
    hAnno->addWidget(m_description);
    vCenter->addLayout(hAnno);
    vCenter->addStretch();
    vLay->addWidget(center);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomWid"));
    bottom->setFixedHeight(35);
    auto *hBottom = new QHBoxLayout(bottom);
    hBottom->setObjectName(QStringLiteral("hBottomLay"));
    hBottom->setContentsMargins(0, 0, 13, 0);
    hBottom->setSpacing(19);
    hBottom->addStretch();
    m_btnReturn = new QPushButton(QStringLiteral("返回"), bottom);
    m_btnReturn->setObjectName(QStringLiteral("btnReturb"));
    m_btnReturn->setFixedSize(70, 27);
    hBottom->addWidget(m_btnReturn);
    m_btnSave = new QPushButton(QStringLiteral("保存"), bottom);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSave->setFixedSize(70, 27);
    hBottom->addWidget(m_btnSave);
    vLay->addWidget(bottom);

    // Needs all four fields to exist; the destructor removes the filter from the same four.
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_type),
                           static_cast<QWidget *>(m_intro), static_cast<QWidget *>(m_description)})
        field->installEventFilter(this);
    m_labWait->setObjectName(QStringLiteral("labWaitAnimation"));
    m_labWait->setFixedSize(634, 422);
    // Positioned by hand and kept out of the layouts, so it can lie over the form when shown.
    m_labWait->move(0, 31);
    m_labWait->hide();
    // Closing destroys the object, so it must be created on the heap, and a pointer kept across a
    // close must be guarded.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CModRoomInfoDlg::LoadRoomInfo()
{
    m_name->setText(m_info.GetRoomName());
    m_types = RoomTypes();
    // Listed by value whatever the map's order of texts.
    QStringList byValue;
    // The map is sorted by text, so the names are looked up in value order. Row number and type
    // value then agree: type 2 selects " 游戏" in row 2.
    for (int value = 0; value < m_types.size(); ++value)
        byValue << m_types.key(value);
    m_type->clear();
    m_type->addItems(byValue);
    m_type->setCurrentIndex(m_info.GetRoomType());
    m_intro->setText(m_info.GetRoomIntro());
    m_description->setPlainText(m_info.GetRoomPubNote());
    // Setting the texts may have run the length checks, if they are already connected; the count
    // starts again from here.
    m_lengthChecks = 0;
}

void CModRoomInfoDlg::RefreshRoomHeadPic()
{
    if (m_head)
        m_head->SetRoomHeadPic(m_info.GetRoomHeadPic(), 75, 75, QColor(QStringLiteral("#ffffff")), 2);
}

// Keeps a line edit strictly below limit bytes by deleting backwards from the cursor, which
// removes what was just typed and not the end of the text. With a limit of 10, "abcdefg群" with the
// cursor at its end measures 10; one backspace removes "群" and leaves 7 bytes.
void CModRoomInfoDlg::LimitLineEdit(QLineEdit *edit, int limit)
{
    // Counted before the early return, so texts within the limit count as checks too.
    ++m_lengthChecks;
    if (Utf8Bytes(edit->text()) < limit)
        return;
    // The removals are this handling's own: they are not measured again.
    const QSignalBlocker block(edit);
    while (Utf8Bytes(edit->text()) >= limit && edit->cursorPosition() > 0)
        edit->backspace();
    // Reached when the cursor is at the start and the text behind it is still too long. The start
    // of the text is kept, up to limit - 1 bytes, because a text of exactly limit bytes is already
    // too long.
    if (Utf8Bytes(edit->text()) >= limit)
        edit->setText(Utf8Prefix(edit->text(), limit - 1));
}

void CModRoomInfoDlg::JudgeRoomNameInputTextLen(const QString &text)
{
    Q_UNUSED(text)
    LimitLineEdit(m_name, kNameLimit);
}

void CModRoomInfoDlg::JudgeRoomIntroInputTextLen(const QString &text)
{
    Q_UNUSED(text)
    LimitLineEdit(m_intro, kIntroLimit);
}

// Cuts the description in one of two ways: a small excess is deleted backwards from the cursor, a
// large one is replaced in one step by a prefix that fits.
void CModRoomInfoDlg::JudgeInputTextLen()
{
    ++m_lengthChecks;
    const QString text = m_description->toPlainText();
    const int bytes = Utf8Bytes(text);
    if (bytes < kDescriptionLimit)
        return;
    const QSignalBlocker block(m_description);
    // Every pass of the loop converts the whole text again, so deleting one character at a time is
    // kept for texts up to this size.
    if (bytes <= kDescriptionPaste) {
        // textCursor() returns a copy. Deleting through it changes the document, but the visible
        // cursor moves only with setTextCursor.
        QTextCursor cursor = m_description->textCursor();
        while (Utf8Bytes(m_description->toPlainText()) >= kDescriptionLimit && cursor.position() > 0) {
            cursor.deletePreviousChar();
            m_description->setTextCursor(cursor);
        }
        // If the cursor reached the start first, the cut below works on the text read before these
        // deletions, so they do not affect its result. Taking only the first kDescriptionCut units
        // loses nothing, since each unit needs at least one byte, and it spares measuring the rest
        // of a huge paste.
        if (Utf8Bytes(m_description->toPlainText()) < kDescriptionLimit)
            return;
    }
    // A paste, or nothing left before the cursor: the first characters that fit.
    m_description->setPlainText(Utf8Prefix(text.left(kDescriptionCut), kDescriptionCut));
    // setPlainText puts the cursor at the start; it goes to the end so that typing continues after
    // the kept text.
    QTextCursor end = m_description->textCursor();
    end.movePosition(QTextCursor::End);
    m_description->setTextCursor(end);
}

// Switches a field's border between highlighted and plain as the mouse or the focus comes and
// goes. No state is kept: the latest matching event decides.
bool CModRoomInfoDlg::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    QWidget *field = nullptr;
    bool focus = false;
    bool plain = false;
    if (watched == m_name || watched == m_description) {
        field = static_cast<QWidget *>(watched);
        focus = type == QEvent::Enter || type == QEvent::FocusIn;
        plain = type == QEvent::Leave || type == QEvent::FocusOut;
    } else if (watched == m_type) {
        // The combo box is highlighted on hover only; gaining focus does not change its border.
        field = m_type;
        focus = type == QEvent::HoverEnter;
        plain = type == QEvent::Leave || type == QEvent::FocusOut;
    } else if (watched == m_intro) {
        field = m_intro;
        focus = type == QEvent::HoverEnter || type == QEvent::FocusIn;
        plain = type == QEvent::HoverLeave || type == QEvent::FocusOut;
    }
    // Other events must not touch the style sheet. Setting it replaces the field's whole sheet, so
    // the red border of an empty name also disappears with the next matching event. For the intro
    // the selector becomes "#lEIntroText".
    if (field && (focus || plain))
        field->setStyleSheet(
            QString::fromLatin1(focus ? kFocusBorder : kPlainBorder).arg(field->objectName()));
    // The event is never consumed here, so the fields still handle it themselves.
    return CBaseDlg::eventFilter(watched, event);
}

void CModRoomInfoDlg::mousePressEvent(QMouseEvent *event)
{
    // geometry() is relative to the combo box's parent and the click to the dialog, so the
    // position is mapped first. A press elsewhere drops the focus, and the resulting FocusOut
    // restores the plain border.
    if (!m_type->geometry().contains(m_type->parentWidget()->mapFrom(this, event->pos())))
        m_type->clearFocus();
    CBaseDlg::mousePressEvent(event);
}

void CModRoomInfoDlg::SaveAlterRoomInfo()
{
    const QString name = m_name->text();
    // Checked before the wait begins, so the save button stays enabled for another try.
    if (name.isEmpty()) {
        m_name->setStyleSheet(QStringLiteral("#lERoomNameText{border-color:red;}"));
        return;
    }
    // Disables saving from here on, so a path that sends nothing must stop the wait again.
    LoadWaitAnnimation();
    // The type comes from the text shown; a text not in the map gives 0.
    const int type = m_types.value(m_type->currentText(), 0);
    const QString intro = m_intro->text();
    const QString description = m_description->toPlainText();
    // The texts are compared as typed, before the name is normalised for sending.
    if (name == m_info.GetRoomName() && description == m_info.GetRoomPubNote() &&
        intro == m_info.GetRoomIntro() && type == m_info.GetRoomType()) {
        // Comes before reject(), which closes the dialog; no member is used after that.
        StopWaitAnnimation();
        reject();
        return;
    }
    // Only the name is changed on the way out: "  my   room " is sent as "my room", with HTML
    // special characters escaped. The intro and description go as typed.
    m_bll->SendModRoomInfo(type, name.simplified().toHtmlEscaped(), intro, description);
}

void CModRoomInfoDlg::LoadWaitAnnimation()
{
    AdminDialogFrame::StartWait(*this, *m_labWait, m_movie);
    // Keeps a second click from sending the same change again while an answer is awaited.
    m_btnSave->setEnabled(false);
}

void CModRoomInfoDlg::StopWaitAnnimation()
{
    AdminDialogFrame::StopWait(*m_labWait, m_movie);
    m_btnSave->setEnabled(true);
}

void CModRoomInfoDlg::AcceptSave()
{
    accept();
}

// The result passes through the logic object and does not close the dialog directly.
void CModRoomInfoDlg::OnSaveFinished()
{
    m_bll->SaveFinished();
}

// Runs the picture chooser as a nested dialog. Events are handled meanwhile, so either dialog may
// be closed before the call returns.
void CModRoomInfoDlg::ShowRoomHeadPicSetUI()
{
    // The save's answer may close this dialog (it deletes itself on close) while the chooser runs.
    const PromptGuard busy(this);
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    // The guarded pointer becomes null if the chooser is deleted during its run; the code below
    // then neither unregisters nor deletes it.
    QPointer<CChangeRoomPicDlg> dialog = new CChangeRoomPicDlg(m_info, nullptr);
    // Registered for the length of the run, so that the open chooser can be found through the room
    // window.
    if (window)
        window->InsertOpenDlg(ZqBrimle::MainWindow::kDlgChangeRoomPic, dialog);
    m_prompts.RunDialog(*dialog);
    if (!dialog)
        return;
    // Like the destructor, this removes the entry only while it still refers to this chooser.
    if (window && window->OpenDlg(ZqBrimle::MainWindow::kDlgChangeRoomPic) == dialog)
        window->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgChangeRoomPic);
    delete dialog.data();
}

void CModRoomInfoDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    AdminDialogFrame::Paint(*this);
}
