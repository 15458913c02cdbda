// The room chat window's chat text: sending request 98 with its pictures,
// showing pushes 122, the folder markers, the head lines, the recent-session
// row, the send key, the input font, pictures, faces and the shake.

#include "roomchatdialog.h"

#include "roomrecords.h"

#include "BaseClass/dialogstartfolder.h"
#include "BaseClass/monotick.h"
#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/chatmarkupsanitizer.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/facewidget.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/picturefile.h"
#include "WidgetKit/textgif.h"
#include "chat/chatdialog.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QColorDialog>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Turns the room window's input into an outgoing message and incoming pushes into chat rows. Both
// directions go through MakeImageHtml: a sent message has its local picture and face paths
// replaced by folder markers and its pictures queued for upload, while a received one is sanitized
// first and then has its markers resolved to local folders. Either way the result ends in
// SaveRecentSession, which feeds the database and the main window with the same row. Settings for
// the send key and the input font go to the shared login config in memory first and to its stored
// key second. After a send, m_canSend stays false until setMsgSpace runs, and the shake is a step
// counter driven by a timer.
constexpr int kStatusOffline = 2;
const char *const kOwnColour = "#61b501";
const char *const kPeerColour = "#0dafef";
const char *const kTimeColour = "#c5c5c5";
const char *const kHeadFamily = "宋体";
// Stands in for the message markup in the recent-session row whenever MakeImageHtml reports a
// picture or a face.
const char *const kPictureRow = "<p>[图片]</p>";
const char *const kTick = ":/images/mainimage/xz.png";
// This label and the next are also compared with the action texts in RefreshSendPatternTicks, so a
// menu action whose text differs from them never gets a tick.
const char *const kEnterText = "按Enter键发送消息";
const char *const kCtrlEnterText = "按Ctrl+Enter键发送消息";
constexpr int kShakeRounds = 5;
// One round of the shake: offsets from the start position, in order.
const QPoint kShakeOffsets[] = {{5, 0}, {0, -5}, {-5, 0}, {-5, 0}, {0, 5}, {0, 0}};
// Counted from the table, here 6, so the full shake is 5 * 6 = 30 moves. The last offset has to
// stay {0, 0}, otherwise the window would come to rest beside its start position.
constexpr int kShakeStepsPerRound = int(sizeof(kShakeOffsets) / sizeof(kShakeOffsets[0]));

} // namespace

// Without a login config the user counts as offline, so OnSendMessage sends nothing in that state.
int RoomChatDialog::OwnStatus()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetStatus() : kStatusOffline;
}

// ---- Head lines and the room clock ------------------------------------------------------

QString RoomChatDialog::setChatHeadText(QString name, QString time, QString nameColor, QString timeColor,
                                        QString font, int nameSize, int timeSize)
{
    // A room card comes from another member: the one-to-one chat's head line escapes it.
    return ChatDialog::MakeTitleHtml(name, time, nameColor, timeColor, font, nameSize, timeSize);
}

// Gives the time stamp that OnSendMessage puts into the head line, the history, the recent row and
// the request, so the four agree for one message.
QString RoomChatDialog::showCurrentTime() const
{
    // The room's clock as the main window keeps it: the connect answer that sets it may come after
    // the window opened. Until a room server has told its time, the local clock stands in.
    _STROOMINFOOFUSER_RESP_ room = m_room;
    // The copy starts out as this window's own record, which therefore still serves when there is
    // no main window to ask.
    if (m_mainWindow)
        m_mainWindow->GetRoomInfoById(m_room.nRoomId, room);
    // A server time of 0 means that none has been received yet. Otherwise the room time is worked
    // out from the monotonic tick, which a change of the local wall clock does not move.
    const qint64 seconds = room.nSeverTime == 0 ? QDateTime::currentSecsSinceEpoch()
                                                : RoomRecords::RoomServerNow(room, MonoTick::Now());
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

ChatFolders RoomChatDialog::Folders() const
{
    return ChatDialog::UserChatFolders();
}

// ---- Sending ------------------------------------------------------------------------------

void RoomChatDialog::ShowPrompt(const QString &text)
{
    m_labMsgPrompt->setText(text);
    m_labMsgPrompt->show();
    // The label shares the window with other widgets and could be hidden behind them without this.
    m_labMsgPrompt->raise();
    // Starting a running QTimer restarts it, so a second prompt shown shortly after the first
    // still gets its full display time.
    m_promptTimer.start(m_timing.promptMs);
}

// Reopens the gate that OnSendMessage closes after a send. Until this runs, further send attempts
// return at once without a prompt.
void RoomChatDialog::setMsgSpace()
{
    m_canSend = true;
}

// Sends the input's content in a fixed order: checks, own head line, shortened input, converted
// markup shown in the view, history, markers and uploads, recent row, request. The early returns
// leave the input text untouched, and the input is cleared only after its markup has been read
// into html.
void RoomChatDialog::OnSendMessage()
{
    qInfo() << "OnSendMessage Enter";
    if (!m_canSend || !m_chatView || m_closing)
        return;
    const QString plain = m_input->toPlainText();
    // A message made of just a picture passes this test, because Qt represents an embedded image
    // in the plain text by an object character.
    if (plain.isEmpty()) {
        ShowPrompt(QStringLiteral("输入内容不能为空！"));
        m_input->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (OwnStatus() == kStatusOffline) {
        // Nothing goes out and the text stays for when the user is back online.
        m_chatView->append(setChatHeadText(QStringLiteral(" \n您当前是离线状态！"), QString(),
                                           QStringLiteral("#FF0000"), QStringLiteral("#FF0000"),
                                           QStringLiteral("微软雅黑"), 9, 10));
        return;
    }
    // The card is empty while the own id is not among the loaded members; the message still goes
    // out, with a head line that has no name.
    const QString name = m_members.contains(m_ownId) ? m_members.value(m_ownId).RoomCard() : QString();
    const QString time = showCurrentTime();
    m_chatView->AppendChatHtml(setChatHeadText(name, time, QLatin1String(kOwnColour),
                                               QLatin1String(kTimeColour), QLatin1String(kHeadFamily), 11,
                                               10),
                               true);
    if (plain.toUtf8().size() > kMaxSendChars) {
        int keep = kMaxSendChars;
        // Characters outside the basic plane take two UTF-16 units. If the last kept unit is the
        // first half of such a pair, the cut moves back by one, so the character is dropped whole
        // instead of leaving a broken half.
        if (keep < plain.size() && plain.at(keep - 1).isHighSurrogate())
            --keep;
        // Writing the shortened text back as plain text also discards the formatting and the
        // pictures, so the toHtml call below sees only the kept characters.
        m_input->setPlainText(plain.left(keep));
    }
    const ChatFolders folders = Folders();
    QString html = m_input->toHtml();
    // The input writes a picture back with its title; the converter takes the
    // plain element and gives every picture its link and title itself.
    html.replace(QStringLiteral(" title=\"%1\" />").arg(QString::fromUtf8(kPictrueTitle)),
                 QStringLiteral(" />"));
    ConvertPictrueTags(html, folders.faceFolder);
    ConvertUrlsToLinks(html);
    m_input->clear();
    m_chatView->AppendChatHtml(html, false);
    m_chatView->AnimateFaces(html);

    // From here on there are two versions: html keeps the local paths for the view and the recent
    // row, while text is what the history and the room receive.
    QString text = ChatTextConvert::CutMessageText(html);
    // The own row keeps the local paths; the room gets the markers.
    if (g_LoginUserConfig && g_LoginUserConfig->GetIsSaveChatToNative()) {
        // Has to run before MakeImageHtml, which rewrites text in place and would otherwise put
        // folder markers into the stored row.
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->InsertChatHistory(m_ownId, m_roomKey, time, text, QStringLiteral("RoomHistory"), 0, 0, 0);
    }
    const bool pictures = MakeImageHtml(0, text);
    SaveRecentSession(name, time, html, pictures);
    CBuildMessage::BuildChatRoomMsgSend(m_ownId, quint32(m_room.nRoomId), text, time, 0);
    m_input->setFocus(Qt::OtherFocusReason);
    // Closes the gate for the length of the send pause, which limits how quickly messages can
    // follow one another.
    m_canSend = false;
    m_sendPause.start(m_timing.sendPauseMs);
}

// Translates picture and face locations inside html, in place: direction 0 turns local paths into
// markers and requests the uploads, direction 1 turns markers into local paths. The result is true
// if html had any picture source or a face folder was replaced, and the callers use it to choose
// the placeholder for the recent row.
bool RoomChatDialog::MakeImageHtml(uchar direction, QString &html)
{
    const ChatFolders folders = Folders();
    const QString pictureToken = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
    const QString faceToken = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    bool result = false;
    // The list is taken before any replacement, so the loop keeps working with the original
    // sources while html changes underneath it.
    const QStringList sources = ChatTextConvert::PictureSources(html);
    for (const QString &src : sources) {
        result = true;
        if (direction == 0) {
            // Faces are not uploaded. Their folder is exchanged for the marker in one go after the
            // loop, but result is already true at this point.
            if (src.contains(QLatin1String("face/")))
                continue;
            // The view is given the local path, before the marker takes its place in html.
            m_chatView->AddPictruePath(src);
            // Takes what follows the last slash: a source ending in "images/ab.png" gives
            // "ab.png", and html then holds the picture marker followed by "/ab.png".
            const QString name = src.mid(src.lastIndexOf(QLatin1Char('/')) + 1);
            if (!ChatFolderPaths::IsPlainFileName(name)) {
                qWarning() << "MakeImageHtml: a picture without a plain file name is not uploaded";
                continue;
            }
            html.replace(src, pictureToken + QLatin1Char('/') + name);
            // Only what this window put into the temp folder goes out: markup
            // pasted from elsewhere can never name another local file.
            const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
            if (tempFile.isEmpty() || !ChatFolderPaths::IsInsideFolderOnDisk(tempFile, folders.tempPath) ||
                !QFileInfo(tempFile).isFile()) {
                qWarning() << "MakeImageHtml: no picture of that name in the temp folder, nothing uploaded";
                continue;
            }
            const quint64 size = quint64(QFileInfo(tempFile).size());
            // The request carries the size as two 32-bit halves, low half first. A file of
            // 5368709120 bytes is sent as low 1073741824 and high 1.
            CBuildMessage::BuildUpLoadsFileMsg(m_roomKey, name, tempFile, quint32(size & 0xFFFFFFFFu),
                                               quint32(size >> 32));
        } else if (direction == 1) {
            if (!src.contains(pictureToken) || folders.imagesPath.isEmpty())
                continue;
            // The first hit already replaces the marker throughout html, and later rounds find
            // nothing left to change there. Their own src still holds the marker, which is why the
            // path for the view is resolved separately below.
            html.replace(pictureToken, folders.imagesPath);
            QString resolved = src;
            resolved.replace(pictureToken, folders.imagesPath);
            m_chatView->AddPictruePath(resolved);
        } else {
            qWarning() << "<img src >  Unknow";
        }
    }
    if (direction == 1 && html.contains(faceToken)) {
        result = true;
        html.replace(faceToken, folders.faceFolder);
    } else if (direction == 0 && !folders.faceFolder.isEmpty() && html.contains(folders.faceFolder)) {
        // The check for an empty face folder is needed because QString::contains is true for an
        // empty string, and replacing an empty string would insert the marker between the
        // characters.
        result = true;
        html.replace(folders.faceFolder, faceToken);
    }
    return result;
}

// ---- Receiving ----------------------------------------------------------------------------

void RoomChatDialog::HandleRoomChatMsg(const QByteArray &body)
{
    // Only a null array is reported here; an empty but non-null body goes on to the parser, whose
    // ok flag decides.
    if (body.isNull()) {
        qWarning() << "HandleRoomChatMsg failed and msgBody is NULL.";
        return;
    }
    const RoomRecords::RoomChatPush push = RoomRecords::ReadRoomChatPush(body);
    if (!push.ok)
        return;
    // In receive mode 3 the push is dropped completely: nothing is shown and the recent-session
    // row stays as it was. The same holds for a shielded sender below.
    if (m_room.nRecvMode == 3)
        return;
    if (m_mainWindow && m_mainWindow->IsShieldPerson(push.sender))
        return;
    QString name;
    if (m_members.contains(push.sender))
        name = m_members.value(push.sender).RoomCard();
    // Covers both a sender missing from the member list and a member whose card is empty; the head
    // line then shows the sender's id.
    if (name.isEmpty())
        name = push.sender;
    m_chatView->AppendChatHtml(setChatHeadText(name, push.time, QLatin1String(kPeerColour),
                                               QLatin1String(kTimeColour), QLatin1String(kHeadFamily), 11,
                                               10),
                               true);
    const ChatFolders folders = Folders();
    // Cleaned in its marker form, before the markers name local folders.
    QString html = ChatTextConvert::MakeDisplayDocument(
        ChatMarkupSanitizer::SanitizeReceivedHtml(QString::fromUtf8(push.text), folders));
    // Must follow the sanitizing above and precede the display, since the view needs local paths
    // in place of markers.
    const bool pictures = MakeImageHtml(1, html);
    SaveRecentSession(name, push.time, html, pictures);
    m_chatView->AnimateFaces(html);
    m_chatView->AppendChatHtml(html, false);
}

// Builds one positional row and passes it to both the database and the main window's list. The
// order of the fields is the contract with those two, so a field must not be moved or inserted
// here alone.
void RoomChatDialog::SaveRecentSession(QString name, QString time, QString html, bool pictures)
{
    QStringList row{QStringLiteral("0"),
                    m_roomKey,
                    windowTitle(),
                    name,
                    time,
                    pictures ? QString::fromUtf8(kPictureRow) : html,
                    QString::number(m_room.nHeadPic),
                    QStringLiteral("0")};
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->SaveNearestSession(row);
    if (m_mainWindow)
        m_mainWindow->UpdateNearestSession(row);
}

// ---- Send key -----------------------------------------------------------------------------

void RoomChatDialog::RefreshSendPatternTicks()
{
    // Without a config the pattern counts as 0, which ticks the Enter entry.
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    for (QAction *action : qAsConst(m_sendKeyActions)) {
        const bool ticked = (pattern == 0 && action->text() == QString::fromUtf8(kEnterText)) ||
                            (pattern == 1 && action->text() == QString::fromUtf8(kCtrlEnterText));
        // Setting an empty icon on the other action removes the tick left from an earlier choice.
        action->setIcon(ticked ? QIcon(QLatin1String(kTick)) : QIcon());
    }
}

static void StoreSendPattern(int pattern, MainWindow *mainWindow)
{
    if (g_LoginUserConfig) {
        // The value in memory is changed even if writing the key fails: the choice then applies to
        // the running program and only the warning tells that it was not stored.
        g_LoginUserConfig->SetSendMsgPattern(pattern);
        if (!g_LoginUserConfig->WriteKey(QStringLiteral("iSendMsgPattern"), pattern))
            qWarning() << "RoomChatDialog: the send key could not be written";
    }
    if (mainWindow)
        mainWindow->SyncSendMsgPattern(pattern);
}

void RoomChatDialog::SendMsgByEnter()
{
    // Choosing the active entry again does nothing, which saves a write and a sync. Without a
    // config this test is skipped and only the main window is told.
    if (g_LoginUserConfig && g_LoginUserConfig->GetSendMsgPattern() == 0)
        return;
    StoreSendPattern(0, m_mainWindow.data());
    RefreshSendPatternTicks();
}

void RoomChatDialog::SendMsgByCtrlEnter()
{
    if (g_LoginUserConfig && g_LoginUserConfig->GetSendMsgPattern() == 1)
        return;
    StoreSendPattern(1, m_mainWindow.data());
    RefreshSendPatternTicks();
}

void RoomChatDialog::SetMsgSendPattern()
{
    // Ticks are refreshed on each opening, because the pattern lives in the shared config and can
    // change without this window taking part.
    RefreshSendPatternTicks();
    RunMenu(m_sendKeyActions, m_btnMenu->mapToGlobal(QPoint(0, 27)));
}

void RoomChatDialog::RunMenu(const QList<QAction *> &actions, const QPoint &globalPos)
{
    // The menu lives on the stack and exec blocks until it closes. Adding an existing action to a
    // Qt widget does not hand over ownership, so the same actions can be used for the next menu.
    MyMenu menu(this);
    for (QAction *action : actions)
        menu.addAction(action);
    menu.exec(globalPos);
}

// ---- Fonts --------------------------------------------------------------------------------

void RoomChatDialog::WriteFontKey(const QString &key, const QVariant &value)
{
    // Only this key: what ZqBrimle or another window saved meanwhile stays.
    if (g_LoginUserConfig && !g_LoginUserConfig->WriteKey(key, value))
        qWarning().noquote()
            << QStringLiteral("RoomChatDialog: the font key %1 could not be written").arg(key);
    // Runs whether or not the key was written. The callers put the new value into the config
    // before they call this, and that order should be kept.
    m_input->SetUserFont();
}

void RoomChatDialog::showFontToolBar()
{
    // The button's checkable flag serves as the open state of the font bar: set while the bar is
    // shown, cleared while it is hidden. Changing that flag elsewhere would make the next click go
    // the wrong way.
    if (m_btnFont->isCheckable()) {
        m_wbFont->hide();
        autoScroll();
        // Exactly one of the two handles can be dragged at a time: handle 1 while the font bar is
        // open, handle 2 while it is closed.
        m_splitter->handle(1)->setEnabled(false);
        m_splitter->handle(2)->setEnabled(true);
        m_btnFont->setCheckable(false);
    } else {
        m_wbFont->show();
        autoScroll();
        m_splitter->handle(1)->setEnabled(true);
        m_splitter->handle(2)->setEnabled(false);
        m_btnFont->setCheckable(true);
        m_chatView->activateWindow();
        m_splitter->widget(0)->setMinimumHeight(100);
    }
    // Showing or hiding the bar changes the room left for the chat view, so it is scrolled back to
    // the newest row.
    m_chatView->verticalScrollBar()->setValue(m_chatView->verticalScrollBar()->maximum());
}

QString RoomChatDialog::changeFontStyles(QString family)
{
    qInfo() << "changeFontStyles Enter";
    if (family.isEmpty())
        return family;
    QFont font = m_input->font();
    font.setFamily(family);
    m_input->setFont(font);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontStyle(family);
    WriteFontKey(QStringLiteral("FontStyle"), family);
    return family;
}

QString RoomChatDialog::changeFontSizes(QString size)
{
    // Text that is not a whole number converts to 0 and is ignored together with negative sizes:
    // "12" sets 12 points, "12pt" changes nothing.
    const int points = size.toInt();
    if (points <= 0)
        return size;
    QFont font = m_input->font();
    font.setPointSize(points);
    m_input->setFont(font);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontSize(points);
    WriteFontKey(QStringLiteral("FontSize"), points);
    return size;
}

void RoomChatDialog::onbtnBoldFontClicked()
{
    // The new state is the opposite of the one in the config, not of the button's look. Italic and
    // underline below work the same way.
    const bool on = !(g_LoginUserConfig && g_LoginUserConfig->GetFontBold());
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontBold(on);
    WriteFontKey(QStringLiteral("FontBold"), on);
}

void RoomChatDialog::onbtnItalicFontClicked()
{
    const bool on = !(g_LoginUserConfig && g_LoginUserConfig->GetFontItalic());
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontItalic(on);
    WriteFontKey(QStringLiteral("FontItalic"), on);
}

void RoomChatDialog::onbtnUnderLineFontClicked()
{
    const bool on = !(g_LoginUserConfig && g_LoginUserConfig->GetFontUnderLine());
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontUnderLine(on);
    WriteFontKey(QStringLiteral("FontUnderLine"), on);
}

QColor RoomChatDialog::ChooseFontColour(const QColor &initial)
{
    return QColorDialog::getColor(initial, this, QStringLiteral("字体颜色配置"),
                                  QColorDialog::ShowAlphaChannel);
}

void RoomChatDialog::onbtnFontColorClicked()
{
    qInfo() << "onbtnFontColorClicked Enter";
    const QString stored = g_LoginUserConfig ? g_LoginUserConfig->GetFontColor() : QString();
    const QColor colour = ChooseFontColour(QColor(stored.isEmpty() ? QStringLiteral("black") : stored));
    // QColorDialog returns an invalid colour when the user cancels, and then the input and the
    // stored colour both stay as they were.
    if (!colour.isValid()) {
        qInfo() << "set TextColor isWrong";
        return;
    }
    m_textColour = colour;
    m_input->setTextColor(colour);
    const QString name = colour.name(QColor::HexRgb);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontColor(name);
    WriteFontKey(QStringLiteral("FontColor"), name);
    qInfo() << "onbtnFontColorClicked Out";
}

// ---- Pictures and faces -------------------------------------------------------------------

QString RoomChatDialog::ChoosePictureFile()
{
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select Images"),
                                        DialogStartFolder::Of(QStandardPaths::PicturesLocation),
                                        QStringLiteral("Images(*.png *.jpg *.gif *.bmp *.jpeg)"));
}

// Copies the chosen file into the temp folder under a new name and inserts the copy meant for
// display into the input. The temp copy is the one MakeImageHtml later looks up by name and
// uploads, so both files must share that name.
void RoomChatDialog::onbtnIamgeClicked()
{
    const QString path = ChoosePictureFile();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const ChatFolders folders = Folders();
    const QString suffix = ChatFolderPaths::FileSuffix(path);
    // A fresh UUID keeps two picked files with equal names apart, and also lets the same file be
    // inserted twice.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + suffix;
    const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
    const QString shown = ChatFolderPaths::JoinFileName(folders.imagesPath, name);
    QPointer<RoomChatDialog> self(this);
    // May run after this method has returned, so it captures its values by copy and reaches the
    // window only through the guarded pointer, which is null once the window is gone.
    const auto placed = [self, tempFile, shown, name, suffix, folders](bool ok) {
        if (!self)
            return;
        if (!ok) {
            qWarning() << "onbtnIamgeClicked: the picture could not be copied to the temp folder";
            return;
        }
        if (suffix.contains(QLatin1String("gif"))) {
            // A gif is copied unchanged to keep its frames, while other formats get a thumbnail.
            // QFile::copy does not overwrite, so a failed copy is accepted when the target already
            // exists.
            if (!QFile::copy(tempFile, shown) && !QFileInfo::exists(shown))
                return;
            self->m_input->addAnimation(QUrl(shown), shown);
        } else if (!MakePictrueThumbnail(name, folders)) {
            return;
        }
        self->m_input->textCursor().insertHtml(
            QStringLiteral("<img src= \"%1\" title=\"%2\"/>").arg(shown, QString::fromUtf8(kPictrueTitle)));
    };
    if (tempFile.isEmpty() || shown.isEmpty()) {
        placed(false);
        return;
    }
    const PictureFile::CopyResult copy = PictureFile::Copy(path, tempFile, this, placed);
    // Pending means the copy is still running and placed is left to the callback. Any other result
    // is known at once and handled here.
    if (copy != PictureFile::CopyResult::Pending)
        placed(copy == PictureFile::CopyResult::Copied);
}

void RoomChatDialog::textBorsewrPastImage(QImage image)
{
    const QString markup = SavePastedPicture(image, Folders());
    if (!markup.isEmpty())
        m_input->textCursor().insertHtml(markup);
}

void RoomChatDialog::textBorsewrInsertData(const QMimeData *source)
{
    if (!source)
        return;
    // Qt counts addresses as text too; addresses alone (copied files) are not pasted.
    const bool urlsAlone = source->hasUrls() && !source->hasFormat(QStringLiteral("text/plain"));
    // The order of the tests matters: image data wins over any text or markup offered with it.
    // Markup is used only when no text comes along, so content offering both is inserted as plain
    // text in the user's font.
    if (source->hasImage()) {
        textBorsewrPastImage(qvariant_cast<QImage>(source->imageData()));
    } else if (urlsAlone) {
        return;
    } else if (source->hasHtml() && !source->hasText()) {
        // Pasted markup is foreign: it is cleaned as received markup is, so it keeps no outside picture.
        m_input->textCursor().insertHtml(
            ChatMarkupSanitizer::SanitizeReceivedHtml(source->html(), Folders()));
    } else if (source->hasText()) {
        m_input->SetUserFont();
        m_input->insertPlainText(source->text());
    } else {
        qWarning() << "sourceData is Unknow";
    }
}

void RoomChatDialog::onbtnFaceClicked()
{
    // A panel that is already visible is left where it is.
    if (!m_facePanel || m_facePanel->isVisible())
        return;
    m_facePanel->HidePreview(true);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int toolTop = m_wbMiddle->mapTo(this, QPoint(0, 0)).y();
    // Placed relative to the tool row in screen coordinates: with the window at (100, 200) and the
    // row 400 pixels down, the panel goes to (97, 535).
    m_facePanel->move(origin.x() - 3, origin.y() + toolTop - 65);
    m_facePanel->activateWindow();
    m_facePanel->setFocus(Qt::PopupFocusReason);
    m_facePanel->show();
    m_facePanel->raise();
}

void RoomChatDialog::AddFaceToteSelfContent(QString path, QString html)
{
    m_input->textCursor().insertHtml(html);
    m_input->addAnimation(QUrl(path), path);
}

void RoomChatDialog::changeCharFormat(QTextCharFormat format)
{
    m_input->AnimateAnchorFormat(format);
}

void RoomChatDialog::hSplitterHandleMove(int pos, int index)
{
    Q_UNUSED(pos)
    Q_UNUSED(index)
}

void RoomChatDialog::showEvent(QShowEvent *event)
{
    BaseDialog::showEvent(event);
    // Where the input and the face button are, for whoever drives the window from outside.
    const QPoint input = m_input->mapTo(this, QPoint(0, 0));
    // The lookup goes by object name, so renaming btnFace or btnTopRecvSet in the form needs the
    // same change here.
    const QPoint face = findChild<QPushButton *>(QStringLiteral("btnFace"))->mapTo(this, QPoint(0, 0));
    const QPoint roomSet =
        findChild<QPushButton *>(QStringLiteral("btnTopRecvSet"))->mapTo(this, QPoint(0, 0));
    const QPoint addMember = m_btnAddMeb->mapTo(this, QPoint(0, 0));
    qInfo().noquote() << "room chat window" << m_roomKey << "input at" << input.x() << input.y()
                      << "face button at" << face.x() << face.y() << "room menu at" << roomSet.x()
                      << roomSet.y() << "add member at" << addMember.x() << addMember.y();
}

// ---- Shake --------------------------------------------------------------------------------

void RoomChatDialog::onbtnShakeClicked()
{
    ShakeDialog();
}

void RoomChatDialog::ShakeDialog()
{
    // A timer walks the steps: the window never waits inside the event loop.
    if (m_shakeTimer.isActive())
        return;
    // Taken only when no shake is running; otherwise a shifted position would become the origin
    // and the window would not return to its place.
    m_shakeOrigin = pos();
    m_shakeStep = 0;
    ShakeStep();
}

// Makes one move and arms the timer for the next. Step 7, for example, is entry 7 % 6 = 1, so the
// window goes 5 pixels above the origin.
void RoomChatDialog::ShakeStep()
{
    if (m_shakeStep >= kShakeRounds * kShakeStepsPerRound)
        return;
    const int at = m_shakeStep % kShakeStepsPerRound;
    // Offsets are added to the stored origin and not to the current position, so they do not add
    // up over the rounds.
    ShakeMoveTo(m_shakeOrigin + kShakeOffsets[at]);
    ++m_shakeStep;
    // The timer is not started again after move 30, which ends the shake. Even and odd table
    // entries use the two different delays.
    if (m_shakeStep < kShakeRounds * kShakeStepsPerRound)
        m_shakeTimer.start(m_timing.shakeStepMs[at % 2]);
}

void RoomChatDialog::ShakeMoveTo(const QPoint &position)
{
    move(position);
}
