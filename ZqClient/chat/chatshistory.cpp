#include "chatshistory.h"

#include "filetransfer.h"
#include "mycalendar.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include "WidgetKit/chatmarkupsanitizer.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/iwidgetkitowner.h"
#include "WidgetKit/textgif.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// Names are looked up in the main window's map when a page is shown; a
// QPointer keeps a closed main window from being asked.
class MainWindowHistoryFriends : public IHistoryFriends
{
public:
    explicit MainWindowHistoryFriends(MainWindow *owner) : m_owner(owner) {}
    UserBascInfo *FindHistoryFriend(const QString &accountId) const override
    {
        if (!m_owner)
            return nullptr;
        Friend *f = m_owner->GetFriendById(accountId);
        return f ? f->getBascInfo() : nullptr;
    }

private:
    QPointer<MainWindow> m_owner;
};

const char kHeadDocument[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
    "<html><head></head><body style=\" font-family:'宋体'; font-size:10pt; font-weight:400; "
    "font-style:normal;\"><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
    "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">";

QString Span(int pointSize, const QString &colour, const QString &text)
{
    return QStringLiteral("<span style=\" font-family:'微软雅黑';font-size:%1pt; color:%2;\">%3</span>")
        .arg(pointSize)
        .arg(colour, text);
}

QString TimeText(const QString &time)
{
    if (time.isEmpty())
        return time;
    QString text = time.toHtmlEscaped();
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text.insert(blank, QStringLiteral("&nbsp;&nbsp;"));
    return QStringLiteral("(&nbsp;") + text + QStringLiteral("&nbsp;)");
}

QPushButton *Button(const QString &name, const QString &text, QWidget *parent, QSize size)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFlat(true);
    return button;
}

QLabel *Label(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ChatsHistory::ChatsHistory(MainWindow *owner, QWidget *parent)
    : ChatsHistory(KindFriend, nullptr, nullptr, parent)
{
    if (owner) {
        m_ownedFriends = std::make_unique<MainWindowHistoryFriends>(owner);
        m_friends = m_ownedFriends.get();
    }
    setWindowIconText(QStringLiteral("ChatsHistory"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
}

ChatsHistory::ChatsHistory(IHistoryFriends *friends, QWidget *parent)
    : ChatsHistory(KindFriend, friends, nullptr, parent)
{
}

ChatsHistory::ChatsHistory(MainWindow *, IHistoryRoomMembers *room, QWidget *parent)
    : ChatsHistory(KindRoom, nullptr, room, parent)
{
}

ChatsHistory::ChatsHistory(int kind, IHistoryFriends *friends, IHistoryRoomMembers *room, QWidget *parent)
    : BaseDialog(parent), m_kind(kind), m_friends(friends), m_room(room)
{
    // Inside a chat window the panel is a part of that window, not a window of its own.
    if (parent)
        setWindowFlags(Qt::Widget);
    // The sheet comes before the form: inside a chat window the panel shares that window's
    // style-sheet style, and a sheet set once the form's widgets are polished would not reach
    // the calendar button.
    SetDialogStyle(QStringLiteral(":/qss/chatsHistory.qss"));
    BuildForm();
    m_lePage->installEventFilter(this);
    ResetState();
    ConnectSignals();
    setContentsMargins(2, 0, 0, 0);
    m_fileTranWid->hide();
    setShowDivisionUI();
    m_calendar->SetMode(0);
    setFixedWidth(kPanelWidth);
}

ChatsHistory::~ChatsHistory() = default;

void ChatsHistory::SetClock(std::function<QDate()> clock)
{
    m_clock = std::move(clock);
}

QDate ChatsHistory::Today() const
{
    return m_clock ? m_clock() : QDate::currentDate();
}

void ChatsHistory::BuildForm()
{
    setObjectName(QStringLiteral("ChatsHistory"));
    resize(321, 441);
    auto *mainLay = new QVBoxLayout(this);
    mainLay->setSpacing(0);
    mainLay->setContentsMargins(0, 0, 0, 0);

    m_leftWid = new QWidget(this);
    m_leftWid->setObjectName(QStringLiteral("leftWid"));
    m_leftWid->setMinimumHeight(34);
    auto *hTopLay = new QHBoxLayout(m_leftWid);
    hTopLay->setObjectName(QStringLiteral("hTopLay"));
    hTopLay->setSpacing(0);
    hTopLay->setContentsMargins(0, 0, 0, 0);
    auto header = [this, hTopLay](const QString &wid, const QString &btn, const QString &text,
                                  const QString &lab, const QString &close, QPushButton **button,
                                  QLabel **marker, QPushButton **closeButton) {
        auto *w = new QWidget(m_leftWid);
        w->setObjectName(wid);
        w->setMinimumSize(108, 34);
        auto *lay = new QHBoxLayout(w);
        lay->setContentsMargins(8, 0, 6, 0);
        lay->setSpacing(4);
        *button = Button(btn, text, w, QSize(60, 22));
        *marker = Label(lab, QString(), w);
        (*marker)->setFixedSize(12, 5);
        *closeButton = Button(close, QString(), w, QSize(9, 9));
        lay->addWidget(*button);
        lay->addWidget(*marker);
        lay->addWidget(*closeButton);
        hTopLay->addWidget(w);
        return w;
    };
    m_hisWid = header(QStringLiteral("hisWid"), QStringLiteral("btnHis"), QStringLiteral("聊天记录"),
                      QStringLiteral("labHis"), QStringLiteral("pushButtonHisClose"), &m_btnHis, &m_labHis,
                      &m_btnHisClose);
    m_fileTranWid =
        header(QStringLiteral("FileTranWid"), QStringLiteral("btnFileTran"), QStringLiteral("文件传输"),
               QStringLiteral("labFileTran"), QStringLiteral("pushButtonTranClose"), &m_btnFileTran,
               &m_labFileTran, &m_btnTranClose);
    hTopLay->addStretch();
    mainLay->addWidget(m_leftWid);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("stackedWidgetPage1"));
    auto *textLay = new QVBoxLayout(page1);
    textLay->setObjectName(QStringLiteral("textLay"));
    textLay->setSpacing(0);
    textLay->setContentsMargins(0, 0, 0, 0);
    m_browser = new TextGif(page1);
    m_browser->setObjectName(QStringLiteral("textGif"));
    m_browser->SetBrowserType(TextGif::KindHistory);
    textLay->addWidget(m_browser);
    auto *bottomWid = new QWidget(page1);
    bottomWid->setObjectName(QStringLiteral("bottomWid"));
    bottomWid->setFixedHeight(27);
    auto *bottomLay = new QHBoxLayout(bottomWid);
    bottomLay->setObjectName(QStringLiteral("bottomLay"));
    bottomLay->setContentsMargins(6, 0, 8, 0);
    auto *dateLay = new QHBoxLayout;
    dateLay->setObjectName(QStringLiteral("dateLay"));
    m_btnHisSearch = Button(QStringLiteral("btnHisSearch"), QString(), bottomWid, QSize(20, 20));
    m_labDate = Label(QStringLiteral("labDate"), QString(), bottomWid);
    m_labDate->setFixedSize(80, 20);
    dateLay->addWidget(m_btnHisSearch);
    dateLay->addWidget(m_labDate);
    bottomLay->addLayout(dateLay);
    bottomLay->addStretch();
    auto *hRightLay = new QHBoxLayout;
    hRightLay->setObjectName(QStringLiteral("hRightLay"));
    hRightLay->setSpacing(2);
    m_btnLeft = Button(QStringLiteral("btnLeft"), QString(), bottomWid, QSize(20, 20));
    m_btnUp = Button(QStringLiteral("pushButUp"), QString(), bottomWid, QSize(20, 20));
    auto *label4 = Label(QStringLiteral("label_4"), QString(), bottomWid);
    label4->setFixedWidth(15);
    m_lePage = new QLineEdit(bottomWid);
    m_lePage->setObjectName(QStringLiteral("lePage"));
    m_lePage->setFixedSize(40, 16);
    m_lePage->setAlignment(Qt::AlignCenter);
    m_lePage->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^([1-9][0-9]*)$")), m_lePage));
    auto *label3 = Label(QStringLiteral("label_3"), QStringLiteral("页"), bottomWid);
    auto *label2 = Label(QStringLiteral("label_2"), QStringLiteral("/"), bottomWid);
    m_labTotal = Label(QStringLiteral("labTotal"), QString(), bottomWid);
    m_labTotal->setFixedWidth(20);
    m_labTotal->setAlignment(Qt::AlignCenter);
    auto *label5 = Label(QStringLiteral("label_5"), QStringLiteral("页"), bottomWid);
    m_btnDown = Button(QStringLiteral("pushButDown"), QString(), bottomWid, QSize(20, 20));
    m_btnRight = Button(QStringLiteral("btnRight"), QString(), bottomWid, QSize(20, 20));
    for (QWidget *w : std::initializer_list<QWidget *>{m_btnLeft, m_btnUp, label4, m_lePage, label3, label2,
                                                       m_labTotal, label5, m_btnDown, m_btnRight})
        hRightLay->addWidget(w);
    bottomLay->addLayout(hRightLay);
    textLay->addWidget(bottomWid);
    m_stack->addWidget(page1);

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("stackFileWid"));
    m_fileLay = new QVBoxLayout(page2);
    m_fileLay->setObjectName(QStringLiteral("vFileLay"));
    m_fileLay->setContentsMargins(0, 26, 0, 0);
    m_stack->addWidget(page2);
    mainLay->addWidget(m_stack);

    // The page field and the total are kept up to date but never shown.
    for (QWidget *w : std::initializer_list<QWidget *>{m_lePage, label3, label2, m_labTotal, label5, m_labHis,
                                                       m_labFileTran})
        w->hide();

    m_fileTransfer = new FileTransfer(page2);
    m_fileTransfer->setObjectName(QStringLiteral("pFileTransferWid"));
    m_fileLay->addWidget(m_fileTransfer);

    m_calendar = new MyCalendar(0, this);
    m_calendar->hide();
    QMetaObject::connectSlotsByName(this);
}

void ChatsHistory::ResetState()
{
    m_historyShown = m_fileShown = m_panelVisible = m_ownerWidened = m_calendarShown = false;
    m_currentPage = 1;
    m_pageCount = 1;
    m_offset = 0;
    m_day = Today().toString(QStringLiteral("yyyy-MM-dd"));
    m_ownId = OwnId();
    m_markedDays.clear();
}

QString ChatsHistory::OwnId() const
{
    return LoginUserConfig::CurrentAccountId();
}

void ChatsHistory::ConnectSignals()
{
    connect(m_btnHis, &QPushButton::clicked, this, &ChatsHistory::setShowDivisionUI);
    connect(m_btnFileTran, &QPushButton::clicked, this, &ChatsHistory::setShowFileTranUI);
    connect(m_calendar, &MyCalendar::clicked, this, &ChatsHistory::setLineEditDate);
    connect(m_btnLeft, &QPushButton::clicked, this, &ChatsHistory::setUpDataHistory);
    connect(m_btnRight, &QPushButton::clicked, this, &ChatsHistory::setDownDataHistory);
    connect(m_lePage, &QLineEdit::editingFinished, this, &ChatsHistory::onbtnSkipAssignHis);
    connect(m_btnHisClose, &QPushButton::clicked, this, &ChatsHistory::OnCloseHisDlg);
    connect(m_btnTranClose, &QPushButton::clicked, this, &ChatsHistory::OnCloseTranDlg);
}

int ChatsHistory::StackIndex() const
{
    return m_stack->currentIndex();
}

// ---- Queries --------------------------------------------------------------------

bool ChatsHistory::QueryHistory(const QString &columns, const QString &peerId, const QString &day, bool byDay)
{
    m_rows.clear();
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db) {
        qWarning() << "ChatsHistory: no chat database";
        return false;
    }
    if (m_kind == KindFriend)
        db->SelectChatHistory(columns, m_table, peerId, day, byDay, m_rows);
    else
        db->SelectRoomHistory(columns, m_table, peerId, day, byDay, m_rows);
    return !m_rows.isEmpty();
}

bool ChatsHistory::QueryPage(const QString &day, const QString &peerId, const QString &offset)
{
    m_rows.clear();
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db) {
        qWarning() << "ChatsHistory: no chat database";
        return false;
    }
    if (m_kind == KindFriend)
        db->SelectChatHistoryPage(m_table, day, peerId, offset, kPageSize, m_rows);
    else
        db->SelectRoomHistoryPage(m_table, day, peerId, offset, kPageSize, m_rows);
    return !m_rows.isEmpty();
}

void ChatsHistory::CountHistoryPages(const QString &peerId, bool byDay)
{
    int n = 0;
    if (QueryHistory(QStringLiteral("count(*)"), peerId, m_day, byDay) && !m_rows.first().isEmpty())
        n = qMax(0, m_rows.first().first().toInt());
    m_rows.clear();
    m_pageCount = (n - 1) / kPageSize + 1;
    m_offset = (m_pageCount - 1) * kPageSize;
    m_currentPage = m_pageCount;
    if (m_pageCount > 1)
        m_btnUp->setEnabled(true);
}

// ---- Showing --------------------------------------------------------------------

void ChatsHistory::SetHistoryTarget(const QString &table, const QString &peerId, const QString &title,
                                    const QString &day)
{
    m_day = day.isEmpty() ? Today().toString(QStringLiteral("yyyy-MM-dd")) : day;
    m_table = table;
    m_targetId = peerId;
    m_title = title;
    if (m_kind == KindFriend) {
        if (!m_friends)
            return;
    } else {
        if (!m_room)
            return;
        m_members = m_room->GetRoomUserMap();
    }
    ReloadHistory(peerId);
}

void ChatsHistory::ReloadHistory(const QString &peerId)
{
    m_offset = 0;
    m_labDate->setText(m_day);
    CountHistoryPages(peerId, true);
    findAndShowChatContent(m_day, peerId, QString::number(m_offset));
}

void ChatsHistory::findAndShowChatContent(const QString &day, const QString &peerId, const QString &offset)
{
    if (!QueryPage(day, peerId, offset)) {
        m_lePage->setEnabled(false);
        qDebug().noquote() << (m_kind == KindFriend ? QStringLiteral("查询好友结果集为空！")
                                                    : QStringLiteral("查询房间结果集为空！"))
                           << day << peerId << offset;
        return;
    }
    m_browser->clear();
    m_ownId = OwnId();
    m_ownNick = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetNickName() : QString();
    // The settings file is read once per page for the picture folder.
    if (g_LoginUserConfig)
        g_LoginUserConfig->ReadConfig();
    const QList<QStringList> rows = m_rows;
    m_rows.clear();
    for (const QStringList &row : rows) {
        if (row.size() < 5) {
            qWarning() << "ChatsHistory: history row with" << row.size() << "columns skipped";
            continue;
        }
        AppendHistoryEntry(row.at(2), row.at(3), row.at(4));
    }
    m_lePage->setEnabled(true);
    m_lePage->setText(QString::number(m_currentPage));
    m_labTotal->setText(QString::number(m_pageCount));
}

QString ChatsHistory::SenderName(const QString &sender) const
{
    if (m_kind == KindRoom) {
        const auto it = m_members.constFind(sender);
        if (it == m_members.constEnd())
            return sender;
        const QString card = it->RoomCard();
        return card.isEmpty() ? it->UserId() : card;
    }
    if (!m_ownId.isEmpty() && sender == m_ownId)
        return m_ownNick;
    UserBascInfo *info = m_friends ? m_friends->FindHistoryFriend(sender) : nullptr;
    const QString name = info ? info->GetNameShown() : QString();
    return name.isEmpty() ? m_title : name;
}

void ChatsHistory::AppendHistoryEntry(const QString &sender, const QString &time, const QString &content)
{
    // Senders compare as texts: 12-digit ids do not fit a 32-bit integer.
    const bool own = m_kind == KindFriend && !m_ownId.isEmpty() && sender == m_ownId;
    const QString colour = QLatin1String(own ? kOwnColour : kPeerColour);
    const QString head =
        QLatin1String(kHeadDocument) +
        Span(11, colour, SenderName(sender).toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;")) +
        Span(10, QStringLiteral("#c5c5c5"), TimeText(time)) + QStringLiteral("</p></body></html>");
    m_browser->AppendChatHtml(head, true);

    ChatFolders folders = WidgetKit::Owner().GetChatFolders();
    if (g_LoginUserConfig && !g_LoginUserConfig->GetClientImagePath().isEmpty())
        folders.imagesPath = g_LoginUserConfig->GetClientImagePath();
    if (folders.faceFolder.isEmpty())
        folders.faceFolder = ChatFolders::DefaultFaceFolder();
    // Rows of other senders are cleaned in their marker form; own rows show as stored.
    const bool ownRow = !m_ownId.isEmpty() && sender == m_ownId;
    const QString text = ownRow ? content : ChatMarkupSanitizer::SanitizeReceivedHtml(content, folders);
    const QString body =
        ChatTextConvert::MakeDisplayDocument(ChatTextConvert::ResolveFolderTokens(text, folders));
    static const QRegularExpression picture(
        QStringLiteral("<img src=\"(.*?)\" title=\"%1\"/>").arg(QLatin1String(kPictrueTitle)));
    for (auto it = picture.globalMatch(body); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (ChatFolderPaths::FileSuffix(path) == QLatin1String("gif"))
            m_browser->addAnimation(QUrl(path), path);
    }
    m_browser->AppendChatHtml(body, false);
}

// ---- Days -----------------------------------------------------------------------

void ChatsHistory::LoadHistoryDates(const QString &peerId, const QString &table)
{
    m_lePage->setText(QStringLiteral("0"));
    m_labTotal->setText(QStringLiteral("0"));
    m_table = table;
    m_markedDays.clear();
    if (!QueryHistory(QStringLiteral("time"), peerId, QString(), false))
        return;
    QTextCharFormat format;
    format.setForeground(QColor(85, 170, 255));
    for (const QStringList &row : qAsConst(m_rows)) {
        if (row.isEmpty())
            continue;
        const QString day = QString(row.first()).remove(10, 9);
        if (m_markedDays.contains(day))
            continue;
        m_markedDays.insert(day);
        const QStringList parts = day.split(QLatin1Char('-'));
        if (parts.size() >= 3)
            m_calendar->SetDateTextFormat(
                QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()), format);
    }
    m_rows.clear();
    const QDate today = Today();
    m_calendar->SetCurrentPage(today.year(), today.month());
}

void ChatsHistory::setLineEditDate(const QDate &date)
{
    qDebug() << "--Enter";
    ApplyDateFindContent(date.toString(QStringLiteral("yyyy-MM-dd")));
    qDebug() << "--Out";
}

void ChatsHistory::ApplyDateFindContent(const QString &day)
{
    m_browser->clear();
    m_day = day;
    m_labDate->setText(day);
    m_lePage->setText(QStringLiteral("0"));
    m_labTotal->setText(QStringLiteral("0"));
    CountHistoryPages(m_targetId, true);
    findAndShowChatContent(m_day, m_targetId, QString::number(m_offset));
    HideCalendar();
}

// ---- Paging ---------------------------------------------------------------------

void ChatsHistory::ShowCurrentPage()
{
    m_offset = (m_currentPage - 1) * kPageSize;
    findAndShowChatContent(m_day, m_targetId, QString::number(m_offset));
}

void ChatsHistory::on_pushButUp_clicked()
{
    if (m_currentPage > 1)
        --m_currentPage;
    m_btnDown->setEnabled(true);
    ShowCurrentPage();
    if (m_currentPage != 1)
        m_btnLeft->setEnabled(true);
    if (m_currentPage != m_pageCount)
        m_btnRight->setEnabled(true);
}

void ChatsHistory::on_pushButDown_clicked()
{
    if (m_currentPage < m_pageCount)
        ++m_currentPage;
    ShowCurrentPage();
    if (m_currentPage != 1)
        m_btnLeft->setEnabled(true);
    if (m_currentPage != m_pageCount)
        m_btnRight->setEnabled(true);
}

void ChatsHistory::setUpDataHistory()
{
    if (m_pageCount < 2)
        return;
    m_currentPage = 1;
    m_btnDown->setEnabled(true);
    ShowCurrentPage();
    m_btnRight->setEnabled(true);
}

void ChatsHistory::setDownDataHistory()
{
    if (m_pageCount <= 1)
        return;
    m_currentPage = m_pageCount;
    ShowCurrentPage();
    m_btnLeft->setEnabled(true);
}

void ChatsHistory::onbtnSkipAssignHis()
{
    bool ok = false;
    int n = m_lePage->text().toInt(&ok);
    if (!ok || n > m_pageCount || n < 1) {
        m_lePage->setText(QStringLiteral("1"));
        n = 1;
    }
    m_btnUp->setEnabled(true);
    m_btnDown->setEnabled(true);
    m_currentPage = n;
    ShowCurrentPage();
    m_lePage->clearFocus();
}

bool ChatsHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lePage && event->type() == QEvent::FocusOut && m_lePage->text().isEmpty())
        m_lePage->setText(QStringLiteral("1"));
    return BaseDialog::eventFilter(watched, event);
}

// ---- Calendar and pages ---------------------------------------------------------

void ChatsHistory::HideCalendar()
{
    m_calendar->hide();
    m_calendarShown = false;
}

void ChatsHistory::on_btnHisSearch_clicked()
{
    // The pop-up becomes a drop-down inside the panel, over the history.
    if (m_calendar->parentWidget() != this || m_calendar->isWindow())
        m_calendar->setParent(this, Qt::Widget);
    m_calendar->setGeometry(m_btnHisSearch->x(), qMax(0, m_btnHisSearch->y() + height() - 215),
                            m_btnHisSearch->width() + 200, 150);
    if (m_calendarShown) {
        HideCalendar();
        return;
    }
    m_calendar->show();
    m_calendar->raise();
    m_calendarShown = true;
    m_calendar->SetSelectedDate(QDate::fromString(m_day, QStringLiteral("yyyy-MM-dd")));
    m_calendar->setFocus();
}

void ChatsHistory::ApplyHeaderStyles(bool historySelected)
{
    const QString selected = QStringLiteral(
        "background-color:#ffffff; border-top:1px solid #dedede; border-right:1px solid #dedede; "
        "border-left:none; border-bottom:1px solid #ffffff;");
    const QString other = QStringLiteral(
        "background-color:#ffffff; border-top:1px solid #dedede; border-right:1px solid #dedede; "
        "border-left:none; border-bottom:1px solid #dedede;");
    const QString marker = QStringLiteral("border-image:url(:/images/cHistoryImages/up.png);");
    m_hisWid->setStyleSheet(QStringLiteral("QWidget#hisWid{%1}").arg(historySelected ? selected : other));
    m_fileTranWid->setStyleSheet(
        QStringLiteral("QWidget#FileTranWid{%1}").arg(historySelected ? other : selected));
    m_labHis->setStyleSheet(historySelected ? marker : QStringLiteral("border-image:none;"));
    m_labFileTran->setStyleSheet(historySelected ? QStringLiteral("border-image:none;") : marker);
}

void ChatsHistory::setShowDivisionUI()
{
    m_stack->setCurrentIndex(0);
    ApplyHeaderStyles(true);
}

void ChatsHistory::setShowFileTranUI()
{
    HideCalendar();
    m_stack->setCurrentIndex(1);
    ApplyHeaderStyles(false);
}

bool ChatsHistory::ToggleHistoryPage()
{
    show();
    if (m_historyShown) {
        if (m_fileShown) {
            setShowFileTranUI();
            m_hisWid->hide();
            m_historyShown = false;
            return m_panelVisible;
        }
        hide();
        HideCalendar();
        m_browser->clear();
        m_panelVisible = false;
        m_historyShown = false;
        return false;
    }
    m_hisWid->show();
    if (m_fileShown)
        emit m_btnHis->clicked();
    else
        m_fileTranWid->hide();
    m_stack->setCurrentIndex(0);
    m_historyShown = true;
    m_panelVisible = true;
    return true;
}

bool ChatsHistory::ShowFileTransferPage()
{
    show();
    m_fileTranWid->show();
    if (m_historyShown) {
        HideCalendar();
        m_stack->setCurrentIndex(1);
    } else {
        m_hisWid->hide();
        m_stack->setCurrentIndex(1);
        m_panelVisible = true;
    }
    setShowFileTranUI();
    m_fileShown = true;
    return true;
}

bool ChatsHistory::HideFileTransferPage()
{
    m_fileShown = false;
    if (m_historyShown) {
        m_stack->setCurrentIndex(0);
        setShowDivisionUI();
        m_fileTranWid->hide();
        return true;
    }
    hide();
    HideCalendar();
    m_browser->clear();
    m_panelVisible = false;
    return false;
}

void ChatsHistory::closeDlg()
{
    m_historyShown = false;
    close();
}

void ChatsHistory::OnCloseHisDlg()
{
    emit CloseHisDlg();
}

void ChatsHistory::OnCloseTranDlg()
{
    emit CloseTranDlg();
}

static int AvailableWidth(QWidget *owner)
{
    QScreen *screen = owner->screen();
    return screen ? screen->availableGeometry().width() : owner->width();
}

void ChatsHistory::AdjustOwnerWidth(QWidget *owner, bool maximised)
{
    ResizeOwner(owner, maximised, kOwnerWidening, true);
}

void ChatsHistory::AdjustRoomOwnerWidth(QWidget *owner, bool maximised)
{
    m_fileTranWid->hide();
    m_stack->setCurrentIndex(0);
    ResizeOwner(owner, maximised, kRoomOwnerWidening, false);
}

void ChatsHistory::ResizeOwner(QWidget *owner, bool maximised, int widening, bool keptForFilePage)
{
    if (!owner)
        return;
    if (m_panelVisible) {
        if (!m_ownerWidened) {
            owner->resize(maximised ? AvailableWidth(owner) : owner->width() + widening, owner->height());
            m_ownerWidened = true;
        }
        return;
    }
    // Narrowed only once after a widening: a second call would shrink the window again.
    const bool wasWidened = m_ownerWidened;
    m_ownerWidened = false;
    if (maximised)
        owner->resize(AvailableWidth(owner), owner->height());
    else if (wasWidened && !(keptForFilePage && m_fileShown))
        owner->resize(owner->width() - widening, owner->height());
}

void ChatsHistory::initDialog(QWidget *owner, int width, int rightWidth)
{
    if (!owner || !IsAnyPageShown())
        return;
    const int wanted = width + this->width() - rightWidth;
    if (owner->width() < wanted)
        owner->resize(wanted, owner->height());
}

FileTransfer *ChatsHistory::GetFileTransfer()
{
    if (!m_fileTransfer) {
        m_fileTransfer = new FileTransfer(m_stack->widget(1));
        m_fileTransfer->setObjectName(QStringLiteral("pFileTransferWid"));
        m_fileLay->addWidget(m_fileTransfer);
    }
    return m_fileTransfer;
}

// ---- Painting -------------------------------------------------------------------

void ChatsHistory::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(QStringLiteral("#DBE0E4"));
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawRect(rect());
}

void ChatsHistory::mouseMoveEvent(QMouseEvent *) {}
