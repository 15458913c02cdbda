// zqchatdriver: ZqClient's libraries as the program sets them up, with a
// user at the keyboard replaced by commands on standard input. It logs in
// through the login window by typing and clicking, then acts on its windows
// with Qt's test input and answers what it sees, one line per command:
//
//   open ID           double-clicks the friend's row on the friend page
//   type TEXT         types TEXT into the open chat window's input
//   send              clicks the chat window's send button
//   face N            opens the face picker and clicks face N; answers its file name
//   chat ID           the chat window's shown text, base64 of its HTML
//   flashing ID       1 while the friend's row waits with unread messages
//   sessions          the session page's first row: id, alias, time, content (base64 each)
//   facefolder        the program's face folder
//   userdir           the logged-in user's folder
//   sendfile ID PATH  chooses "发送文件" in the chat with ID and picks PATH in the file dialog
//   sendoffline ID PATH  the same through "发送离线文件"
//   rows ID           the chat window's file rows: base64 of each file name
//   progress ID NAME  the row's progress bar value
//   accept ID NAME    clicks the row's accept button; refuse, cancel (confirmed) and sendrow alike
//   recvfolder        the folder received files land in
//   searchadd ID NICK the people search for NICK in the search window, then the add button of ID's card
//   wizard next|finish|page|group NAME  acts on the shown add wizard; page answers its page (0-2)
//   request ID        opens ID's pending friend request once it came (its dialog shows)
//   agree             agrees in the friend-request dialog and confirms
//   friend ID         "ok 1 GROUPID" while ID has a row among the friends, else "ok 0"
//   delete ID         deletes the friend by its menu command, the delete dialog's box checked
//   room ID           opens the room's chat window, as the room page's double click does
//   roomtype ID TEXT  types TEXT into the room window's input; roomsend ID clicks its send button
//   roomface ID N     picks face N in the room window's face picker; answers its file name
//   roompicture ID PATH  the room window's picture button, PATH picked in the file dialog
//   roomchat ID       the room window's shown text and HTML (base64 each)
//   roominput ID      the room window's input as HTML (base64)
//   roommembers ID    the number of rows of the room window's member table
//   profile own       clicks the own head picture; profile friend ID the friend menu's "显示好友资料"
//   profile view KEY  "ok PAGE EDIT" and base64 of the view page's nick, name, sex, birthday, address
//                     and signature; "err waiting" while the window waits for its answer
//   profile close KEY closes the window for good
//   profile edit KEY NICK  the edit page: NICK, 陕西省/西安市/雁塔区, the lunar birthday 1990-08-15
//                     from the picker, then "确  定"
//   card ROOM ID      opens the room's chat window and asks for ID's card as "获取群名片" does
//   card view KEY     "ok OK" (1 when the card can be saved) and base64 of name, phone, e-mail, remark
//   card save KEY NAME REMARK  types the card name and remark and saves
//   quit
//
// Answers start with "ok" or "err". Usage:
//   zqchatdriver --account ID --password PW
// Like the program it reads its servers from loginMsg.ini and takes its
// faces from "face" in its own folder, so two copies in two folders are two
// installations.
#include "core/clientstartup.h"
#include "core/clog.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/loginuserconfig.h"
#include "chat/chatdialog.h"
#include "chat/delfrienddialog.h"
#include "chat/filetransfer.h"
#include "login/clientsession.h"
#include "login/logindialog.h"
#include "mainwindow/addfriendnotificationdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"
#include "chat/mycalendar.h"
#include "profile/userinformationdialog.h"
#include "profile/userinformationdialogui.h"
#include "rooms/roomchatdialog.h"
#include "platform/desktop/singleloginlock.h"
#include "search/addfriendandroomdialog.h"
#include "search/searchcontentdialog.h"
#include "search/searchdialog.h"
#include "search/searchdialogui.h"
#include "sessions/cnearestdlg.h"

#include "WidgetKit/chatfolders.h"
#include "WidgetKit/facewidget.h"
#include "WidgetKit/mypushbutton.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"

#include "BaseClass/utility.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void Answer(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray B64(const QString &text)
{
    return text.toUtf8().toBase64();
}

// Keys with text, one character at a time: QTest::keyClicks would cut
// non-Latin characters to Latin-1.
void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class Driver : public QObject
{
public:
    Driver(const QString &account, const QString &password, SingleLoginLock &lock)
        : m_account(account), m_password(password), m_lock(lock)
    {
    }

    void Start()
    {
        m_main = std::make_unique<MainWindow>();
        m_login = std::make_unique<LoginDialog>();
        m_login->SetSingleLoginLock(&m_lock);
        m_login->show();
        auto *name = m_login->findChild<QComboBox *>(QStringLiteral("comboBoxUserName"));
        auto *password = m_login->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"));
        auto *button = m_login->findChild<QPushButton *>(QStringLiteral("pushButtonLogin"));
        if (!name || !name->lineEdit() || !password || !button) {
            Answer("err login window without its fields");
            QCoreApplication::exit(2);
            return;
        }
        // A user clicks into each field (the password field's hint goes on
        // focus), then types.
        QApplication::setActiveWindow(m_login.get());
        QTest::mouseClick(name->lineEdit(), Qt::LeftButton);
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), m_account);
        QTest::mouseClick(password, Qt::LeftButton);
        password->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(password, m_password);
        QTest::mouseClick(button, Qt::LeftButton);
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (m_login->result() != QDialog::Accepted)
                return;
            poll->stop();
            m_login->hide();
            m_login.reset();
            m_main->InitLoginUserUI();
            m_main->show();
            ListenToCommands();
            Answer("ready");
        });
        poll->start(50);
    }

    void Stop()
    {
        m_login.reset();
        m_main.reset();
    }

private:
    void ListenToCommands()
    {
        auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            char chunk[4096];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0) {
                notifier->setEnabled(false);
                QCoreApplication::quit();
                return;
            }
            m_input.append(chunk, int(n));
            int end;
            while ((end = m_input.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(m_input.left(end));
                m_input.remove(0, end + 1);
                Answer(Run(line));
            }
        });
    }

    ChatDialog *Chat(const QString &id) const
    {
        ChatDialog *chat = m_main->GetChatDlg(id);
        return chat && chat->isVisible() ? chat : nullptr;
    }

    QByteArray Run(const QString &line)
    {
        const int space = line.indexOf(QLatin1Char(' '));
        const QString command = line.left(space < 0 ? line.size() : space);
        const QString argument = space < 0 ? QString() : line.mid(space + 1);
        if (command == QLatin1String("open"))
            return Open(argument);
        if (command == QLatin1String("type") || command == QLatin1String("send") ||
            command == QLatin1String("face")) {
            ChatDialog *chat = m_lastChat;
            if (!chat || !chat->isVisible())
                return "err no chat window";
            auto *input = chat->findChild<QTextEdit *>(QStringLiteral("teSelfContent"));
            if (command == QLatin1String("type")) {
                input->setFocus();
                TypeText(input, argument);
                return "ok";
            }
            if (command == QLatin1String("send")) {
                QTest::mouseClick(chat->findChild<QPushButton *>(QStringLiteral("btnSendMessage")),
                                  Qt::LeftButton);
                return "ok";
            }
            return Face(chat, argument.toInt());
        }
        if (command == QLatin1String("chat")) {
            ChatDialog *chat = Chat(argument);
            if (!chat)
                return "err no chat window";
            return "ok " + B64(chat->ViewText()) + ' ' + B64(chat->ViewHtml()) + ' ' + B64(chat->TitleText());
        }
        if (command == QLatin1String("peerstatus")) {
            ChatDialog *chat = Chat(argument);
            if (!chat)
                return "err no chat window";
            return "ok " + QByteArray::number(chat->Peer().GetStatus());
        }
        if (command == QLatin1String("flashing"))
            return m_main->FlashAnimation().IsFriendPending(argument) ? "ok 1" : "ok 0";
        if (command == QLatin1String("sessions"))
            return Sessions();
        if (command == QLatin1String("facefolder"))
            return "ok " + B64(ChatFolders::DefaultFaceFolder());
        if (command == QLatin1String("userdir"))
            return "ok " + B64(g_LoginUserConfig->GetUserDir());
        if (command == QLatin1String("sendfile") || command == QLatin1String("sendoffline"))
            return SendFile(argument, command == QLatin1String("sendoffline"));
        if (command == QLatin1String("rows"))
            return Rows(argument);
        if (command == QLatin1String("progress"))
            return Progress(argument);
        if (command == QLatin1String("accept") || command == QLatin1String("refuse") ||
            command == QLatin1String("cancel") || command == QLatin1String("sendrow"))
            return RowButton(command, argument);
        if (command == QLatin1String("recvfolder"))
            return "ok " + B64(g_LoginUserConfig->GetSaveFilePath());
        if (command == QLatin1String("searchadd"))
            return SearchAdd(argument.section(QLatin1Char(' '), 0, 0), argument.section(QLatin1Char(' '), 1));
        if (command == QLatin1String("wizard"))
            return Wizard(argument);
        if (command == QLatin1String("request")) {
            if (!m_main->FriendRequests().contains(argument))
                return "err no request of " + argument.toUtf8();
            // The dialog runs its own loop: it opens after this answer.
            QTimer::singleShot(0, m_main.get(),
                               [main = m_main.get(), argument] { main->addOtherAsFriend(argument, 1); });
            return "ok";
        }
        if (command == QLatin1String("agree")) {
            auto *dialog = Shown<AddFriendNotificationDialog>();
            if (!dialog)
                return "err no friend-request dialog";
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("radioButtonConfirm")),
                              Qt::LeftButton);
            auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"));
            if (!confirm)
                return "err no confirm button";
            QTimer::singleShot(0, confirm, [confirm] { confirm->click(); });
            return "ok";
        }
        if (command == QLatin1String("friend")) {
            QTreeWidgetItem *row = m_main->FriendTree()->GetFriendRow(argument);
            if (!row || !row->parent())
                return "ok 0";
            const Friend *buddy = m_main->GetFriendById(argument);
            return "ok 1 " + QByteArray::number(buddy ? buddy->getGroupId() : -1);
        }
        if (command == QLatin1String("delete")) {
            QTreeWidgetOwn *tree = m_main->FriendTree();
            QTreeWidgetItem *row = tree->GetFriendRow(argument);
            if (!row)
                return "err no row for " + argument.toUtf8();
            tree->SetCurrentMenuItem(row);
            auto *watch = new QTimer(this);
            connect(watch, &QTimer::timeout, this, [this, watch] {
                if (auto *dialog = Shown<DelFriendDialog>()) {
                    watch->stop();
                    watch->deleteLater();
                    dialog->SetChecked(true);
                    dialog->accept();
                }
            });
            watch->start(20);
            QTimer::singleShot(0, tree, [tree] { tree->RightMenuDelFriend(); });
            return "ok";
        }
        if (command.startsWith(QLatin1String("room")))
            return RoomCommand(command, argument);
        if (command == QLatin1String("profile"))
            return Profile(argument);
        if (command == QLatin1String("card"))
            return Card(argument);
        if (command == QLatin1String("quit")) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return "ok";
        }
        return "err unknown command";
    }

    template <typename T> static T *Shown()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *widget = qobject_cast<T *>(top); widget && widget->isVisible())
                return widget;
        return nullptr;
    }

    QByteArray SearchAdd(const QString &id, const QString &nick)
    {
        QMetaObject::invokeMethod(m_main.get(), "on_btnallCheck_clicked");
        auto *search = Shown<SearchDialog>();
        if (!search)
            return "err no search window";
        // A user reads the recommended people before searching.
        (void)QTest::qWaitFor([search] { return !search->RecommendFriends().isEmpty(); }, 10000);
        // A key press takes the box's hint away, as a user's typing does.
        QTest::keyClick(search->Form()->lineEditKeyword, Qt::Key_Shift);
        search->Form()->lineEditKeyword->clear();
        search->Form()->lineEditKeyword->insert(nick);
        search->OnBtnSearchFriend();
        QPushButton *add = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (int slot = 0; slot < 2 && !add; ++slot)
                    for (SearchContentDialog *card : search->FriendCards(slot))
                        if (QString::fromUtf8(card->Person().szZqId) == id)
                            add = card->findChild<QPushButton *>(QStringLiteral("btnAddFriend"));
                return add != nullptr;
            },
            10000);
        if (!add)
            return "err no card of " + id.toUtf8();
        // The wizard runs its own loop: it opens after this answer.
        QTimer::singleShot(0, add, [add] { add->click(); });
        return "ok";
    }

    QByteArray Wizard(const QString &argument)
    {
        auto *wizard = Shown<AddFriendAndRoomDialog>();
        if (!wizard)
            return "err no add wizard";
        const auto click = [wizard](const char *name) -> QByteArray {
            auto *button = wizard->findChild<QPushButton *>(QLatin1String(name));
            if (!button || !button->isVisible())
                return "err no button " + QByteArray(name);
            QTimer::singleShot(0, button, [button] { button->click(); });
            return "ok";
        };
        if (argument == QLatin1String("next"))
            return click("pushButtonNext");
        if (argument == QLatin1String("finish"))
            return click("pushButtonFinish");
        if (argument == QLatin1String("page"))
            return "ok " +
                   QByteArray::number(
                       wizard->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex());
        if (argument.startsWith(QLatin1String("group "))) {
            auto *box = wizard->findChild<QComboBox *>(QStringLiteral("comboBoxGroup"));
            const int index = box ? box->findText(QLatin1Char(' ') + argument.mid(6)) : -1;
            if (index < 0)
                return "err no such group";
            box->setCurrentIndex(index);
            return "ok";
        }
        return "err unknown wizard command";
    }

    QByteArray Open(const QString &id)
    {
        m_main->TabPages()->ShowPage(TabPageWidget::PageFriends);
        QTreeWidgetOwn *tree = m_main->FriendTree();
        QTreeWidgetItem *row = tree->GetFriendRow(id);
        if (!row)
            return "err no row for " + id.toUtf8();
        if (row->parent() && !row->parent()->isExpanded())
            row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        const QRect rect = tree->visualItemRect(row);
        if (!rect.isValid())
            return "err row not shown";
        // A double click is a press and release, then the second press as a double click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        m_lastChat = m_main->GetChatDlg(id);
        return m_lastChat ? "ok" : "err no chat window opened";
    }

    // Either chat window: both name their face button "btnFace".
    QByteArray Face(QWidget *chat, int index)
    {
        QTest::mouseClick(chat->findChild<QPushButton *>(QStringLiteral("btnFace")), Qt::LeftButton);
        FaceWidget *picker = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *face = qobject_cast<FaceWidget *>(top); face && face->isVisible())
                picker = face;
        if (!picker || index < 0 || index >= picker->FaceCount())
            return "err no face picker or no such face";
        const QString name = picker->FaceName(index);
        QTableWidget *table = picker->Table();
        const QRect cell = table->visualRect(
            table->model()->index(index / FaceWidget::kColumns, index % FaceWidget::kColumns));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return "ok " + B64(name);
    }

    QByteArray RoomCommand(const QString &command, const QString &argument)
    {
        const QString id = argument.section(QLatin1Char(' '), 0, 0);
        const QString rest = argument.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("room")) {
            m_main->showCurRoomChats(id, true);
            return m_main->GetRoomChatDlg(id) ? "ok" : "err no room window opened";
        }
        RoomChatDialog *room = m_main->GetRoomChatDlg(id);
        if (!room || !room->isVisible())
            return "err no room window";
        if (command == QLatin1String("roomtype")) {
            room->Input()->setFocus();
            TypeText(room->Input(), rest);
            return "ok";
        }
        if (command == QLatin1String("roomsend")) {
            QTest::mouseClick(room->findChild<QPushButton *>(QStringLiteral("btnSendMessage")),
                              Qt::LeftButton);
            return "ok";
        }
        if (command == QLatin1String("roomface"))
            return Face(room, rest.toInt());
        if (command == QLatin1String("roompicture")) {
            AnswerNextDialog<QFileDialog>(rest);
            // The file dialog runs its own loop: the picture lands after this answer.
            QTimer::singleShot(0, room, [room] {
                QTest::mouseClick(room->findChild<QPushButton *>(QStringLiteral("btnIamge")), Qt::LeftButton);
            });
            return "ok";
        }
        if (command == QLatin1String("roomchat"))
            return "ok " + B64(room->ChatView()->toPlainText()) + ' ' + B64(room->ChatView()->toHtml());
        if (command == QLatin1String("roominput"))
            return "ok " + B64(room->Input()->toHtml());
        if (command == QLatin1String("roommembers"))
            return "ok " + QByteArray::number(room->MemberTable()->model()->rowCount());
        return "err unknown room command";
    }

    // Accepts the next dialog of type T that shows, as the user would: the
    // file dialog with @p path chosen, a question with its OK.
    template <typename T> void AnswerNextDialog(const QString &path)
    {
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [watch, path] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<T *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                watch->stop();
                watch->deleteLater();
                // The whole path typed into the name box, as a user may type
                // it: selectFile() leaves the choice empty while that box has
                // the focus and the folder is not listed yet (or is hidden).
                if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                    if (auto *name = files->template findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    else
                        files->selectFile(path);
                }
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
        });
        watch->start(20);
    }

    QByteArray SendFile(const QString &argument, bool offline)
    {
        const int space = argument.indexOf(QLatin1Char(' '));
        ChatDialog *chat = Chat(argument.left(space));
        if (!chat || space < 0)
            return "err no chat window";
        AnswerNextDialog<QFileDialog>(argument.mid(space + 1));
        QMetaObject::invokeMethod(chat, offline ? "actSendOffFile" : "actSendFile");
        return "ok";
    }

    QByteArray Rows(const QString &id)
    {
        ChatDialog *chat = Chat(id);
        if (!chat)
            return "err no chat window";
        QByteArray out = "ok";
        for (FileTransferControl *row : chat->findChildren<FileTransferControl *>())
            if (row->isVisible())
                out += ' ' + B64(row->getFileName());
        return out;
    }

    QByteArray Progress(const QString &argument)
    {
        const int space = argument.indexOf(QLatin1Char(' '));
        ChatDialog *chat = Chat(argument.left(space));
        FileTransferControl *row =
            chat && space > 0 ? chat->Transfers()->FindRow(argument.mid(space + 1)) : nullptr;
        if (!row)
            return "err no such row";
        return "ok " + QByteArray::number(row->ProgressBar()->value());
    }

    QByteArray RowButton(const QString &command, const QString &argument)
    {
        const int space = argument.indexOf(QLatin1Char(' '));
        ChatDialog *chat = Chat(argument.left(space));
        if (!chat || space < 0)
            return "err no chat window";
        FileTransferControl *row = chat->Transfers()->FindRow(argument.mid(space + 1));
        if (!row)
            return "err no such row";
        QPushButton *button = command == QLatin1String("accept")   ? row->AgreeButton()
                              : command == QLatin1String("refuse") ? row->RefuseButton()
                              : command == QLatin1String("cancel") ? row->CancelButton()
                                                                   : row->SendButton();
        if (!button || !button->isVisible())
            return "err the button is not shown";
        if (command == QLatin1String("cancel"))
            AnswerNextDialog<NoticeDialog>(QString());
        QTest::mouseClick(button, Qt::LeftButton);
        return "ok";
    }

    QByteArray Sessions()
    {
        m_main->TabPages()->ShowPage(TabPageWidget::PageSessions);
        auto *page = m_main->findChild<CNearestDlg *>(QStringLiteral("NearestDlg"));
        if (!page || page->count() == 0)
            return "ok";
        const QStringList texts = page->RowTexts(0);
        QByteArray out = "ok " + B64(page->item(0)->data(CNearestDlg::RoleId).toString());
        for (const QString &text : texts)
            out += ' ' + B64(text);
        return out;
    }

    static UserInformationDialog *ProfileWindow(const QString &key)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<UserInformationDialog *>(top);
                window && window->isVisible() && window->Key() == key)
                return window;
        return nullptr;
    }

    QByteArray Profile(const QString &argument)
    {
        const QStringList words = argument.split(QLatin1Char(' '));
        const QString verb = words.value(0);
        if (verb == QLatin1String("own")) {
            auto *head = m_main->findChild<QPushButton *>(QStringLiteral("btUserIcon"));
            if (!head)
                return "err no head picture button";
            QTest::mouseClick(head, Qt::LeftButton);
            return "ok";
        }
        if (verb == QLatin1String("friend")) {
            QTreeWidgetOwn *tree = m_main->FriendTree();
            QTreeWidgetItem *row = tree->GetFriendRow(words.value(1));
            if (!row)
                return "err no row for " + words.value(1).toUtf8();
            tree->SetCurrentMenuItem(row);
            tree->showFriendInfo();
            return "ok";
        }
        UserInformationDialog *window = ProfileWindow(words.value(1));
        if (!window)
            return "err no profile window";
        Ui_UserInformationDialog *ui = window->Form();
        if (window->WaitingAnimation()->isVisible())
            return "err waiting";
        if (verb == QLatin1String("view"))
            return "ok " + QByteArray::number(ui->stackedWidget->currentIndex()) + ' ' +
                   (ui->btnEdit->isVisible() ? "1 " : "0 ") + B64(ui->lanTextNick->text()) + ' ' +
                   B64(ui->labTextName->text()) + ' ' + B64(ui->labTextSex->text()) + ' ' +
                   B64(ui->labTextBrid->text()) + ' ' + B64(ui->labTextAddr->text()) + ' ' +
                   B64(ui->labTextSig->toPlainText());
        if (verb == QLatin1String("close")) {
            QTest::mouseClick(ui->pushButtonClose_2, Qt::LeftButton);
            return "ok";
        }
        if (verb == QLatin1String("edit")) {
            if (!ui->btnEdit->isVisible())
                return "err not editable";
            QTest::mouseClick(ui->btnEdit, Qt::LeftButton);
            ui->lineEditAlias->setFocus();
            ui->lineEditAlias->selectAll();
            QTest::keyClick(ui->lineEditAlias, Qt::Key_Delete);
            TypeText(ui->lineEditAlias, words.value(2));
            const auto pick = [](QComboBox *box, const QString &text) {
                const int index = box->findText(text);
                if (index >= 0)
                    box->setCurrentIndex(index);
                return index >= 0;
            };
            if (!pick(ui->comboBoxProvince, QStringLiteral("陕西省")) ||
                !pick(ui->comboBoxCity, QStringLiteral("西安市")) ||
                !pick(ui->comboBoxCounty, QStringLiteral("雁塔区")))
                return "err no such area";
            QTest::mouseClick(ui->lineEditBrid, Qt::LeftButton);
            MyCalendar *picker = window->BirthdayPicker();
            picker->SetCalendarType(1);
            picker->SetDate(1990, 8, 15);
            QTest::mouseClick(ui->lineEditBrid, Qt::LeftButton);
            QTest::mouseClick(ui->pushButtonSave, Qt::LeftButton);
            return "ok";
        }
        return "err unknown profile command";
    }

    QByteArray Card(const QString &argument)
    {
        const QStringList words = argument.split(QLatin1Char(' '));
        const QString verb = words.value(0);
        if (verb == QLatin1String("view") || verb == QLatin1String("save")) {
            UserInformationDialog *window = ProfileWindow(words.value(1));
            if (!window)
                return "err no card window";
            if (window->WaitingAnimation()->isVisible())
                return "err waiting";
            Ui_UserInformationDialog *ui = window->Form();
            if (verb == QLatin1String("view"))
                return "ok " + QByteArray(ui->btnOk->isVisible() ? "1 " : "0 ") +
                       B64(ui->leRoomName->text()) + ' ' + B64(ui->leRoomPhone->text()) + ' ' +
                       B64(ui->leRoomEmial->text()) + ' ' + B64(ui->plainTextEdit->toPlainText());
            if (!ui->btnOk->isVisible())
                return "err not editable";
            ui->leRoomName->setFocus();
            ui->leRoomName->selectAll();
            QTest::keyClick(ui->leRoomName, Qt::Key_Delete);
            TypeText(ui->leRoomName, words.value(2));
            ui->plainTextEdit->setPlainText(words.value(3));
            QTest::mouseClick(ui->btnOk, Qt::LeftButton);
            return "ok";
        }
        // The room's chat window, its member's row selected, then the card as the menu asks for it.
        const QString room = verb;
        const QString member = words.value(1);
        m_main->showCurRoomChats(room, true);
        RoomChatDialog *chat = m_main->GetRoomChatDlg(room);
        if (!chat)
            return "err no room window";
        QTableView *table = chat->MemberTable();
        int found = -1;
        (void)QTest::qWaitFor(
            [&] {
                for (int row = 0; table->model() && row < table->model()->rowCount() && found < 0; ++row)
                    for (int column = 0; column < table->model()->columnCount() && found < 0; ++column)
                        if (table->model()->index(row, column).data(Qt::UserRole).toString() == member)
                            found = row;
                return found >= 0;
            },
            10000);
        if (found < 0)
            return "err no member row";
        table->setCurrentIndex(table->model()->index(found, 0));
        chat->searchMsg();
        return "ok";
    }

    QString m_account, m_password;
    SingleLoginLock &m_lock;
    std::unique_ptr<LoginDialog> m_login;
    std::unique_ptr<MainWindow> m_main;
    QPointer<ChatDialog> m_lastChat;
    QByteArray m_input;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption accountOption("account", "Account to log in as.", "id");
    QCommandLineOption passwordOption("password", "Its password.", "text");
    parser.addOptions({accountOption, passwordOption});
    parser.process(app);
    if (parser.value(accountOption).isEmpty()) {
        std::fprintf(stderr, "zqchatdriver: --account is needed\n");
        return 1;
    }

    auto log = std::make_unique<ZqClient::CLog>(Utility::GetAppDirPath() + QStringLiteral("/Log"));
    ZqClient::SetLog(log.get());
    auto config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = config.get();
    auto chatDb = std::make_unique<DBSqliteLogin>();
    SetDBSqliteLogin(chatDb.get());
    auto lotteryDb = std::make_unique<DBSqliteLottery>();
    SetDBSqliteLottery(lotteryDb.get());
    QTranslator translator;
    ClientStartup::PrepareProcess(translator);
    Utility::InitClientFolders();
    SingleLoginLock loginLock;
    int result = 0;
    {
        ClientSession session;
        Driver driver(parser.value(accountOption), parser.value(passwordOption), loginLock);
        QTimer::singleShot(0, &driver, [&driver] { driver.Start(); });
        result = app.exec();
        driver.Stop();
    }
    SetDBSqliteLottery(nullptr);
    SetDBSqliteLogin(nullptr);
    lotteryDb->StopAndWait();
    chatDb->StopAndWait();
    lotteryDb.reset();
    chatDb.reset();
    g_LoginUserConfig = nullptr;
    config.reset();
    ZqClient::SetLog(nullptr);
    log.reset();
    return result;
}
