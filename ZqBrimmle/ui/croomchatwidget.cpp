/*
 * Shows the chat of one room in two read-only boxes, one for everybody and one for the managers,
 * and sends what the user writes in the input below them. A sent message is taken as HTML, shown
 * at once with local picture paths, then rewritten to folder markers, stored as history, shortened
 * and handed to the logic object. Received messages and stored history go the opposite way through
 * one path: expanded, sanitized, markers resolved, appended. The channel number picks the box
 * everywhere, 0 for the public one and any other value for the managers'. The font lives in the
 * room info, which the kit owner reads for the text boxes. Muting is held as the input's read-only
 * state, which the key handlers and the paste handler test.
 */
#include "croomchatwidget.h"

#include "czqbrimle.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "cmagicfacewidget.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/croomchatbll.h"
#include "core/czqclientmsghandle.h"
#include "core/usersubpath.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/dialogstartfolder.h"
#include "BaseClass/utility.h"
#include "chatfoldertokens.h"
#include "chatmarkupsanitizer.h"
#include "chattextconvert.h"
#include "facewidget.h"
#include "picturefile.h"
#include "cfoucedelegate.h"
#include "showpictruedialog.h"
#include "textgif.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "screenshot.h"

namespace {

const char *const kFallbackHeadPic = ":/image/PublicImage/AcqHeadPic.png";
// More than a tooltip: the pattern in SendChatContent and PictureTag both find pictures by this
// exact title. Change it and pictures in messages that carry the old title are no longer matched.
const char *const kPictureTitle = "双击可查看原图片";
const char *const kLengthPromptTitle = "提示！";
const char *const kLengthPromptText = "聊天内容过长,请重新输入！";
constexpr int kErrorPromptKind = 7;
constexpr int kBlockBottomMargin = 8;

// The wire compression: the two forms Qt writes into every paragraph.
const char *const kLongParagraph = "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                                   "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">";
// Stands for kLongParagraph on the wire. Both ends must agree on it. Typed text cannot collide
// with it, since toHtml writes the angle brackets of text as entities.
const char *const kShortParagraph = "<<*";
const char *const kLongSpan = "<span style=\" color:#000000;\">";
const char *const kShortSpan = ">>*";

// Left open on purpose: the style attribute and the tag are not closed here, so whoever uses it
// must add the remaining style, the closing quote and the bracket.
const char *const kLineSpan = "<span style=\" font-family:'宋体'; font-size:12px;color:#8c8c8c;";

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The path is escaped because it lands inside a quoted attribute. The height is fixed at 18 pixels
// whatever the size of the picture file.
QString HeadImage(const QString &head)
{
    return QStringLiteral("<img src=\"%1\" align=\"absbottom\" height=\"18\">").arg(head.toHtmlEscaped());
}

// An unknown group gives an empty string, and SpeakStateText then builds its sentence without a
// subject.
QString GroupText(int group)
{
    switch (group) {
    case 0:
        return QStringLiteral("所有人");
    case 1:
        return QStringLiteral("管理员");
    case 2:
        return QStringLiteral("所有普通成员");
    case 3:
        return QStringLiteral("计划员");
    case 4:
        return QStringLiteral("推广员");
    default:
        return QString();
    }
}

// Kind 0 is a mute by the host; any other value reads as one by the management team.
QString ForbiddenText(int kind)
{
    return kind == 0 ? QStringLiteral("您已被群主禁言") : QStringLiteral("您已被管理团队禁言");
}

// Matches src, then title, then the closing with no blank before the slash. toHtml writes a blank
// there, so its raw output does not match until the tags have been brought to this form. The
// expression is static and so compiled once.
const QRegularExpression &PictureTag()
{
    // One tag only: a lazy ".*" would run from a face's src on to the next picture's title.
    static const QRegularExpression tag(
        QStringLiteral("<img src=\"([^\"<>]*)\" title=\"%1\"/>").arg(QString::fromUtf8(kPictureTitle)));
    return tag;
}

} // namespace

// ---- the kit owner ----------------------------------------------------------

ChatFont BrimleKitOwner::GetChatFont() const
{
    // Starts from the defaults of ChatFont and replaces the family, colour and size only where the
    // room info holds a value, so an empty string or a size of 0 keeps the default. The three
    // style flags are always taken over.
    ChatFont font;
    if (!m_info.GetFontStyle().isEmpty())
        font.family = m_info.GetFontStyle();
    if (!m_info.GetFontColor().isEmpty())
        font.color = m_info.GetFontColor();
    if (m_info.GetFontSize() > 0)
        font.pointSize = m_info.GetFontSize();
    font.bold = m_info.GetFontBold();
    font.italic = m_info.GetFontItalic();
    font.underline = m_info.GetFontUnderLine();
    return font;
}

ChatFolders BrimleKitOwner::GetChatFolders() const
{
    // A message asks for the folders several times; the paths take file-system calls to work out.
    const QString own = m_info.GetUserZqId();
    // The cache holds for one user id. The separate flag is needed because an id that is still
    // empty would otherwise equal the initial m_foldersFor and return folders that were never
    // made.
    if (m_foldersMade && own == m_foldersFor)
        return m_folders;
    ChatFolders folders;
    // The string goes in as the name of the sub-folder and is used afterwards as the folder's
    // path, to which the other methods add a slash and a file name.
    folders.imagesPath = QStringLiteral("/Images");
    MakeUserSubPath(m_info, folders.imagesPath);
    folders.tempPath = QStringLiteral("/Temp");
    MakeUserSubPath(m_info, folders.tempPath);
    folders.faceFolder = ChatFolders::DefaultFaceFolder();
    m_foldersMade = true;
    m_foldersFor = own;
    m_folders = folders;
    return folders;
}

namespace {

/**
 * A picture drawn before ZqClient downloaded it was drawn as the placeholder,
 * which the box's document keeps for that name: the pictures of the Images
 * folder whose file can now be read are read again.
 */
void ReloadArrivedPictures(TextGif *box, const QString &imagesFolder)
{
    // With an empty folder the prefix tested below would shrink to a lone slash, and pictures from
    // elsewhere would pass as belonging to Images.
    if (imagesFolder.isEmpty())
        return;
    // A set, so a picture that occurs in several messages is read from disk once per refresh.
    QSet<QString> names;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    }
    for (const QString &name : qAsConst(names)) {
        // The slash belongs to the test: without it a neighbour such as "Images2" would match the
        // folder "Images".
        if (!name.startsWith(imagesFolder + QLatin1Char('/')))
            continue;
        if (!QFileInfo::exists(name))
            continue;
        const QImage image = PictureFile::ReadImage(name);
        // The resource is stored under the same name the image format uses, which replaces the
        // kept placeholder. A file that cannot be decoded yet gives a null image and leaves the
        // placeholder. Nothing is laid out again here; RefreshChatView does that afterwards.
        if (!image.isNull())
            box->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
}

} // namespace

// ---- construction -----------------------------------------------------------

CRoomChatWidget::CRoomChatWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                 ZqBrimle::MainWindow *mainWindow, const RoomChatTimings &timings,
                                 const QList<CModuleRouter *> &routers)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow), m_timings(timings),
      m_kitOwner(info), m_faceTarget(this)
{
    // Set before BuildForm so that the kit widgets created there can already ask for this room's
    // font and folders.
    WidgetKit::SetOwner(&m_kitOwner);
    BuildForm();

    // InitAllVariable: the logic with this panel as its view.
    QList<CModuleRouter *> links = routers;
    // Without routers from the caller the panel links itself to the application's two message
    // handlers.
    if (links.isEmpty())
        links = {BrimleMsgHandle::Instance(),
                 dynamic_cast<CZqClientMsgHandle *>(IZqClientMsgEntry::Instance())};
    m_pBllChild = new CRoomChatBll(m_info, this, GetHandleDBChat(), links,
                                   RoomChatBllTimings{timings.queueTickMs}, this);
    for (TextGif *box : {m_input, m_manager, m_public})
        box->SetMainWindow(this);
    // The filter catches Return before the input turns it into a new paragraph. The face picker
    // gets the same filter in BuildForm.
    m_input->installEventFilter(this);

    SetUpBoxes();
    SetUpFontBar();
    SetUpFont();
    m_focusTimer = startTimer(m_timings.focusDelayMs);
    // Comes last, because the history is appended through the same methods as live messages and
    // needs the boxes with their kinds and link rule in place.
    ShowLocalSavedChatContent();
}

CRoomChatWidget::~CRoomChatWidget()
{
    // The logic object holds this panel as its view, so it is detached first, before the parts it
    // could call are taken down.
    if (m_pBllChild)
        m_pBllChild->DetachView();
    // The viewer is created without a parent, so no widget tree deletes it. Deleting a null
    // pointer is fine when no picture was ever opened.
    delete m_viewer;
    // The picker's last events (its focus going) must not reach the filter while it is taken down.
    FaceWidget *face = m_face;
    // The member is cleared before the widget is deleted: eventFilter tests m_face first and
    // passes everything on to the base once it is null.
    m_face = nullptr;
    if (face) {
        face->removeEventFilter(this);
        delete face;
    }
    // Only the own registration is withdrawn. If another owner has been set since, it stays.
    if (&WidgetKit::Owner() == &m_kitOwner)
        WidgetKit::SetOwner(nullptr);
}

// Builds the fixed-size form from top to bottom: managers' box, line, public box, separator, input
// row, button bar. The public box has the stretch factor and so takes the height left over by the
// others. All connections but those of the font bar and the viewer are made at the end.
void CRoomChatWidget::BuildForm()
{
    setObjectName(QStringLiteral("CRoomChatWidget"));
    setFixedSize(kWidth, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/croomchatwidget.qss"));

    m_manager = new TextGif(this);
    m_manager->setObjectName(QStringLiteral("TextManagerMessage"));
    m_manager->setFixedHeight(57);
    m_line = new QWidget(this);
    m_line->setObjectName(QStringLiteral("hLabLine"));
    m_line->setFixedHeight(2);
    m_public = new TextGif(this);
    m_public->setObjectName(QStringLiteral("TextPublicMessage"));
    m_input = new TextGif(this);
    m_input->setObjectName(QStringLiteral("TextInputEdit"));
    m_input->setFixedSize(520, 50);
    m_inputState = new QLabel(this);
    m_inputState->setObjectName(QStringLiteral("labelInPut"));
    m_inputState->setFixedSize(17, 18);
    m_inputState->setStyleSheet(
        QStringLiteral("QLabel#labelInPut{border-image:url(:/image/RoomChat/Input.png);}"));

    auto *all = new QVBoxLayout(this);
    all->setObjectName(QStringLiteral("vAllLay"));
    all->setSpacing(0);
    all->setContentsMargins(16, 0, 14, 0);
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("topWid"));
    auto *topLay = new QVBoxLayout(top);
    topLay->setObjectName(QStringLiteral("vTopLay"));
    topLay->setContentsMargins(0, 0, 0, 0);
    topLay->setSpacing(0);
    topLay->addWidget(m_manager);
    topLay->addWidget(m_line);
    topLay->addWidget(m_public, 1);
    topLay->addSpacing(12);
    auto *frameLine = new QFrame(top);
    frameLine->setObjectName(QStringLiteral("lineLine"));
    frameLine->setFrameShape(QFrame::HLine);
    frameLine->setFrameShadow(QFrame::Sunken);
    frameLine->setFixedHeight(1);
    topLay->addWidget(frameLine);
    topLay->addSpacing(10);
    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->addWidget(m_inputState, 0, Qt::AlignTop);
    inputRow->addWidget(m_input);
    topLay->addLayout(inputRow);
    all->addWidget(top, 1);

    // Not added to the layout: the bar floats over the chat and OnBtnSetFont places it, so opening
    // it does not move the other widgets.
    m_fontBar = new QWidget(this);
    m_fontBar->setObjectName(QStringLiteral("wbFont"));

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("widgetbottom"));
    m_bottom->setFixedHeight(39);
    auto *bottomLay = new QHBoxLayout(m_bottom);
    bottomLay->setObjectName(QStringLiteral("hBottomLay"));
    bottomLay->setContentsMargins(13, 0, 0, 0);
    auto button = [this](const char *name) {
        auto *b = new QPushButton(m_bottom);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        // Without focus of its own a button leaves the keyboard in the input when it is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_btnFont = button("pushButtonFont");
    m_btnFace = button("pushButtonFace");
    m_btnPic = button("pushButtonPic");
    m_btnScreen = button("pushButtonScreen");
    m_btnManager = button("pushButtonManager");
    m_btnMember = button("pushButtonMember");
    for (QPushButton *b : {m_btnFont, m_btnFace, m_btnPic, m_btnScreen})
        b->setFixedSize(22, 22);
    m_btnManager->setFixedSize(120, 27);
    m_btnManager->setText(QStringLiteral("管理团队发送"));
    m_btnMember->setFixedSize(70, 27);
    m_btnMember->setText(QStringLiteral("发 送"));
    m_btnFont->setToolTip(QStringLiteral("字体"));
    m_btnFace->setToolTip(QStringLiteral("表情"));
    m_btnPic->setToolTip(QStringLiteral("发送图片"));
    m_btnScreen->setToolTip(QStringLiteral("截图"));
    bottomLay->addWidget(m_btnFont);
    bottomLay->addSpacing(14);
    bottomLay->addWidget(m_btnFace);
    bottomLay->addSpacing(14);
    bottomLay->addWidget(m_btnPic);
    bottomLay->addSpacing(14);
    bottomLay->addWidget(m_btnScreen);
    bottomLay->addStretch(1);
    bottomLay->addWidget(m_btnManager);
    bottomLay->addSpacing(5);
    bottomLay->addWidget(m_btnMember);
    all->addWidget(m_bottom);

    // Roles 0 host, 1 manager, 3 planner and 4 promoter may write to the managers.
    const int role = m_info.GetUserRole();
    // Ordinary members, role 2, do not get the button. This is just the starting state;
    // SetManagerSendVisible changes it later.
    m_btnManager->setVisible(role == 0 || role == 1 || role == 3 || role == 4);

    // Has no parent, so it is a window of its own: it is placed in screen coordinates and the
    // destructor must delete it.
    m_face = new FaceWidget(&m_faceTarget, nullptr, QString(), BaseDialogOptions::Brimle());
    m_face->setObjectName(QStringLiteral("pFaceWidget"));
    m_face->SetBrimleLook();
    m_face->installEventFilter(this);
    m_face->hide();

    connect(m_btnManager, &QPushButton::clicked, this, &CRoomChatWidget::OnbtnManagerSend);
    connect(m_btnMember, &QPushButton::clicked, this, &CRoomChatWidget::OnbtnMemberSend);
    connect(m_btnFace, &QPushButton::clicked, this, &CRoomChatWidget::OnBtnSendFace);
    connect(m_btnPic, &QPushButton::clicked, this, &CRoomChatWidget::OnBtnSendPic);
    connect(m_btnScreen, &QPushButton::clicked, this, &CRoomChatWidget::OnBtnSendScreenPic);
    connect(m_btnFont, &QPushButton::clicked, this, &CRoomChatWidget::OnBtnSetFont);
    // What is pasted into the input arrives here as mime data, and textBorsewrInsertData decides
    // which form of it is inserted and how much fits.
    connect(m_input, &TextGif::insertData, this, &CRoomChatWidget::textBorsewrInsertData);
    connect(m_input, &QTextEdit::textChanged, this, &CRoomChatWidget::TextLengthJudge);
    connect(m_input, &QTextEdit::currentCharFormatChanged, this, &CRoomChatWidget::changeCharFormat);
    // Connected for the public box alone, but autoScroll moves both boxes.
    connect(m_public, &QTextEdit::textChanged, this, &CRoomChatWidget::autoScroll);
}

void CRoomChatWidget::SetUpBoxes()
{
    // The managers' box and the input get a kind of their own; the public box keeps the one it was
    // created with.
    m_manager->SetBrowserType(kManagerBoxKind);
    m_input->SetBrowserType(kInputBoxKind);
    for (TextGif *box : {m_input, m_manager, m_public}) {
        box->setFrameShape(QFrame::NoFrame);
        box->setAcceptRichText(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->SetLinkRule(TextGif::BrimleLinks);
    }
    for (TextGif *box : {m_manager, m_public}) {
        box->setReadOnly(true);
        // A click must not make Qt open the address by itself, because links in these boxes also
        // carry internal commands such as the replay of a magic face.
        box->setOpenLinks(false);
        box->setOpenExternalLinks(false);
    }
    m_input->setReadOnly(false);
    m_input->setAcceptDrops(false);
    // Otherwise Qt would turn a line started with an asterisk into a bullet list and so change
    // what is sent.
    m_input->setAutoFormatting(QTextEdit::AutoNone);
}

void CRoomChatWidget::SetUpFontBar()
{
    m_fontBar->hide();
    m_fontBar->setContentsMargins(0, 0, 0, 0);
    // 32 is twice the left offset of 16 at which OnBtnSetFont places the bar, so it keeps the same
    // distance on both sides.
    m_fontBar->setFixedSize(width() - 32, 30);
    auto *lay = new QHBoxLayout(m_fontBar);
    lay->setContentsMargins(10, 2, 0, 0);
    lay->setSpacing(10);
    m_fontStyles = new QComboBox(m_fontBar);
    m_fontStyles->setObjectName(QStringLiteral("cbbFontStyles"));
    m_fontStyles->setFixedSize(100, 22);
    m_fontStyles->addItems(m_fontDatabase.families());
    m_fontSizes = new QComboBox(m_fontBar);
    m_fontSizes->setObjectName(QStringLiteral("cbbFontSizes"));
    m_fontSizes->setFixedSize(50, 22);
    m_fontSizes->setMaxCount(10);
    // Ten entries, to agree with the maximum count set above. Qt's standard sizes start 6, 7, 8,
    // 9, 10, 11, 12, 14, 16, 18, so 18 is the largest on offer.
    for (int size : QFontDatabase::standardSizes().mid(0, 10))
        m_fontSizes->addItem(QString::number(size));
    for (QComboBox *box : {m_fontStyles, m_fontSizes}) {
        box->setItemDelegate(new CFouceDelegate(box));
        box->setFocusPolicy(Qt::NoFocus);
    }
    auto styleButton = [this](const char *name, const char *tip) {
        auto *b = new QPushButton(m_fontBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(15, 15);
        // The buttons hold no state. Bold, italic and underline are kept in the room info and
        // flipped there on each click.
        b->setCheckable(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    m_btnBold = styleButton("btnBoldFont", "加粗");
    m_btnItalic = styleButton("btnItalicFont", "倾斜");
    m_btnUnderLine = styleButton("btnUnderLineFont", "下划线");
    m_btnColor = styleButton("btnFontColor", "颜色");
    lay->addWidget(m_fontStyles);
    lay->addWidget(m_fontSizes);
    for (QPushButton *b : {m_btnBold, m_btnItalic, m_btnUnderLine, m_btnColor})
        lay->addWidget(b);
    lay->addStretch(1);
    connect(m_btnBold, &QPushButton::clicked, this, &CRoomChatWidget::onbtnBoldFontClicked);
    connect(m_btnItalic, &QPushButton::clicked, this, &CRoomChatWidget::onbtnItalicFontClicked);
    connect(m_btnUnderLine, &QPushButton::clicked, this, &CRoomChatWidget::onbtnUnderLineFontClicked);
    connect(m_btnColor, &QPushButton::clicked, this, &CRoomChatWidget::onbtnFontColorClicked);
}

void CRoomChatWidget::SetUpFont()
{
    // Must come first, since the getters below return what this call has loaded. Values that are
    // missing leave m_font and m_color as they were.
    m_info.ReadFontConfig();
    if (!m_info.GetFontStyle().isEmpty())
        m_font.setFamily(m_info.GetFontStyle());
    if (!m_info.GetFontColor().isEmpty())
        m_color = QColor(m_info.GetFontColor());
    if (m_info.GetFontSize() != 0)
        m_font.setPointSize(m_info.GetFontSize());
    if (m_info.GetFontBold())
        m_font.setWeight(75);
    if (m_info.GetFontItalic())
        m_font.setItalic(true);
    m_input->setTextColor(m_color);
    m_input->setCurrentFont(m_font);
    // The boxes show the saved values without writing them back.
    {
        // A selection made here is not a choice of the user. A family or size that is not in its
        // list leaves the box on its present entry, while m_font still holds the saved value.
        const QSignalBlocker blockStyles(m_fontStyles);
        const QSignalBlocker blockSizes(m_fontSizes);
        m_fontStyles->setCurrentText(m_font.family());
        m_fontSizes->setCurrentText(QString::number(m_font.pointSize()));
    }
    // The signal has an int and a QString overload; the text one is picked because the slots work
    // with the family name and the size as text. Connected only now, after the saved values have
    // been selected.
    connect(m_fontStyles, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &CRoomChatWidget::changeFontStyles);
    connect(m_fontSizes, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &CRoomChatWidget::changeFontSizes);
    ApplyUserFont();
}

void CRoomChatWidget::ApplyUserFont()
{
    m_input->SetUserFont();
}

// Writes what the room info holds at this moment, so the callers set the new value there first. A
// failed write is logged and the font stays in use for this session.
void CRoomChatWidget::SaveFont()
{
    if (!m_info.WriteFontConfig())
        qWarning().noquote() << "the chat font could not be saved";
}

void CRoomChatWidget::timerEvent(QTimerEvent *event)
{
    // Timers of the base class also arrive here and must be passed on.
    if (event->timerId() != m_focusTimer) {
        CBaseWidget::timerEvent(event);
        return;
    }
    // startTimer repeats until it is killed, and the focus is to be taken once. 0 is never a valid
    // timer id, so no later event matches the member.
    killTimer(m_focusTimer);
    m_focusTimer = 0;
    activateWindow();
    m_input->setFocus(Qt::OtherFocusReason);
    const QPoint input = m_input->mapTo(window(), QPoint(0, 0));
    const QPoint face = m_btnFace->mapTo(window(), QPoint(0, 0));
    qInfo().noquote() << "room chat input at" << input.x() << input.y() << "face button at" << face.x()
                      << face.y();
}

void CRoomChatWidget::paintEvent(QPaintEvent *)
{
    // Transparent: the background picture of the base is not drawn behind the chat.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    painter.drawRect(rect());
}

// ---- sending ------------------------------------------------------------------

void CRoomChatWidget::OnbtnManagerSend()
{
    SendChatContent(1);
}

void CRoomChatWidget::OnbtnMemberSend()
{
    SendChatContent(0);
}

void CRoomChatWidget::setMsgSpace()
{
    // Ends the pause that SendChatContent starts after each message.
    m_maySend = true;
}

TextGif *CRoomChatWidget::BoxOf(quint32 channel) const
{
    // Any number but 0 means the managers' box, so an unexpected channel does not reach the public
    // one.
    return channel == 0 ? m_public : m_manager;
}

void CRoomChatWidget::AppendToBox(TextGif *box, const QString &line, const QString &html)
{
    box->AnimateFaces(html);
    // The sender line goes in as QTextEdit::append puts it (a new block in the
    // formats of the text cursor), the message as QTextCursor::insertHtml at
    // the end, then the last block gets its margin: one edit, so the box lays
    // out once and the public box's textChanged scrolls once per message. The
    // pictures are plain inline images, so no edit rescans the whole chat.
    QScrollBar *bar = box->verticalScrollBar();
    // Must be read before the edit, which raises the maximum: with value and maximum both 300 the
    // view is at the bottom, but once the text has pushed the maximum to 340 the same value would
    // no longer say so.
    const bool atBottom = bar->value() >= bar->maximum();
    const QTextCursor current = box->textCursor();
    QTextCursor end(box->document());
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    // An empty document already has one empty block. Inserting another would leave a blank line
    // above the first message.
    if (!box->document()->isEmpty())
        end.insertBlock(current.blockFormat(), current.charFormat());
    else
        end.setCharFormat(current.charFormat());
    if (Qt::mightBeRichText(line))
        end.insertFragment(TextGif::InlineImageFragment(line));
    else
        end.insertText(line);
    end.insertFragment(TextGif::InlineImageFragment(html));
    // The cursor stands in the last block after the insertions, so the margin goes below the whole
    // message and parts it from the next one.
    QTextBlockFormat format = end.blockFormat();
    format.setBottomMargin(kBlockBottomMargin);
    end.setBlockFormat(format);
    end.endEditBlock();
    // As append did for a view at the bottom; the cursor at the end then shows the newest line.
    if (atBottom)
        bar->setValue(bar->maximum());
    // In the public box the end of the edit fires textChanged and so autoScroll, which leaves the
    // cursor one character before the end. Setting it back matters, as the next message takes its
    // block and character formats from here.
    box->setTextCursor(end);
}

void CRoomChatWidget::SendChatContent(quint32 channel)
{
    // A message sent too soon after the last one is refused with its text left in the input. A
    // picture counts as one character in the plain text, so a message made of a picture alone gets
    // through.
    if (!m_maySend || m_input->toPlainText().isEmpty())
        return;
    const ChatFolders folders = Folders();
    QString html = m_input->toHtml();
    // The input writes a titled picture as a plain one with a title; every
    // picture becomes the one picture form, wrapped in its link.
    static const QRegularExpression titled(
        QStringLiteral("(<img src=\"[^\"<>]*\") title=\"%1\" />").arg(QString::fromUtf8(kPictureTitle)));
    // Drops the title so that titled and plain pictures look alike to the conversion that follows.
    html.replace(titled, QStringLiteral("\\1 />"));
    ConvertPictrueTags(html, folders.faceFolder);
    ConvertUrlsToLinks(html);

    const QString own = m_info.GetUserZqId();
    // Shown before MakeImageHtml runs, because the own box needs the real local paths, whereas
    // history and wire carry the markers.
    AppendToBox(BoxOf(channel), SenderLine(channel, HeadPicturePath(own), DisplayName(own), own), html);
    m_input->clear();

    // Mode 0 swaps local folders for markers and also requests the uploads, so these go out before
    // the message that refers to them.
    MakeImageHtml(0, html, channel);
    const QString room = QString::number(m_info.GetRoomId());
    if (m_pBllChild) {
        // Saved before the shortening, so the history holds full markup. Reading it back still
        // runs the expansion, which finds no short forms and changes nothing.
        m_pBllChild->SaveChatHistory(html, own, room, channel, 0, QString());
        ConvertChatHtml(true, html);
        m_pBllChild->SendRoomChatMsg(own, quint32(m_info.GetRoomId()), html, channel,
                                     CRoomChatBll::kTypeText);
    }
    m_input->setFocus(Qt::OtherFocusReason);
    m_maySend = false;
    // The panel is the context of the call, so it is dropped if the panel goes before the pause is
    // over.
    QTimer::singleShot(m_timings.sendSpacingMs, this, &CRoomChatWidget::setMsgSpace);
}

bool CRoomChatWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Null while the destructor runs; the filter then does no work of its own.
    if (!m_face)
        return CBaseWidget::eventFilter(watched, event);
    if (watched == m_input && event->type() == QEvent::KeyPress && !m_input->isReadOnly()) {
        // Pattern 0: Return alone sends; pattern 1: Return or Enter, the input keeping neither.
        auto *key = static_cast<QKeyEvent *>(event);
        // With pattern 0, Shift+Return and the Enter of the number pad go on to the input and make
        // a new line. With any other pattern both keys send, whatever modifiers are held.
        const bool sends = m_info.GetSendMsgPattern() == 0
                               ? key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier
                               : key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (sends) {
            SendChatContent(0);
            // Swallows the key even when SendChatContent refuses because of the pause; otherwise
            // the refused Return would end up in the text as a new line.
            return true;
        }
    }
    if (watched == m_face) {
        // The picker has no close button to rely on here: losing the focus or the active window
        // closes it together with its preview. The event is not consumed but goes on to the base.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate) {
            m_face->HidePreview(true);
            m_face->hide();
        } else if (event->type() == QEvent::Leave && m_face->IsPreviewVisible()) {
            // The mouse leaving the picker takes away only the preview; the picker stays open
            // while it has the focus.
            m_face->HidePreview(true);
        }
    }
    return CBaseWidget::eventFilter(watched, event);
}

void CRoomChatWidget::keyPressEvent(QKeyEvent *event)
{
    // For keys that reach the panel itself, when the focus is not in the input. Only pattern 1
    // sends from here.
    if (m_info.GetSendMsgPattern() == 1 && !m_input->isReadOnly() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        SendChatContent(0);
        return;
    }
    CBaseWidget::keyPressEvent(event);
}

void CRoomChatWidget::ShowLengthPrompt()
{
    m_prompts.ShowPrompt(QString::fromUtf8(kLengthPromptTitle), QString::fromUtf8(kLengthPromptText),
                         kErrorPromptKind);
}

// Runs after every change of the input. A text of exactly kMaxInputChars passes; a longer one is
// cut to that length and put back as plain text, so its formats go with the rest.
void CRoomChatWidget::TextLengthJudge()
{
    const QString text = m_input->toPlainText();
    if (text.size() <= kMaxInputChars)
        return;
    ShowLengthPrompt();
    // setPlainText would fire textChanged again and call this method from within itself.
    const QSignalBlocker block(m_input);
    m_input->setPlainText(text.left(kMaxInputChars));
    m_input->moveCursor(QTextCursor::End);
}

// Takes the first form that applies: HTML without text, then text, then an image. A source
// offering both HTML and text is thus inserted as plain text in the user's own font.
void CRoomChatWidget::textBorsewrInsertData(const QMimeData *source)
{
    if (!source || m_input->isReadOnly())
        return;
    const int n = m_input->toPlainText().size();
    // Held at 0 because QString::left with a negative count returns the whole string, which would
    // let everything in just when the input is over its limit.
    const int room = qMax(0, kMaxInputChars - n);
    if (source->hasHtml() && !source->hasText()) {
        const QString html = source->html();
        // The limit is compared with the length of the markup, tags included, so formatted content
        // reaches it with less visible text than plain content does.
        if (n + html.size() <= kMaxInputChars) {
            m_input->insertHtml(html);
        } else {
            m_input->insertHtml(html.left(room));
            ShowLengthPrompt();
        }
        return;
    }
    if (source->hasText()) {
        ApplyUserFont();
        QString text = source->text();
        // This is the character that stands for an embedded object in Qt's plain text. Copied
        // along from a chat it has no picture behind it.
        text.remove(QChar(0xFFFC));
        if (n + text.size() > kMaxInputChars) {
            const QSignalBlocker block(m_input);
            m_input->insertPlainText(text.left(room));
            ShowLengthPrompt();
        } else {
            m_input->insertPlainText(text);
        }
        return;
    }
    if (source->hasImage()) {
        InsertImageToInput(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    // URLs alone are not chat.
}

// ---- pictures and faces -------------------------------------------------------

QString CRoomChatWidget::ChooseImageFile()
{
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select Images"),
                                        DialogStartFolder::Of(QStandardPaths::PicturesLocation),
                                        QStringLiteral("Images(*.png *.jpg *.gif *.bmp *.jpeg)"));
}

void CRoomChatWidget::OnBtnSendPic()
{
    qInfo().noquote() << "onbtnIamgeClicked -- Enter";
    const QString file = ChooseImageFile();
    if (!file.isEmpty())
        InsertPictureFile(file);
}

// Puts a picture file into the input under a new unique name and returns whether that worked. Two
// files carry the name: the full-size one in Temp, which MakeImageHtml uploads on sending, and the
// thumbnail in Images, which the chat shows. Any failure on the way leaves the input unchanged.
bool CRoomChatWidget::InsertPictureFile(const QString &file)
{
    const QFileInfo source(file);
    if (!source.isFile() || !source.isReadable())
        return false;
    const ChatFolders folders = Folders();
    if (folders.imagesPath.isEmpty() || folders.tempPath.isEmpty())
        return false;
    const QString suffix = source.suffix().toLower();
    // A fresh name for each insertion, so equal file names from different folders do not overwrite
    // each other. The suffix is kept, in lower case, for the gif test below.
    const QString name = QUuid::createUuid().toString() + QLatin1Char('.') + suffix;
    const QString temp = folders.tempPath + QLatin1Char('/') + name;
    const QString images = folders.imagesPath + QLatin1Char('/') + name;
    // The full-size picture goes to Temp under its new name; the shown copy to Images.
    if (!QFile::copy(file, temp))
        return false;
    if (!MakePictrueThumbnail(name, folders))
        return false;
    // The animation is registered under the very path used as the source of the tag, as that is
    // how the box can tell which picture to move.
    if (suffix.contains(QLatin1String("gif")))
        m_input->addAnimation(QUrl(images), images);
    // The exact spelling of the tag does not matter at this point: on sending, toHtml writes it
    // anew in Qt's own form.
    m_input->append(
        QStringLiteral("<img src= \"%1\" title=\"%2\"/>").arg(images, QString::fromUtf8(kPictureTitle)));
    return true;
}

int CRoomChatWidget::RunScreenShot()
{
    QWidget *outer = window();
    ScreenShot shot(outer, nullptr);
    return shot.exec();
}

void CRoomChatWidget::OnBtnSendScreenPic()
{
    // 1 means a finished shot, which is then fetched from the clipboard. Any other result leaves
    // the input as it is.
    if (RunScreenShot() != 1)
        return;
    const QImage image = QApplication::clipboard()->image();
    if (!image.isNull())
        InsertImageToInput(image);
}

// Shared by pasted images and screenshots. Such an image has no file yet, so it is written to Temp
// as PNG first and from then on treated like a chosen file.
void CRoomChatWidget::InsertImageToInput(const QImage &image)
{
    if (image.isNull())
        return;
    const ChatFolders folders = Folders();
    if (folders.tempPath.isEmpty())
        return;
    const QString name = QUuid::createUuid().toString() + QStringLiteral(".png");
    if (!image.save(folders.tempPath + QLatin1Char('/') + name) || !MakePictrueThumbnail(name, folders))
        return;
    m_input->append(QStringLiteral("<img src=\"%1\" title=\"%2\"/>")
                        .arg(folders.imagesPath + QLatin1Char('/') + name, QString::fromUtf8(kPictureTitle)));
}

void CRoomChatWidget::OnBtnSendFace()
{
    if (!m_face || m_face->isVisible())
        return;
    m_face->HidePreview(true);
    const QPoint corner = m_bottom->mapToGlobal(QPoint(0, 0));
    // In screen coordinates, with the lower edge of the picker on the upper edge of the button
    // bar: if the bar starts at y 600, the picker covers 430 to 600.
    m_face->setGeometry(corner.x(), corner.y() - 170, 314, 170);
    m_face->activateWindow();
    // The focus is what closes the picker later, since eventFilter hides it when the focus goes.
    m_face->setFocus();
    m_face->show();
    m_face->raise();
}

void CRoomChatWidget::InsertFaceToInput(const QString &html, const QString &path)
{
    m_input->insertHtml(html);
    m_input->addAnimation(QUrl(path), path);
}

// ---- font -----------------------------------------------------------------------

void CRoomChatWidget::OnBtnSetFont()
{
    // The checkable flag of the button serves as the memory of whether the bar is open: not
    // checkable means closed, so this click opens it.
    if (!m_btnFont->isCheckable()) {
        // Right above the button bar: with m_bottom at y 440 and a height of 30 the bar lands at
        // 410.
        m_fontBar->move(16, m_bottom->y() - m_fontBar->height());
        m_fontBar->show();
        m_fontBar->raise();
        autoScroll();
        m_btnFont->setCheckable(true);
        m_input->activateWindow();
    } else {
        m_fontBar->hide();
        autoScroll();
        m_btnFont->setCheckable(false);
    }
}

QString CRoomChatWidget::changeFontStyles(QString family)
{
    m_font.setFamily(family);
    // The order counts: the room info first, then SaveFont, which writes it to disk, then the
    // input. The returned family is the argument unchanged; the signal connection ignores it.
    m_info.SetFontStyle(family);
    SaveFont();
    ApplyUserFont();
    return family;
}

QString CRoomChatWidget::changeFontSizes(QString size)
{
    bool ok = false;
    const int points = size.toInt(&ok);
    // A size that is no number or not above 0 changes nothing, neither the saved value nor the
    // input.
    if (!ok || points <= 0)
        return size;
    m_font.setPointSize(points);
    m_info.SetFontSize(points);
    SaveFont();
    ApplyUserFont();
    return size;
}

void CRoomChatWidget::onbtnBoldFontClicked()
{
    // Flips the flag in the room info, the place BrimleKitOwner::GetChatFont reads it from. Italic
    // and underline work the same way.
    m_info.SetFontBold(!m_info.GetFontBold());
    SaveFont();
    ApplyUserFont();
}

void CRoomChatWidget::onbtnItalicFontClicked()
{
    m_info.SetFontItalic(!m_info.GetFontItalic());
    SaveFont();
    ApplyUserFont();
}

void CRoomChatWidget::onbtnUnderLineFontClicked()
{
    m_info.SetFontUnderLine(!m_info.GetFontUnderLine());
    SaveFont();
    ApplyUserFont();
}

QColor CRoomChatWidget::ChooseColor(const QColor &initial)
{
    return QColorDialog::getColor(initial, this, QStringLiteral("字体颜色配置"),
                                  QColorDialog::ShowAlphaChannel);
}

void CRoomChatWidget::onbtnFontColorClicked()
{
    const QString saved = m_info.GetFontColor();
    const QColor color = ChooseColor(QColor(saved.isEmpty() ? QStringLiteral("black") : saved));
    // A cancelled colour dialog returns an invalid colour; the present one is kept then.
    if (!color.isValid()) {
        qWarning().noquote() << "set TextColor isWrong";
        return;
    }
    m_color = color;
    // name() gives the form #rrggbb, so the saved value has no alpha part.
    m_info.SetFontColor(color.name());
    SaveFont();
    ApplyUserFont();
}

void CRoomChatWidget::changeCharFormat(const QTextCharFormat &format)
{
    // Follows the format at the cursor: only a link with a target is handed to the input to be
    // animated.
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        m_input->AnimateAnchorFormat(format);
}

// ---- muted state and roles ------------------------------------------------------

void CRoomChatWidget::SetToolButtonsEnabled(bool enabled)
{
    for (QPushButton *b : {m_btnManager, m_btnMember, m_btnFont, m_btnFace, m_btnPic, m_btnScreen})
        b->setEnabled(enabled);
}

void CRoomChatWidget::SetInputForbidden(int kind)
{
    // A second mute neither flashes the task bar again nor replaces the reason already shown.
    if (m_input->isReadOnly())
        return;
    m_inputState->setStyleSheet(
        QStringLiteral("QLabel#labelInPut{border-image:url(:/image/RoomChat/Output.png);}"));
    // Whatever the user was typing is dropped and the notice takes its place. That text is not
    // sent by mistake, as the key handlers check the read-only state and the send buttons are
    // disabled below.
    m_input->clear();
    m_input->setHtml(NoticeLine(ForbiddenText(kind)));
    m_input->setReadOnly(true);
    SetToolButtonsEnabled(false);
    FlashTaskBar();
}

void CRoomChatWidget::SetInputAllowed()
{
    m_inputState->setStyleSheet(
        QStringLiteral("QLabel#labelInPut{border-image:url(:/image/RoomChat/Input.png);}"));
    // Comes before the early return, so the buttons are enabled in any case, even when the input
    // was not muted.
    SetToolButtonsEnabled(true);
    // Only a muted input is emptied: what the user is typing stays.
    if (!m_input->isReadOnly())
        return;
    m_input->clear();
    m_input->setReadOnly(false);
    m_input->setFocus(Qt::OtherFocusReason);
    FlashTaskBar();
}

void CRoomChatWidget::SetManagerSendVisible(bool visible)
{
    m_btnManager->setVisible(visible);
    const int role = m_info.GetUserRole();
    // Lifts a mute from the host at once. Without a main window this is the last step; with one,
    // the speaking state of the role has the final say below.
    if (visible && m_input->isReadOnly() && role == 0)
        SetInputAllowed();
    if (!m_mainWindow)
        return;
    // True means that the role is muted. For a host who may speak, SetInputAllowed then runs a
    // second time, finds the input writable and does not flash again.
    if (m_mainWindow->RoleSpeakState(role))
        SetInputForbidden(1);
    else
        SetInputAllowed();
}

bool CRoomChatWidget::ManagerSendVisible() const
{
    // isVisible would also be false while the panel itself is not on screen. isHidden tells the
    // button's own setting.
    return !m_btnManager->isHidden();
}

bool CRoomChatWidget::InputForbidden() const
{
    return m_input->isReadOnly();
}

void CRoomChatWidget::FlashTaskBar()
{
    // The global pointer is null when there is no main application window to flash, and the call
    // is skipped then.
    if (g_UiPointers.pZqBrimle)
        g_UiPointers.pZqBrimle->FlashTaskBar();
}

// ---- shielded persons ------------------------------------------------------------

void CRoomChatWidget::AddScreenPerson(const QString &id)
{
    if (m_pBllChild)
        m_pBllChild->AddScreenPerson(id);
}

void CRoomChatWidget::RemoveScreenPerson(const QString &id)
{
    if (m_pBllChild)
        m_pBllChild->RemoveScreenPerson(id);
}

bool CRoomChatWidget::IsScreenPersonWidget(const QString &id) const
{
    if (!m_pBllChild) {
        // Without the logic object nobody counts as shielded.
        qWarning().noquote() << "IsScreenPersonWidget failed m_pBllChild is NULL";
        return false;
    }
    return m_pBllChild->IsScreenPerson(id);
}

// ---- display ---------------------------------------------------------------------

QString CRoomChatWidget::SenderLine(quint32 channel, const QString &head, const QString &name,
                                    const QString &id)
{
    // Closes the style and the tag that kLineSpan leaves open. For the managers' box the line ends
    // in "A（12）：" for a member A with id 12, for the public box in "A ：" without the id. Name and
    // id are escaped, since members choose their names themselves.
    const QString span = QString::fromUtf8(kLineSpan) + QStringLiteral("font-style:normal;\">  ");
    if (channel != 0)
        return HeadImage(head) + Blanks(24) + span +
               QStringLiteral("%1（%2）：</span>").arg(name.toHtmlEscaped(), id.toHtmlEscaped());
    return HeadImage(head) + Blanks(45) + span + QStringLiteral("%1 ：</span>").arg(name.toHtmlEscaped());
}

QString CRoomChatWidget::NoticeLine(const QString &text)
{
    // The text goes in as markup, without escaping. The callers here pass fixed sentences; text
    // from elsewhere would have to be escaped first.
    return QStringLiteral(
               "<p style=\" font-family:'宋体'; font-size:12px;color:#8c8c8c;font-style:normal;\">%1</p>")
        .arg(text);
}

QString CRoomChatWidget::SpeakStateText(bool banned, int group)
{
    // Group 0 when banned gives "所有人已被群主禁言", group 2 when lifted gives "解除所有普通成员禁言". When lifted,
    // the sentence does not say who did it.
    const QString who = GroupText(group);
    if (!banned)
        return QStringLiteral("解除%1禁言").arg(who);
    return group == 0 ? QStringLiteral("%1已被群主禁言").arg(who)
                      : QStringLiteral("%1已被管理团队禁言").arg(who);
}

QString CRoomChatWidget::DocumentHead()
{
    // The pre-wrap rule keeps runs of blanks in a message as typed; HTML would otherwise fold them
    // into one.
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">p, li { "
        "white-space: pre-wrap; }</style></head>");
}

QString CRoomChatWidget::HeadPicturePath(const QString &id) const
{
    // Without a main window picture 0 is taken, and a number that has no file falls back to the
    // built-in picture, so a path is returned in every case.
    const int picture = m_mainWindow ? m_mainWindow->GetRoomUserInfo(id).headPic : 0;
    const QString path = Utility::GetAppDirPath() + QStringLiteral("/images/headpic/%1.png").arg(picture);
    return QFileInfo::exists(path) ? path : QString::fromLatin1(kFallbackHeadPic);
}

QString CRoomChatWidget::DisplayName(const QString &id) const
{
    if (!m_mainWindow)
        return QString();
    // A user without a member record (the own user before the server listed him) shows as his id.
    const QString card = m_mainWindow->GetRoomUserInfo(id).roomCard;
    // The caller gets an empty name only without a main window or for an empty id; ShowRecvChatMsg
    // puts the id in its place.
    return card.isEmpty() ? id : card;
}

// Swaps two exact strings for three-character forms, or back. A paragraph with another margin or
// alignment does not match and travels at full length. Expanding text that has no short forms
// leaves it alone.
void CRoomChatWidget::ConvertChatHtml(bool compress, QString &html)
{
    const QString longParagraph = QString::fromLatin1(kLongParagraph);
    const QString longSpan = QString::fromLatin1(kLongSpan);
    const QString shortParagraph = QString::fromLatin1(kShortParagraph);
    const QString shortSpan = QString::fromLatin1(kShortSpan);
    if (compress) {
        html.replace(longParagraph, shortParagraph);
        html.replace(longSpan, shortSpan);
    } else {
        html.replace(shortParagraph, longParagraph);
        html.replace(shortSpan, longSpan);
    }
}

// Mode 0 prepares a message for sending: the local path of a picture becomes marker, slash, file
// name, and the file is uploaded. Mode 1 does the reverse for a received one, turning markers into
// the local folder. Both register the local path with the box of the channel. The result tells
// whether a picture tag or a face folder was found, not whether anything was changed.
bool CRoomChatWidget::MakeImageHtml(quint8 mode, QString &html, quint32 channel)
{
    const ChatFolders folders = Folders();
    const QString pictureMarker = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
    const QString faceMarker = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    bool found = false;
    TextGif *box = BoxOf(channel);
    int from = 0;
    QStringList uploads;
    bool resolve = false;
    for (;;) {
        const QRegularExpressionMatch match = PictureTag().match(html, from);
        if (!match.hasMatch())
            break;
        found = true;
        from = match.capturedEnd();
        const QString path = match.captured(1);
        if (mode == 0) {
            // Faces are step 3; a tag already turned to the marker is done.
            if (path.contains(QLatin1String("face/")) || path.startsWith(pictureMarker))
                continue;
            // Registered before the replacement, while the path still names a file on this
            // computer.
            box->AddPictruePath(path);
            const QString name = QFileInfo(path).fileName();
            // Every occurrence (the picture link too) names the marker; the search starts over.
            html.replace(path, pictureMarker + QLatin1Char('/') + name);
            // The replacement has changed the length of the text, so the old offset no longer
            // fits.
            from = 0;
            // A picture used twice in one message is uploaded once.
            if (!uploads.contains(name))
                uploads << name;
        } else if (mode == 1) {
            if (!path.contains(pictureMarker))
                continue;
            // A copy, because replace works in place and the captured path is const.
            QString local = path;
            box->AddPictruePath(local.replace(pictureMarker, folders.imagesPath));
            // The text itself is changed only after the loop, so the offsets of the search stay
            // valid while it runs.
            resolve = true;
        } else {
            qWarning().noquote() << "<img src >  Unknow";
        }
    }
    if (resolve)
        html.replace(pictureMarker, folders.imagesPath);
    if (mode == 0 && m_pBllChild) {
        for (const QString &name : qAsConst(uploads)) {
            const QString temp = folders.tempPath + QLatin1Char('/') + name;
            const QFileInfo file(temp);
            // Only a picture this user put into Temp goes up.
            if (!ChatFolderPaths::IsPlainFileName(name) || !file.isFile() || file.isSymLink()) {
                qWarning().noquote() << "picture to upload is not in Temp, skipped:" << name;
                continue;
            }
            m_pBllChild->SendUploadPictureReq(m_info.GetUserZqId(), quint32(m_info.GetRoomId()), name, temp,
                                              file.size());
        }
    }
    if (mode == 1) {
        if (html.contains(faceMarker)) {
            found = true;
            html.replace(faceMarker, folders.faceFolder);
        }
    } else if (mode == 0) {
        // The test for an empty folder matters: every string contains the empty one, and replacing
        // it would put the marker between all characters.
        if (!folders.faceFolder.isEmpty() && html.contains(folders.faceFolder)) {
            found = true;
            html.replace(folders.faceFolder, faceMarker);
        }
    }
    return found;
}

// The common way in for live messages and for stored history. A sender without a display name
// appears under the id.
void CRoomChatWidget::ShowRecvChatMsg(const QString &sender, const QString &html, quint32 channel,
                                      bool atStart)
{
    Q_UNUSED(atStart) // only appending is used
    const QString name = DisplayName(sender);
    const QString head = HeadPicturePath(sender);
    const QString body = ReceivedHtml(html, channel);
    AppendToBox(BoxOf(channel), SenderLine(channel, head, name.isEmpty() ? sender : name, sender), body);
    FlashTaskBar();
}

QString CRoomChatWidget::ReceivedHtml(const QString &html, quint32 channel)
{
    QString body = html;
    // Expanded first, so that the sanitizer sees real markup instead of the short forms.
    ConvertChatHtml(false, body);
    // Markup of other users is cleaned while its folders are still markers.
    body = DocumentHead() + ChatMarkupSanitizer::SanitizeReceivedHtml(body, Folders()) +
           QStringLiteral("</html>");
    // Comes after the sanitizer, which has to meet the markers; only then do they become paths of
    // this computer.
    MakeImageHtml(1, body, channel);
    return body;
}

void CRoomChatWidget::AppendNotifyText(const QString &text)
{
    // A notice line comes from a peer as chat lines do, and is cleaned as they are; plain text is shown as
    // it is.
    m_public->AppendHtmlBlock(Qt::mightBeRichText(text) ? ReceivedHtml(text, 0) : text);
    m_public->moveCursor(QTextCursor::End);
}

void CRoomChatWidget::autoScroll()
{
    // Moves both boxes to their end. setTextCursor makes the view follow the cursor, which finally
    // rests one character before the end; in an empty box it stays where it is.
    for (TextGif *box : {m_public, m_manager}) {
        QTextCursor cursor = box->textCursor();
        cursor.movePosition(QTextCursor::End);
        box->setTextCursor(cursor);
        cursor.movePosition(QTextCursor::PreviousCharacter);
        box->setTextCursor(cursor);
    }
}

void CRoomChatWidget::RefreshChatView()
{
    const QString images = Folders().imagesPath;
    for (TextGif *box : {m_manager, m_public}) {
        ReloadArrivedPictures(box, images);
        // Setting the width to its own value looks idle but makes Qt lay out the document again.
        // Together with the dirty mark this gives a newly arrived picture its true size in place
        // of the placeholder's.
        box->setLineWrapColumnOrWidth(box->lineWrapColumnOrWidth());
        box->document()->markContentsDirty(0, box->document()->characterCount());
        box->moveCursor(QTextCursor::End);
    }
}

void CRoomChatWidget::SendMagicFace(const QString &userId, const QString &fileName, const QString &name,
                                    int number, const QString &path, int channel)
{
    if (!m_mainWindow) {
        qWarning().noquote() << "MainWindow point is null!!!";
        return;
    }
    // The fields of the link are separated by asterisks. Encoding turns one inside a field into
    // %2A, so a file "a*b" does not split into two fields.
    auto encoded = [](const QString &part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    // All five values go into one arg call, which fills the places in a single pass. With chained
    // calls the "%2" of an encoded "%2A" would be taken for the next place. The order is file,
    // name, number, channel, path.
    const QString link = QStringLiteral("<a href=\"file:///SEND_MAGIC%1*%2*%3*%4*%5\">")
                             .arg(encoded(fileName), encoded(name), QString::number(number),
                                  QString::number(channel), encoded(path)) +
                         QStringLiteral("<span style=\"font-family:'宋体'; font-size:9pt;") + Blanks(49) +
                         QStringLiteral("text-decoration: underline; color:#0088d7;\">重播</span></a>");
    const QString line = HeadImage(HeadPicturePath(userId)) + Blanks(35) + QString::fromUtf8(kLineSpan) +
                         Blanks(35) +
                         QStringLiteral("font-style:normal;\">  %1 ： 魔法表情 (%2)   %3</span>")
                             .arg(DisplayName(userId).toHtmlEscaped(), name.toHtmlEscaped(), link);
    m_manager->moveCursor(QTextCursor::End);
    (channel != 0 ? m_manager : m_public)->AppendHtmlBlock(line);
}

// Takes the fields of the replay link but uses only the file name, and plays it under the own user
// id. A first field that is more than a plain file name is logged, cut to 64 characters, and
// ignored.
void CRoomChatWidget::ReplayMagicFace(const QString &first, const QString &second, const QString &fifth,
                                      int third, int fourth)
{
    Q_UNUSED(second)
    Q_UNUSED(fifth)
    Q_UNUSED(third)
    Q_UNUSED(fourth)
    if (!ChatFolderPaths::IsPlainFileName(first)) {
        qWarning().noquote() << "magic-face replay of a name that is no plain file name ignored:"
                             << first.left(64);
        return;
    }
    if (!m_mainWindow || !m_mainWindow->MagicFace())
        return;
    m_mainWindow->MagicFace()->ReplayMagicFace(m_info.GetUserZqId(), first);
}

void CRoomChatWidget::ShowSpeakStateNotice(bool banned, int group)
{
    m_public->AppendHtmlBlock(NoticeLine(SpeakStateText(banned, group)));
}

void CRoomChatWidget::ShowLocalSavedChatContent()
{
    CHandleDBChat *db = GetHandleDBChat();
    QList<QStringList> rows;
    // A false result can mean an empty table as well as a broken one. The count query below tells
    // them apart, and only the second case is logged.
    if (!db || !db->SelectHistoryByTime(rows)) {
        // An empty table is no failure; a table that cannot be read is.
        QList<QStringList> count;
        if (!db || db->HistoryTableName().isEmpty() ||
            !db->SqlSelect(QStringLiteral("select count(*) from %1").arg(db->HistoryTableName()), count))
            qWarning().noquote() << "get chat history failed from local DB";
        return;
    }
    // Columns: id, srczqid, destzqid, time, content, magicfaceId, iPos, ...
    const int room = m_info.GetRoomId();
    for (const QStringList &row : qAsConst(rows)) {
        // Column 6 is the highest one read, so a row needs at least seven.
        if (row.size() < 7)
            continue;
        bool ok = false;
        // Rows of other rooms are skipped. The ok flag is needed because text that is no number
        // converts to 0, which must not pass for a room id.
        if (row.at(2).toInt(&ok) != room || !ok)
            continue;
        // iPos holds the channel. Text that is no number converts to 0 and puts the row into the
        // public box.
        ShowRecvChatMsg(row.at(1), row.at(4), quint32(row.at(6).toUInt()), false);
    }
}

void CRoomChatWidget::ShowPictrueDlg(const QString &path, const QStringList &pictures)
{
    // One viewer serves all pictures: while it is open, a further picture replaces the shown one
    // instead of opening a second window.
    if (!m_viewer) {
        m_viewer = new ShowPictrueDialog(nullptr, BaseDialogOptions::Brimle());
        connect(m_viewer, &ShowPictrueDialog::ClosePictrueDialog, this, &CRoomChatWidget::ClosePictrueDialog);
    }
    m_viewer->SetPictrue(path, pictures);
    m_viewer->show();
    m_viewer->activateWindow();
    m_viewer->setFocus();
    // Brings a minimized viewer back to its normal size; show alone would leave it minimized.
    m_viewer->showNormal();
}

void CRoomChatWidget::ClosePictrueDialog()
{
    if (!m_viewer)
        return;
    // The call comes from a signal of the viewer itself, so it must not be deleted before that
    // signal has returned. Clearing the pointer at once makes the next picture open a new viewer.
    m_viewer->deleteLater();
    m_viewer = nullptr;
}
