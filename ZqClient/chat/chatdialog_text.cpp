// The chat window's text: sending and receiving chat text, the folder
// markers of faces and pictures, faces, pictures, pasted data, the user's
// chat font and the recent-session row of each message.

#include "chatdialog.h"

#include "BaseClass/dialogstartfolder.h"
#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/chatmarkupsanitizer.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/facewidget.h"
#include "WidgetKit/picturefile.h"
#include "WidgetKit/screenshot.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/chattextmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextCodec>
#include <QUuid>

namespace {

// Length of the head in front of a received chat message; HandleChatBuffer skips this many bytes
// before it reads the text part.
constexpr int kHeadBytes = 28;
// Status number that stops SendChatMessage and the picture button; OwnStatus also gives it when no
// login config exists.
constexpr int kStatusOffline = 2;
const char *const kOwnColour = "#61b501";
const char *const kPeerColour = "#0dafef";
const char *const kTimeColour = "#c5c5c5";
// Stands in for the message body in the recent-session row when MakeImageHtml found something in
// the message.
const char *const kPictureRow = "<p>[图片]</p>";
const char *const kHeadFamily = "微软雅黑";

} // namespace

// ---- The logged-in user ---------------------------------------------------------------------

QString ChatDialog::OwnNick() const
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetNickName() : QString();
}

QString ChatDialog::OwnId() const
{
    return LoginUserConfig::CurrentAccountId();
}

int ChatDialog::OwnStatus() const
{
    // Without a login config the user counts as offline, so SendChatMessage shows the offline hint
    // and sends nothing.
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetStatus() : kStatusOffline;
}

ChatFolders ChatDialog::Folders() const
{
    return UserChatFolders();
}

// Builds the folder set in layers: the default face folder, then the paths held in memory, then
// the values in the ini file. A later layer wins where it has a value. Without a login config only
// the face folder is filled in, so callers must cope with empty paths.
ChatFolders ChatDialog::UserChatFolders()
{
    ChatFolders folders;
    folders.faceFolder = ChatFolders::DefaultFaceFolder();
    if (!g_LoginUserConfig)
        return folders;
    folders.imagesPath = g_LoginUserConfig->GetClientImagePath();
    folders.tempPath = g_LoginUserConfig->GetClientTempPath();
    // The two folder keys as saved now (ZqBrimle shares the file); the rest of
    // the record is not read again for every message.
    const QString ini = g_LoginUserConfig->GetIniPath();
    if (!ini.isEmpty() && QFileInfo::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        // Has to come before the first value() call, since the codec decides how the file's bytes
        // are decoded; a folder path with Chinese characters would otherwise come out garbled.
        settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
        settings.beginGroup(QLatin1String(LoginUserConfig::kIniGroup));
        // The in-memory path is the default here, so a key missing from the file leaves it as it
        // was.
        folders.imagesPath = settings.value(QStringLiteral("ClientImagePath"), folders.imagesPath).toString();
        folders.tempPath = settings.value(QStringLiteral("ClientTempPath"), folders.tempPath).toString();
    }
    // With an empty user directory the joined path would become "/RecvFiles" at the root, so the
    // field then stays empty.
    if (!g_LoginUserConfig->GetUserDir().isEmpty())
        folders.recvFilesPath = g_LoginUserConfig->GetUserDir() + QStringLiteral("/RecvFiles");
    return folders;
}

// Server time as shown in head lines, stored in the history and sent to the peer; the local clock
// steps in without a login config. The single blank between day and time is what MakeTitleHtml
// looks for.
QString ChatDialog::GetServerTimeText()
{
    const qint64 seconds = g_LoginUserConfig ? qint64(g_LoginUserConfig->GetCurrentServerTime())
                                             : QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// ---- Head lines ------------------------------------------------------------------------------

QString ChatDialog::MakeTitleHtml(QString name, QString time, QString nameColour, QString timeColour,
                                  QString family, int nameSize, int timeSize)
{
    Q_UNUSED(family)
    // Names come from other users: they are shown as text, never as markup.
    QString shownTime = time.toHtmlEscaped();
    if (!shownTime.isEmpty()) {
        const int blank = shownTime.indexOf(QLatin1Char(' '));
        // The padding goes in front of the blank, which itself stays: "D T" becomes "D&nbsp;&nbsp;
        // T", and with the brackets "(&nbsp;D&nbsp;&nbsp; T&nbsp;)". Escaping has to happen
        // earlier, or these entities would be escaped too.
        if (blank >= 0)
            shownTime.insert(blank, QStringLiteral("&nbsp;&nbsp;"));
        shownTime = QStringLiteral("(&nbsp;") + shownTime + QStringLiteral("&nbsp;)");
    }
    // The size is filled in first, then colour and text in a single two-argument arg() call. That
    // call replaces both places in one pass, so a nickname that contains "%2" or "%3" is not taken
    // for a place marker.
    const QString span =
        QStringLiteral("<span style=\" font-family:'微软雅黑';font-size:%1pt; color:%2;\">%3</span>");
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                          "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                          "<html><body style=\" font-family:'宋体'; font-size:10pt; font-weight:400; "
                          "font-style:normal;\">\n"
                          "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                          "-qt-block-indent:0; text-indent:0px;\">") +
           span.arg(nameSize).arg(nameColour, name.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;")) +
           span.arg(timeSize).arg(timeColour, shownTime) + QStringLiteral("</p></body></html>");
}

// ---- Sending -------------------------------------------------------------------------------------

void ChatDialog::onbtnSendMessageClicked()
{
    SendChatMessage();
}

// Ends the pause that SendChatMessage starts after each message; until this runs, further attempts
// to send are ignored and the input keeps its text.
void ChatDialog::setMsgSpace()
{
    m_canSend = true;
}

// Sends the input's content: shows it locally, stores it, then replaces local folders with markers
// and hands the result to CBuildMessage. The order matters because MakeImageHtml changes the text
// in place, and the local steps need the paths as they are before that.
void ChatDialog::SendChatMessage()
{
    if (!m_canSend || m_closing)
        return;
    QString plain = m_input->toPlainText();
    // A message made only of a picture or face passes this test, because an embedded image counts
    // as one placeholder character in the plain text.
    if (plain.isEmpty()) {
        ShowPrompt(QStringLiteral("输入内容不能为空！"), m_timing.promptMs);
        m_input->FocusInput();
        return;
    }
    const QString time = GetServerTimeText();
    if (OwnStatus() == kStatusOffline) {
        // Nothing goes out; the text stays for when the user is back online.
        m_view->AppendChatHtml(MakeTitleHtml(QStringLiteral(" \n您当前是离线状态！"), QString(),
                                             QStringLiteral("#FF0000"), QLatin1String(kTimeColour),
                                             QLatin1String(kHeadFamily), 9, 10),
                               true);
        return;
    }
    m_view->AppendChatHtml(MakeTitleHtml(OwnNick(), time, QLatin1String(kOwnColour),
                                         QLatin1String(kTimeColour), QLatin1String(kHeadFamily), 11, 10),
                           true);
    if (plain.toUtf8().size() > kMaxSendChars) {
        int keep = kMaxSendChars;
        // Never half a surrogate pair.
        if (keep < plain.size() && plain.at(keep - 1).isHighSurrogate())
            --keep;
        m_input->setPlainText(plain.left(keep));
    }
    const ChatFolders folders = Folders();
    // Read after the length check, so that the markup matches what the input then holds, and
    // before clear() empties it.
    QString html = m_input->toHtml();
    ConvertPictrueTags(html, folders.faceFolder);
    ConvertUrlsToLinks(html);
    m_input->clear();
    m_view->AppendChatHtml(html, false);

    QString text = ChatTextConvert::CutMessageText(html);
    // The own row keeps the local folders; the peer gets the markers.
    if (g_LoginUserConfig && g_LoginUserConfig->GetIsSaveChatToNative()) {
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->InsertChatHistory(OwnId(), PeerId(), time, text, QStringLiteral("ChatHistory"), 0, 0, 0);
    }
    // Runs while the text still has local face paths; the next call turns them into markers that
    // name no file on this machine.
    m_view->AnimateFaces(text);
    // Besides rewriting the text for the peer, this issues a file request for each picture, so the
    // requests go out before the chat message itself.
    const bool hasPicture = MakeImageHtml(0, text);
    // Takes html and not text: html was not touched by MakeImageHtml and still has the local
    // paths.
    UpdateRecentSession(time, html, hasPicture);
    m_lastSendOk = CBuildMessage::BuildChatMessage(PeerId(), time, text);
    m_input->FocusInput();
    // Blocks the next send until setMsgSpace sets the flag again.
    m_canSend = false;
    m_sendPause.start(m_timing.sendPauseMs);
}

// Translates picture and face folders between local paths and markers, in place. Mode 0 is for
// outgoing text: local paths become markers and each picture is offered as a file. Mode 1 is for
// received text: markers become local paths. Returns true if the text has a picture source or a
// face folder, even when a source was skipped.
bool ChatDialog::MakeImageHtml(unsigned char mode, QString &html)
{
    const ChatFolders folders = Folders();
    const QString pictureToken = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
    const QString faceToken = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    bool found = false;
    // The sources are collected before the loop starts, so the replacements made in html do not
    // disturb the iteration.
    const QStringList sources = ChatTextConvert::PictureSources(html);
    for (const QString &src : sources) {
        found = true;
        if (mode == 0) {
            m_view->AddPictruePath(src);
            // Faces are not offered as files; their folder is swapped for the face marker after
            // the loop.
            if (src.contains(QLatin1String("face/")))
                continue;
            // Takes what follows the last slash: "/data/img/ab.png" gives "ab.png", and html then
            // has the picture marker plus "/ab.png". A source without a slash is taken whole, as
            // lastIndexOf gives -1 and mid starts at 0.
            const QString name = src.mid(src.lastIndexOf(QLatin1Char('/')) + 1);
            if (!ChatFolderPaths::IsPlainFileName(name)) {
                qWarning() << "MakeImageHtml: picture without a file name not offered";
                continue;
            }
            html.replace(src, pictureToken + QLatin1Char('/') + name);
            // The file offered is the one in the temp folder, not the one shown. onbtnIamgeClicked
            // puts both under the same name, which is why the name alone is enough to find it.
            const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
            // The size field is 32 bits wide and sign-extended into the 64-bit size.
            const qint32 size = qint32(QFileInfo(tempFile).size());
            // The toUtf8() results are temporaries that live until this statement ends, so the
            // pointers passed here are valid only during the call.
            CBuildMessage::BuildFileTransRequest(
                14, PeerId().toUtf8().constData(), GetServerTimeText().toUtf8().constData(),
                name.toUtf8().constData(), quint32(size), size < 0 ? 0xFFFFFFFFu : 0u, 0, nullptr, 0, 0, 1,
                tempFile.toUtf8().constData(), nullptr);
        } else if (mode == 1) {
            // Sources without the marker are left alone. With an empty images path the marker also
            // stays, since replacing it would turn marker plus "/ab.png" into a path at the root.
            if (!src.contains(pictureToken) || folders.imagesPath.isEmpty())
                continue;
            // Replaces the marker throughout html at once, so later rounds find nothing left here;
            // they still run to register their own resolved path with the view.
            html.replace(pictureToken, folders.imagesPath);
            QString resolved = src;
            resolved.replace(pictureToken, folders.imagesPath);
            m_view->AddPictruePath(resolved);
        } else {
            qWarning() << "<img src >  Unknow";
        }
    }
    // Outgoing text has the local face folder, received text the marker, so both forms are looked
    // for. The empty check is needed because each string contains the empty string, and replacing
    // an empty string would insert the marker between all characters.
    if (html.contains(faceToken) || (!folders.faceFolder.isEmpty() && html.contains(folders.faceFolder))) {
        found = true;
        if (mode == 1)
            html.replace(faceToken, folders.faceFolder);
        else if (mode == 0 && !folders.faceFolder.isEmpty())
            html.replace(folders.faceFolder, faceToken);
    }
    return found;
}

// ---- Receiving -----------------------------------------------------------------------------------

void ChatDialog::HandleChatBuffer(const QByteArray &buffer)
{
    ChatTextMessage message;
    if (!ChatTextMessage::Read(buffer.mid(kHeadBytes), &message)) {
        // The subtraction is negative for a buffer shorter than the head; qMax keeps the logged
        // size at 0 then.
        qWarning() << "ChatDialog: chat text of" << qMax(0, buffer.size() - kHeadBytes)
                   << "bytes is shorter than its fixed part, dropped";
        return;
    }
    // A cut message is only logged; the part that is present is still shown.
    if (message.cut)
        qWarning() << "ChatDialog: chat text length" << message.statedLength << "beyond the"
                   << message.presentLength << "bytes present, cut";
    const QString &time = message.time;
    const QString &text = message.text;

    m_view->AppendChatHtml(MakeTitleHtml(m_title, time, QLatin1String(kPeerColour),
                                         QLatin1String(kTimeColour), QLatin1String(kHeadFamily), 11, 10),
                           true);
    const ChatFolders folders = Folders();
    // Cleaned in its marker form, before the markers name local folders.
    QString html =
        ChatTextConvert::MakeDisplayDocument(ChatMarkupSanitizer::SanitizeReceivedHtml(text, folders));
    // Must come before AnimateFaces here, the reverse of SendChatMessage: received text has
    // markers, and the face paths exist only after this call.
    const bool hasPicture = MakeImageHtml(1, html);
    UpdateRecentSession(time, html, hasPicture);
    m_view->AnimateFaces(html);
    m_view->AppendChatHtml(html, false);
    FlashTaskbarWindow(isActiveWindow());
}

// ---- Recent sessions ------------------------------------------------------------------------------

void ChatDialog::UpdateRecentSession(QString time, QString content, bool hasPicture)
{
    const bool temporary = m_groupId == kStrangerGroupId;
    // The fields are told apart by position alone, both by the database call and by the main
    // window, so their order and number must not change. The title fills two places.
    QStringList row{QStringLiteral("1"),
                    PeerId(),
                    m_title,
                    m_title,
                    time,
                    hasPicture ? QString::fromUtf8(kPictureRow) : content,
                    m_peer.GetHeadPic(),
                    temporary ? QStringLiteral("4") : QString::number(m_peer.GetStatus())};
    // A chat with somebody who is no friend is listed, not kept.
    if (!temporary) {
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->SaveNearestSession(row);
    }
    if (m_mainWindow)
        m_mainWindow->UpdateNearestSession(row);
}

// ---- Faces and pictures ----------------------------------------------------------------------------

void ChatDialog::onbtnFaceClicked()
{
    if (!m_facePanel || m_facePanel->isVisible())
        return;
    m_facePanel->HidePreview(true);
    // Puts the panel's lower edge on the top of the tool row, 5 pixels in from the window's left.
    // With the window at y 200, the row at 300 inside it and a panel 180 high, the panel starts at
    // 320 and ends at 500.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int toolTop = m_toolRow->mapTo(this, QPoint(0, 0)).y();
    m_facePanel->move(origin.x() + 5, origin.y() + toolTop - m_facePanel->height());
    m_facePanel->show();
    m_facePanel->raise();
    m_facePanel->activateWindow();
    m_facePanel->setFocus(Qt::PopupFocusReason);
}

void ChatDialog::InsertFaceHtml(QString facePath, QString html)
{
    m_input->textCursor().insertHtml(html);
    m_input->addAnimation(QUrl(facePath), facePath);
    m_input->FocusInput();
}

QString ChatDialog::ChoosePictureFile()
{
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select Images"),
                                        DialogStartFolder::Of(QStandardPaths::PicturesLocation),
                                        QStringLiteral("Images(*.png *.jpg *.gif *.bmp *.jpeg)"));
}

// Copies the chosen picture to the temp folder under a new name, prepares the copy that is shown
// from the images folder, and inserts an image tag for it. Sending happens later, when
// MakeImageHtml finds that tag's source.
void ChatDialog::onbtnIamgeClicked()
{
    if (OwnStatus() == kStatusOffline) {
        ShowPrompt(QStringLiteral("您处于离线状态，请上线后再发送图片!"), m_timing.offlinePicturePromptMs);
        return;
    }
    const QString path = ChoosePictureFile();
    // Cancelling the file dialog gives an empty path.
    if (path.isEmpty())
        return;
    const ChatFolders folders = Folders();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A fresh UUID keeps two pictures with the same original name from overwriting each other:
    // "cat.JPG" becomes a UUID plus ".jpg". The lower-case suffix also lets "GIF" match the test
    // for animated pictures below.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + suffix;
    const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
    const QString shown = ChatFolderPaths::JoinFileName(folders.imagesPath, name);
    // Only a regular picture file within the bound is taken; a large one is
    // copied off the GUI thread and goes into the input once it is there.
    const auto placed = [this, tempFile, shown, name, suffix, folders](bool ok) {
        if (!ok) {
            qWarning() << "onbtnIamgeClicked: the picture could not be copied to the temp folder";
            return;
        }
        if (suffix.contains(QLatin1String("gif"))) {
            const auto animate = [this, shown](bool copied) {
                if (copied)
                    m_input->addAnimation(QUrl(shown), shown);
            };
            // A copy finished at once is handled here; a pending one reports through the callback
            // instead.
            if (PictureFile::Copy(tempFile, shown, this, animate) == PictureFile::CopyResult::Copied)
                animate(true);
        } else {
            MakePictrueThumbnail(name, folders);
        }
        m_input->textCursor().insertHtml(
            QStringLiteral("<img src= \"%1\" title=\"%2\"/>").arg(shown, QString::fromUtf8(kPictrueTitle)));
    };
    // No usable temp path came out of the join, so this takes the same failure route as a copy
    // that did not work.
    if (tempFile.isEmpty()) {
        placed(false);
        return;
    }
    const PictureFile::CopyResult copy = PictureFile::Copy(path, tempFile, this, placed);
    // Runs the follow-up by hand for immediate success or failure. Doing so for Pending as well
    // would insert the picture before its copy is there, and again from the callback.
    if (copy != PictureFile::CopyResult::Pending)
        placed(copy == PictureFile::CopyResult::Copied);
}

bool ChatDialog::RunScreenShot()
{
    ScreenShot shot(this);
    return shot.exec() == QDialog::Accepted;
}

void ChatDialog::onbtnScreenShortClicked()
{
    // The modal screenshot runs its own event loop, in which this dialog can be destroyed. The
    // QPointer turns null then, and no member may be touched afterwards.
    QPointer<ChatDialog> self(this);
    const bool copied = RunScreenShot();
    if (!self)
        return;
    if (copied) {
        // The screenshot is handed over through the clipboard; the null check covers a clipboard
        // that has no image.
        const QImage image = QApplication::clipboard()->image();
        if (!image.isNull())
            InsertImage(image);
    }
    m_input->FocusInput();
}

void ChatDialog::InsertImage(const QImage &image)
{
    const QString markup = SavePastedPicture(image, Folders());
    // Empty markup means there is nothing to insert, and the input stays unchanged.
    if (!markup.isEmpty())
        m_input->textCursor().insertHtml(markup);
}

// Handles pasted or dropped data. One source often offers several forms, such as a copied file
// with both addresses and text, so the first match counts: image, then addresses, then text.
void ChatDialog::textBorsewrInsertData(const QMimeData *source)
{
    if (!source)
        return;
    if (source->hasImage()) {
        InsertImage(qvariant_cast<QImage>(source->imageData()));
    } else if (source->hasUrls()) {
        InsertUrls(source->urls());
    } else if (source->hasText()) {
        // Font and colour are set first so that the inserted characters take the user's choice;
        // only plain text is taken, so formatting from the source is lost.
        m_input->setCurrentFont(m_chatFont);
        m_input->setTextColor(m_textColour);
        m_input->insertPlainText(source->text());
    } else {
        qWarning() << "sourceData is Unknow";
    }
}

void ChatDialog::InsertUrls(const QList<QUrl> &urls)
{
    m_peerOnlineForFiles = m_peer.GetStatus() == 0;
    for (const QUrl &url : urls) {
        const QString text = url.toString();
        if (text.startsWith(QLatin1String("http://"))) {
            const int cut = text.indexOf(QLatin1String("%0A"));
            m_input->insertPlainText(cut >= 0 ? text.left(cut) : text);
            return;
        }
        // A local file keeps its leading "/": the URL gives the path.
        const QString path = url.toLocalFile();
        if (path.isEmpty()) {
            qWarning() << "InsertUrls: no local file in a dropped address";
            continue;
        }
        sendTranferFile(path, m_peerOnlineForFiles ? 1 : 0, 0);
    }
}

void ChatDialog::changeCharFormat(QTextCharFormat format)
{
    m_input->AnimateAnchorFormat(format);
}

// ---- Font -------------------------------------------------------------------------------------------

void ChatDialog::InitChatFont()
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->ReadConfig();
    const QString family = g_LoginUserConfig ? g_LoginUserConfig->GetFontStyle()
                                             : QString::fromUtf8(LoginUserConfig::kDefaultFontStyle);
    const int size = g_LoginUserConfig ? g_LoginUserConfig->GetFontSize() : LoginUserConfig::kDefaultFontSize;
    const QString colour = g_LoginUserConfig ? g_LoginUserConfig->GetFontColor()
                                             : QString::fromLatin1(LoginUserConfig::kDefaultFontColor);
    if (!family.isEmpty())
        m_chatFont.setFamily(family);
    if (size > 0)
        m_chatFont.setPointSize(size);
    m_chatFont.setBold(g_LoginUserConfig && g_LoginUserConfig->GetFontBold());
    m_chatFont.setItalic(g_LoginUserConfig && g_LoginUserConfig->GetFontItalic());
    m_chatFont.setUnderline(g_LoginUserConfig && g_LoginUserConfig->GetFontUnderLine());
    if (!colour.isEmpty())
        m_textColour = QColor(colour);
    // The style buttons keep no state of their own: their click handlers read the current style
    // from m_chatFont and flip it.
    for (const char *name : {"btnBoldFont", "btnItalicFont", "btnUnderLineFont"})
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setCheckable(false);
    ApplyInputFont();
    // Showing the stored choice is no change of it.
    const QSignalBlocker styles(m_fontStyles);
    const QSignalBlocker sizes(m_fontSizes);
    m_fontStyles->setCurrentText(m_chatFont.family());
    m_fontSizes->setCurrentText(QString::number(m_chatFont.pointSize()));
    // UniqueConnection keeps a repeated call from connecting twice, which would run the handler
    // twice for one change.
    connect(m_fontStyles, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &ChatDialog::changeFontStyles, Qt::UniqueConnection);
    connect(m_fontSizes, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &ChatDialog::changeFontSizes, Qt::UniqueConnection);
}

void ChatDialog::ApplyInputFont()
{
    m_input->setTextColor(m_textColour);
    m_input->setCurrentFont(m_chatFont);
    m_input->SetUserFont();
}

// Last step of each font change: saves one key, then applies the font to the input. Without a
// login config nothing is saved, and a failed write is only logged; the new font is used in this
// window either way.
void ChatDialog::WriteFontKey(const QString &key, const QVariant &value)
{
    // Only this key: what ZqBrimle or another window saved meanwhile stays.
    if (g_LoginUserConfig && !g_LoginUserConfig->WriteKey(key, value))
        qWarning().noquote() << QStringLiteral("ChatDialog: the font key %1 could not be written").arg(key);
    ApplyInputFont();
}

QString ChatDialog::changeFontStyles(QString family)
{
    // The combo box reports an empty text when no entry is selected; that must not replace the
    // stored family.
    if (family.isEmpty())
        return family;
    m_chatFont.setFamily(family);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontStyle(family);
    WriteFontKey(QStringLiteral("FontStyle"), family);
    return family;
}

QString ChatDialog::changeFontSizes(QString size)
{
    // toInt gives 0 for text that is no number, so "abc" is refused along with "0" and "-3", while
    // "12" sets 12 points.
    const int points = size.toInt();
    if (points <= 0)
        return size;
    m_chatFont.setPointSize(points);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontSize(points);
    WriteFontKey(QStringLiteral("FontSize"), points);
    return size;
}

void ChatDialog::onbtnBoldFontClicked()
{
    // The new state comes from the font in use, not from the button, and goes to the font, the
    // config object and the file in turn.
    const bool on = !m_chatFont.bold();
    m_chatFont.setBold(on);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontBold(on);
    WriteFontKey(QStringLiteral("FontBold"), on);
}

void ChatDialog::onbtnItalicFontClicked()
{
    const bool on = !m_chatFont.italic();
    m_chatFont.setItalic(on);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontItalic(on);
    WriteFontKey(QStringLiteral("FontItalic"), on);
}

void ChatDialog::onbtnUnderLineFontClicked()
{
    const bool on = !m_chatFont.underline();
    m_chatFont.setUnderline(on);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontUnderLine(on);
    WriteFontKey(QStringLiteral("FontUnderLine"), on);
}

QColor ChatDialog::ChooseFontColour(const QColor &initial)
{
    return QColorDialog::getColor(initial, this, QStringLiteral("字体颜色配置"),
                                  QColorDialog::ShowAlphaChannel);
}

void ChatDialog::onbtnFontColorClicked()
{
    const QString stored = g_LoginUserConfig ? g_LoginUserConfig->GetFontColor() : QString();
    // The dialog opens on the stored colour, or on red if none is stored. Cancelling returns an
    // invalid colour, and nothing changes.
    const QColor colour = ChooseFontColour(QColor(stored.isEmpty() ? QStringLiteral("red") : stored));
    if (!colour.isValid()) {
        qInfo() << "set TextColor isWrong";
        return;
    }
    m_textColour = colour;
    // HexRgb writes "#rrggbb" without the alpha part, so a half transparent pure red is stored as
    // "#ff0000"; the alpha chosen stays only in m_textColour.
    const QString name = colour.name(QColor::HexRgb);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFontColor(name);
    WriteFontKey(QStringLiteral("FontColor"), name);
}

void ChatDialog::showFontToolBar()
{
    // The button's checkable flag serves as the record of whether the font row is shown, so it
    // must be changed together with the row.
    if (m_btnFont->isCheckable()) {
        m_fontRow->hide();
        m_splitter->handle(1)->setEnabled(false);
        m_splitter->handle(2)->setEnabled(true);
        m_btnFont->setCheckable(false);
    } else {
        m_fontRow->show();
        // Handle 1 lies between widgets 0 and 1, handle 2 between widgets 1 and 2. One of the two
        // can be dragged at a time: handle 1 while the font row is shown, handle 2 while it is
        // hidden.
        m_splitter->handle(1)->setEnabled(true);
        m_splitter->handle(2)->setEnabled(false);
        m_btnFont->setCheckable(true);
        m_view->activateWindow();
        // Needs at least four widgets in the splitter. These minimum heights are not taken back
        // when the row is hidden again.
        m_splitter->widget(3)->setMinimumHeight(110);
        m_splitter->widget(0)->setMinimumHeight(50);
    }
    autoScroll();
}
