// ZqBrimle's whole program (the same Run as the shipped one) with a user
// inside who takes orders on standard input, one per line, and says what he
// saw on standard output, one line each:
//   leave   presses btnSysMenu, picks "退出该群" in the menu and answers OK
//   cancel  the same, answering Cancel
//   report  "report: shown" or "report: hidden" for the room window
//   say TEXT|PICTURE   in the room chat: pastes TEXT into the input, opens the face picker
//           with its button and picks the fourth face, adds the picture file PICTURE and
//           presses Return; then "said"
//   member ID          "member: " and the name the room window shows for member ID
//   public #rrggbb     "public: " and the public box's text (lines joined by " / "),
//           "pictures: " and the sources of its pictures (tab between), then "colour: N", the pixels of
//           that colour the public box shows
//   face NAME          clicks the magic face NAME ("大笑.gif") in the face table; then "face clicked"
//   notice TEXT        opens the public-notice editor from the bottom bar, writes TEXT and sends it;
//           then "notice sent"
//   tip TEXT           opens the broadcast-tip dialog from the bottom bar, waits for the day's count
//           to enable sending, writes TEXT and sends it; then "tip sent"
//   room               "strip: " and the public notice the strip shows, then "tip: " and the text of
//           the tip pop-up when it shows, or "tip: hidden"
//   choose TEXT        presses the video panel's set button, picks the lottery TEXT ("江西时时彩") in
//           the choice dialog and presses OK; then "choose done"
//   flash              "flash: " and the start command of the video panel's player when it plays, or
//           "flash: none"
//   manage             presses the plan centre's set button; then "manage: " and the plan ids of the
//           application manager's chosen row, comma between
//   drop ID            presses the delete button of chosen application ID in the manager and answers
//           the prompt OK ("prompt: ..." and "answered: ok")
//   row                "row: " and the plan ids of the open manager's chosen row
//   add ID             presses the add button of application ID in the manager's sections; then
//           "added: " and the chosen row's plan ids
//   done               presses the manager's close button; then "done"
//   vip                "vip: " and the plan ids of the plan centre's VIP list, comma between
// A child-process test drives the room as a user would, through the real
// menu and prompt, where the shipped program cannot be driven without a
// display.
#include "ui/brimleapp.h"
#include "ui/cflashwinvideosetdlg.h"
#include "ui/cflashwinvideowidget.h"
#include "ui/cmagicfacewidget.h"
#include "ui/cmainbottomwidget.h"
#include "ui/cpromptdlg.h"
#include "ui/crecommendplainwidget.h"
#include "ui/croomchatwidget.h"
#include "ui/cselectedappwidget.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"
#include "ui/cmyfalshwidget.h"
#include "ui/croompubtalkdlg.h"
#include "ui/cshowpubtalk.h"
#include "ui/cshowtipsairdlg.h"
#include "ui/ctipsairingdlg.h"
#include "ui/mainwindow.h"
#include "ui/showfacewidget.h"

#include "facewidget.h"
#include "textgif.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kLeaveEntry = QStringLiteral("退出该群");

void Say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

ZqBrimle::MainWindow *RoomWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = top->findChild<ZqBrimle::MainWindow *>())
            return window;
    return nullptr;
}

class User : public QObject
{
public:
    explicit User(QObject *parent) : QObject(parent), m_orders(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_orders, &QSocketNotifier::activated, this, &User::ReadOrders);
        // The menu and the prompt run their own event loops; this timer looks for them from inside.
        m_look.setInterval(20);
        connect(&m_look, &QTimer::timeout, this, &User::Look);
    }

private:
    enum class Step
    {
        None,
        Menu,
        Prompt,
        Notice,
        Tip,
        Choice
    };

    void ReadOrders()
    {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_orders.setEnabled(false); // the test closed its end
            return;
        }
        m_pending.append(buffer, int(got));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray order = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            Obey(order);
        }
    }

    void Obey(const QByteArray &order)
    {
        ZqBrimle::MainWindow *window = RoomWindow();
        if (order == "report") {
            Say(window && window->isVisible() ? QStringLiteral("report: shown")
                                              : QStringLiteral("report: hidden"));
            return;
        }
        if (order.startsWith("member ")) {
            Say(QStringLiteral("member: ") +
                (window ? window->GetRoomUserInfo(QString::fromUtf8(order.mid(7))).DisplayName()
                        : QString()));
            return;
        }
        if (order.startsWith("say ") || order.startsWith("public ")) {
            Chat(window ? window->findChild<CRoomChatWidget *>() : nullptr, QString::fromUtf8(order));
            return;
        }
        if (order.startsWith("face ")) {
            ClickFace(window, QString::fromUtf8(order.mid(5)));
            return;
        }
        if (order.startsWith("notice ") || order.startsWith("tip ")) {
            OpenFromBottomBar(window, order.startsWith("notice "), QString::fromUtf8(order).section(' ', 1));
            return;
        }
        if (order == "flash") {
            CMyFalshWidget *host = window ? window->FlashVideo()->FlashHost() : nullptr;
            const bool playing = host && !host->isHidden() && host->Control();
            Say(QStringLiteral("flash: ") + (playing ? host->Command() : QStringLiteral("none")));
            return;
        }
        if (order.startsWith("choose ")) {
            auto *set = window
                            ? window->FlashVideo()->findChild<QPushButton *>(QStringLiteral("pBtnSetFlash"))
                            : nullptr;
            if (!set || set->isHidden()) {
                Say(QStringLiteral("no set button"));
                return;
            }
            m_text = QString::fromUtf8(order.mid(7));
            m_step = Step::Choice;
            m_look.start();
            QTimer::singleShot(0, set, [set] { QTest::mouseClick(set, Qt::LeftButton); });
            return;
        }
        if (order == "manage" || order.startsWith("drop ") || order.startsWith("add ") || order == "done" ||
            order == "vip" || order == "row") {
            Manage(window ? window->RecommendPlain() : nullptr, order);
            return;
        }
        if (order == "room") {
            Say(QStringLiteral("strip: ") + (window ? window->PubTalk().GetPubTalkText() : QString()));
            CShowTipsAirDlg *tip = window ? window->TipsAirDlg() : nullptr;
            Say(QStringLiteral("tip: ") +
                (tip && tip->isVisible() ? tip->TipsText() : QStringLiteral("hidden")));
            return;
        }
        if (order != "leave" && order != "cancel") {
            Say(QStringLiteral("unknown order: ") + QString::fromUtf8(order));
            return;
        }
        auto *button = window ? window->findChild<QPushButton *>(QStringLiteral("btnSysMenu")) : nullptr;
        if (!button) {
            Say(QStringLiteral("no system menu button"));
            return;
        }
        m_confirm = order == "leave";
        m_step = Step::Menu;
        m_look.start();
        // The click runs the menu's loop: it must not block the order reader's own call.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    static QString RowIds(const CTopManagerPlainDlg *manager)
    {
        QStringList ids;
        for (const CSelectedAppWidget *tile : manager->RowTiles())
            if (tile->GetAppInfo().planid() != 0)
                ids << QString::number(tile->GetAppInfo().planid());
        return ids.join(QLatin1Char(','));
    }

    // The application manager, as the host uses it: the panel's set button opens it, its tiles' buttons
    // move applications, its close button sends the choice.
    void Manage(CRecommendPlainWidget *panel, const QByteArray &order)
    {
        if (!panel) {
            Say(QStringLiteral("no plan centre"));
            return;
        }
        if (order == "vip") {
            QStringList ids;
            for (const BMQ_RecommendPlanInfo_PRO &plan : panel->GetVipRecommendList())
                ids << QString::number(plan.planid());
            Say(QStringLiteral("vip: ") + ids.join(QLatin1Char(',')));
            return;
        }
        if (order == "manage") {
            QPushButton *set = panel->SetButton();
            if (!set || set->isHidden()) {
                Say(QStringLiteral("no set button"));
                return;
            }
            QTest::mouseClick(set, Qt::LeftButton);
            CTopManagerPlainDlg *manager = panel->ManagerDlg();
            Say(manager && manager->isVisible() ? QStringLiteral("manage: ") + RowIds(manager)
                                                : QStringLiteral("no manager"));
            return;
        }
        CTopManagerPlainDlg *manager = panel->ManagerDlg();
        if (!manager || !manager->isVisible()) {
            Say(QStringLiteral("no manager"));
            return;
        }
        if (order == "row") {
            Say(QStringLiteral("row: ") + RowIds(manager));
            return;
        }
        if (order == "done") {
            QTest::mouseClick(manager->CloseButton(), Qt::LeftButton);
            Say(QStringLiteral("done"));
            return;
        }
        const quint32 id = order.mid(order.indexOf(' ') + 1).toUInt();
        if (order.startsWith("drop ")) {
            for (CSelectedAppWidget *tile : manager->RowTiles())
                if (tile->GetAppInfo().planid() == id && tile->DeleteButton()) {
                    QPushButton *button = tile->DeleteButton();
                    m_confirm = true;
                    m_step = Step::Prompt;
                    m_look.start();
                    // The delete runs the prompt's loop: it goes from a call of its own.
                    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
                    return;
                }
            Say(QStringLiteral("no chosen application ") + QString::number(id));
            return;
        }
        for (int type = 0; type < 3; ++type)
            for (CVipRecommendAppWidget *tile : manager->SectionTiles(type)) {
                BMQ_RecommendPlanInfo_PRO plan;
                tile->GetPlanInfo(plan);
                if (plan.planid() == id && tile->AddButton() && tile->AddButton()->isEnabled()) {
                    QTest::mouseClick(tile->AddButton(), Qt::LeftButton);
                    Say(QStringLiteral("added: ") + RowIds(manager));
                    return;
                }
            }
        Say(QStringLiteral("no application to add ") + QString::number(id));
    }

    void ClickFace(ZqBrimle::MainWindow *window, const QString &name)
    {
        CMagicFaceWidget *faces = window ? window->MagicFace() : nullptr;
        if (faces)
            for (ShowFaceWidget *cell : faces->findChildren<ShowFaceWidget *>())
                if (cell->Name() == name) {
                    QTest::mouseClick(cell, Qt::LeftButton);
                    Say(QStringLiteral("face clicked"));
                    return;
                }
        Say(QStringLiteral("no face ") + name);
    }

    // The editor and the tip dialog run their own loops: the click goes from a call of its own and the
    // look timer fills the dialog once it is the active modal window.
    void OpenFromBottomBar(ZqBrimle::MainWindow *window, bool notice, const QString &text)
    {
        CMainBottomWidget *bar = window ? window->BottomBar() : nullptr;
        QPushButton *button = bar ? (notice ? bar->RoomPubTalkButton() : bar->TipsAirButton()) : nullptr;
        if (!button || button->isHidden()) {
            Say(QStringLiteral("no bottom-bar button"));
            return;
        }
        m_text = text;
        m_step = notice ? Step::Notice : Step::Tip;
        m_look.start();
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    void Chat(CRoomChatWidget *chat, const QString &order)
    {
        if (!chat) {
            Say(QStringLiteral("no room chat"));
            return;
        }
        const QString argument = order.section(QLatin1Char(' '), 1);
        if (order.startsWith(QLatin1String("public "))) {
            TextGif *box = chat->PublicBox();
            Say(QStringLiteral("public: ") +
                box->toPlainText().replace(QLatin1Char('\n'), QLatin1String(" / ")));
            QStringList pictures;
            for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        pictures << it.fragment().charFormat().toImageFormat().name();
            Say(QStringLiteral("pictures: ") + pictures.join(QLatin1Char('\t')));
            const QImage shown = box->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb wanted = QColor(argument).rgb();
            int count = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    count += shown.pixel(x, y) == wanted ? 1 : 0;
            Say(QStringLiteral("colour: %1").arg(count));
            return;
        }
        TextGif *input = chat->InputBox();
        input->setFocus();
        input->insertPlainText(argument.section(QLatin1Char('|'), 0, 0));
        auto *faceButton = chat->findChild<QPushButton *>(QStringLiteral("pushButtonFace"));
        if (faceButton)
            QTest::mouseClick(faceButton, Qt::LeftButton);
        FaceWidget *picker = chat->FacePopup();
        if (!faceButton || !picker || !picker->isVisible()) {
            Say(QStringLiteral("no face picker"));
            return;
        }
        picker->faceShow(0, 3);
        if (!chat->InsertPictureFile(argument.section(QLatin1Char('|'), 1))) {
            Say(QStringLiteral("picture not taken"));
            return;
        }
        QTest::keyClick(input, Qt::Key_Return);
        Say(input->toPlainText().isEmpty() ? QStringLiteral("said") : QStringLiteral("not said"));
    }

    /** Ends the look: @p button is pressed from a call of its own (its slot may run a loop). */
    void PressAndSay(QPushButton *button, const QString &said)
    {
        m_step = Step::None;
        m_look.stop();
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        Say(said);
    }

    void Look()
    {
        if (m_step == Step::Notice) {
            auto *editor = qobject_cast<CRoomPubTalkDlg *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            editor->Editor()->setPlainText(m_text);
            PressAndSay(editor->SendButton(), QStringLiteral("notice sent"));
            return;
        }
        if (m_step == Step::Tip) {
            auto *dialog = qobject_cast<CTipsAiringDlg *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->SendButton()->isEnabled()) // the day's count not yet come
                return;
            dialog->Box()->setPlainText(m_text);
            PressAndSay(dialog->SendButton(), QStringLiteral("tip sent"));
            return;
        }
        if (m_step == Step::Choice) {
            auto *dialog = qobject_cast<CFlashWinVideoSetDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QRadioButton *lottery = nullptr;
            for (QRadioButton *button : dialog->findChildren<QRadioButton *>())
                if (button->text() == m_text)
                    lottery = button;
            auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk"));
            if (!lottery || !ok) {
                m_step = Step::None;
                m_look.stop();
                Say(QStringLiteral("no lottery ") + m_text);
                dialog->reject();
                return;
            }
            QTest::mouseClick(lottery, Qt::LeftButton);
            PressAndSay(ok, QStringLiteral("choose done"));
            return;
        }
        if (m_step == Step::Menu) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *leave = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == kLeaveEntry)
                    leave = action;
            if (!leave) {
                Say(QStringLiteral("no leave entry in the menu"));
                m_step = Step::None;
                m_look.stop();
                menu->close();
                return;
            }
            m_step = Step::Prompt;
            menu->setActiveAction(leave);
            // The entry's slot runs the prompt's loop: it goes from a call of its own.
            QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
            return;
        }
        if (m_step == Step::Prompt) {
            auto *prompt = qobject_cast<CPromptDlg *>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            auto *title = prompt->findChild<QLabel *>(QStringLiteral("labTitle"));
            auto *text = prompt->findChild<QLabel *>(QStringLiteral("labText"));
            Say(QStringLiteral("prompt: %1|%2")
                    .arg(title ? title->text() : QString(), text ? text->text() : QString()));
            auto *button = prompt->findChild<QPushButton *>(m_confirm ? QStringLiteral("btnOk")
                                                                      : QStringLiteral("btnCancle"));
            m_step = Step::None;
            m_look.stop();
            if (button)
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            Say(m_confirm ? QStringLiteral("answered: ok") : QStringLiteral("answered: cancel"));
        }
    }

    QSocketNotifier m_orders;
    QTimer m_look;
    QByteArray m_pending;
    QString m_text;
    Step m_step = Step::None;
    bool m_confirm = true;
};

void StartUser()
{
    new User(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartUser)

int main(int argc, char *argv[])
{
    return BrimleApp::Run(argc, argv);
}
