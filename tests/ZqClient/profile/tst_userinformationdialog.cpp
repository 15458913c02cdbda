// The profile window: its form, the replies it reads from its mailbox, the
// own profile's edit page and save, the head picture, the room card, and
// two windows sharing the area table. Requests are read back from the
// scheduler's send sink; expected bodies are written field by field.
#include "profile/userinformationdialog.h"
#include "profile/userinformationdialogui.h"

#include "chat/alterheadportraitdialog.h"
#include "chat/mycalendar.h"
#include "core/profilerecords.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/noticedialog.h"

#include "capturedlog.h"
#include "dialogwatch.h"
#include "noticerecorder.h"
#include "lereader.h"
#include "profiletesting.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace profiletest;

namespace {

/** @brief A room window that records the member cards it is handed. */
class RecordingRoomWindow : public QWidget
{
    Q_OBJECT

public:
    QStringList cards; // "member card"
    // The window is handed over as a plain QWidget pointer and this class is local to the test, so
    // the method can only be reached by name through the meta-object. Its name and parameter types
    // are therefore part of what the test relies on.
    Q_INVOKABLE void UpdateMemberCard(const QString &memberId, const QString &card)
    {
        cards << memberId + QLatin1Char(' ') + card;
    }
};

// Reads the entries in list order, so a comparison with the result checks the order and also that
// no extra entry is left over.
QStringList Items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Each test gets a fresh program folder, account and scheduler from init(). A test opens a window,
// files replies into the mailbox under the window's key, and then runs the event loop until the
// window's poll has taken them; nothing is delivered directly. Requests are then read back from
// m_core by message number.
class TestUserInformationDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    // Owns the objects behind the global pointers g_LoginUserConfig and g_IMChatSch, so it has to
    // exist before a window is opened and outlive it.
    std::unique_ptr<Core> m_core;
    // While it exists, error codes are collected here instead of a box being run modally. A test
    // that needs the real box resets it first.
    std::unique_ptr<NoticeRecorder> m_notices;
    // One object serves all tests of the run, unlike the three above, so init() has to empty its
    // record.
    RecordingMainWindow m_main;

    // Opens and shows a window of the given type: 0 is the own profile, 1 another account's, 3 a
    // room card; 2 is used as an invalid type. No reply is filed here, so the window still waits
    // for one when it is returned.
    std::unique_ptr<UserInformationDialog> Open(int type,
                                                const QString &account = QString::fromLatin1(kOwnId),
                                                int roomId = 0, QWidget *roomWindow = nullptr)
    {
        NecesParaInfo info;
        info.mainWindow = &m_main;
        // The key names the mailbox the window reads. A room card appends the room number without
        // a separator: account 10020 in room 7 gives "100207".
        info.key = type == 3 ? account + QString::number(roomId) : account;
        info.headPic = QStringLiteral("3");
        info.type = type;
        info.roomId = roomId;
        info.roomWindow = roomWindow;
        auto window = std::make_unique<UserInformationDialog>(info, nullptr);
        // This record is local and gone when Open returns; it only serves to fill the window
        // before it is shown.
        UserBascInfo user;
        user.SetZqId(account);
        // Differs from the nicks the tests put into replies, so a window that still has this nick
        // has not applied any reply.
        user.SetNickName(QStringLiteral("本地昵称"));
        user.SetHeadPic(3);
        window->SetUserBascInfo(&user);
        window->show();
        return window;
    }

    // The own window with the peer's profile shown.
    std::unique_ptr<UserInformationDialog> OpenOwnAnswered(const Profile &p = Profile())
    {
        // Opens the own window, files one reply and runs the event loop until the poll has applied
        // it. The wait looks at the nick, so p.nick must differ from the local nick set in Open;
        // otherwise it would end before the reply was read.
        auto window = Open(0);
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QString::fromLatin1(kOwnId), p));
        // After five seconds without the nick the result is null, which is why callers check the
        // pointer with QVERIFY before using it. QVERIFY cannot be used here, as it returns without
        // a value.
        if (!QTest::qWaitFor([&] { return window->Profile().nick == p.nick; }, 5000))
            return nullptr;
        return window;
    }

    // Goes through the button, so the page switch and the filling of the edit fields run as they
    // do for a user.
    static void Edit(UserInformationDialog &w) { w.Form()->btnEdit->click(); }

private slots:
    // Runs once, before the first init(). Without a pinned year the expected ages would change
    // every January: a birth in 1990 is expected as 2026 - 1990 + 1 = 37.
    void initTestCase()
    {
        // The year the ages below count from.
        ProfileRecords::SetCurrentYearForTest(2026);
    }
    // Runs before each test function and before each data row, so rows cannot see each other's
    // sends or files.
    void init()
    {
        // The folder comes first because the area table and the pictures are written into it, and
        // a window opened later reads them from there.
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(WriteAreaFixture(m_folder->FilePath(QStringLiteral("data.db"))));
        // 3 is the picture Open starts with and 5 the one the head picture test chooses. The files
        // hold just the three letters "png" and are no real images; the tests look at the picture
        // numbers and the path.
        for (int n : {3, 5})
            QVERIFY(m_folder->WriteFile(QStringLiteral("images/headpic/%1.png").arg(n), QByteArray("png")));
        // From here on the sends of this test are recorded, starting with an empty list.
        m_core = std::make_unique<Core>();
        m_notices = std::make_unique<NoticeRecorder>();
        m_main.headPics.clear();
    }
    // Also runs after a failed test. The windows are local to the test functions and are already
    // destroyed here, so none is left that could still use the scheduler.
    void cleanup()
    {
        // Torn down in the reverse order of init(). Core's destructor sets the global pointers to
        // null before it frees what they point to.
        m_notices.reset();
        m_core.reset();
        m_folder.reset();
    }

    // ---- Form -------------------------------------------------------------

    void form_widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // A default QSize is (-1, -1) and so invalid, which is what switches the size check off
        // for a row.
        QTest::addColumn<QSize>("fixed"); // invalid: not fixed
        // An empty text is compared only for buttons; for other widgets it means that the text is
        // not checked.
        QTest::addColumn<QString>("text");
        // The text is compared for this row although it is empty, because the widget is a button:
        // it must have no caption.
        QTest::newRow("btnMin") << "btnMin"
                                << "QPushButton" << QSize(31, 32) << "";
        QTest::newRow("close") << "pushButtonClose_2"
                               << "QPushButton" << QSize(31, 32) << "";
        QTest::newRow("frame") << "frame"
                               << "QFrame" << QSize(65, 77) << "";
        QTest::newRow("lablePic") << "lablePic"
                                  << "QLabel" << QSize(60, 60) << "";
        QTest::newRow("labelLVIcon") << "labelLVIcon"
                                     << "QLabel" << QSize(16, 13) << "";
        // The caption is expected even though the label itself is kept hidden, which
        // form_windowTabOrderAndHiddenParts checks.
        QTest::newRow("labelVip") << "labelVip"
                                  << "QLabel" << QSize() << "LV32";
        QTest::newRow("labTitle") << "labTitle"
                                  << "QLabel" << QSize(82, 20) << "个人资料";
        QTest::newRow("widget_2") << "widget_2"
                                  << "QWidget" << QSize(82, 10) << "";
        QTest::newRow("labelTriangle") << "labelTriangle"
                                       << "QLabel" << QSize(15, 7) << "";
        QTest::newRow("btnEdit") << "btnEdit"
                                 << "QPushButton" << QSize(70, 27) << "编辑资料";
        // The blanks inside the captions are part of the expected text, and their number differs
        // from label to label.
        QTest::newRow("labAccount") << "labAccount"
                                    << "QLabel" << QSize() << "账    号 ：";
        QTest::newRow("labSignal") << "labSignal"
                                   << "QLabel" << QSize(65, 25) << "个人签名 ：";
        QTest::newRow("labTextSig") << "labTextSig"
                                    << "QTextBrowser" << QSize() << "";
        QTest::newRow("baseInfo") << "baseInfo"
                                  << "QLabel" << QSize() << "   基本信息";
        QTest::newRow("labNick") << "labNick"
                                 << "QLabel" << QSize() << "昵     称 ：";
        QTest::newRow("labAge") << "labAge"
                                << "QLabel" << QSize() << "年     龄 ：";
        QTest::newRow("labComm") << "labComm"
                                 << "QLabel" << QSize() << "   联系方式";
        QTest::newRow("labAddr") << "labAddr"
                                 << "QLabel" << QSize() << "所 在 地 ：";
        QTest::newRow("pushButtonSave") << "pushButtonSave"
                                        << "QPushButton" << QSize(70, 27) << "确  定";
        QTest::newRow("pushButtonClose") << "pushButtonClose"
                                         << "QPushButton" << QSize(70, 27) << "关  闭";
        QTest::newRow("labelNumber") << "labelNumber"
                                     << "QLabel" << QSize(62, 25) << "账    号 ：";
        QTest::newRow("labeLautograph") << "labeLautograph"
                                        << "QLabel" << QSize(60, 25) << "个人签名 ：";
        QTest::newRow("lineEditName") << "lineEditName"
                                      << "QLineEdit" << QSize(111, 24) << "";
        QTest::newRow("lineEditAlias") << "lineEditAlias"
                                       << "QLineEdit" << QSize(111, 24) << "";
        QTest::newRow("comboBoxSex") << "comboBoxSex"
                                     << "QComboBox" << QSize(111, 24) << "";
        QTest::newRow("widgetShowOrHideBirth") << "widgetShowOrHideBirth"
                                               << "QWidget" << QSize(113, 26) << "";
        // A push button despite its name: it opens the birthday picker, and the chosen day is
        // shown in labelbirthday.
        QTest::newRow("lineEditBrid") << "lineEditBrid"
                                      << "QPushButton" << QSize(111, 24) << "";
        QTest::newRow("label") << "label"
                               << "QLabel" << QSize() << "职      业 ：";
        QTest::newRow("lineEditPhone") << "lineEditPhone"
                                       << "QLineEdit" << QSize(111, 24) << "";
        QTest::newRow("pushButtonTel") << "pushButtonTel"
                                       << "QPushButton" << QSize() << "更换号码";
        QTest::newRow("lineEditEmil") << "lineEditEmil"
                                      << "QLineEdit" << QSize(322, 24) << "";
        QTest::newRow("pushButtonEmailbox") << "pushButtonEmailbox"
                                            << "QPushButton" << QSize() << "更换邮箱";
        QTest::newRow("label_2") << "label_2"
                                 << "QLabel" << QSize() << "所  在  地：";
        QTest::newRow("widgetBtnShowOrHideAddress") << "widgetBtnShowOrHideAddress"
                                                    << "QWidget" << QSize(322, 26) << "";
        QTest::newRow("labelAddress") << "labelAddress"
                                      << "QLabel" << QSize(320, 24) << "";
        QTest::newRow("widgetAdress") << "widgetAdress"
                                      << "QWidget" << QSize(280, 66) << "";
        QTest::newRow("comboBoxProvince") << "comboBoxProvince"
                                          << "QComboBox" << QSize(110, 25) << "";
        QTest::newRow("comboBoxCounty") << "comboBoxCounty"
                                        << "QComboBox" << QSize(110, 25) << "";
        QTest::newRow("labelAllow") << "labelAllow"
                                    << "QLabel" << QSize() << "联系信息允许：";
        QTest::newRow("radioButtonFriend") << "radioButtonFriend"
                                           << "QRadioButton" << QSize() << "对好友可见";
        QTest::newRow("label_I") << "label_I"
                                 << "QLabel" << QSize() << "群中昵称：";
        QTest::newRow("label_7") << "label_7"
                                 << "QLabel" << QSize() << "备      注：";
        QTest::newRow("plainTextEdit") << "plainTextEdit"
                                       << "QPlainTextEdit" << QSize(330, 99) << "";
        QTest::newRow("btnOk") << "btnOk"
                               << "QPushButton" << QSize(68, 25) << "";
        QTest::newRow("btnCancle") << "btnCancle"
                                   << "QPushButton" << QSize(68, 25) << "";
    }
    // Looks each widget up by object name in a freshly opened window, then checks its class, its
    // fixed size and its caption against the row.
    void form_widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QSize, fixed);
        QFETCH(QString, text);
        auto window = Open(0);
        // The search covers all levels below the window, including the stacked pages not on show.
        // Exactly one hit is required, so object names must be unique in the form.
        const QList<QWidget *> found = window->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        QWidget *w = found.first();
        // Compares the exact class name, so replacing a widget by a subclass with its own Q_OBJECT
        // fails here.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        // A fixed size shows as equal minimum and maximum sizes. The actual size is not compared,
        // as it would depend on the layout having run.
        if (fixed.isValid()) {
            QCOMPARE(w->minimumSize(), fixed);
            QCOMPARE(w->maximumSize(), fixed);
        }
        QString shown;
        if (auto *label = qobject_cast<QLabel *>(w))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        // The caption stays empty for widgets that are neither label nor button, so such rows must
        // leave the text column empty, as lineEditName does.
        if (!text.isEmpty() || qobject_cast<QAbstractButton *>(w))
            QCOMPARE(shown, text);
    }

    void form_windowTabOrderAndHiddenParts()
    {
        auto window = Open(0);
        // Size, minimum and maximum are all the same, so the window cannot be resized.
        QCOMPARE(window->size(), QSize(474, 589));
        QCOMPARE(window->minimumSize(), QSize(474, 589));
        QCOMPARE(window->maximumSize(), QSize(474, 589));
        QCOMPARE(window->windowTitle(), QStringLiteral("个 人 资 料"));
        Ui_UserInformationDialog *ui = window->Form();
        // The page numbers are used as plain indexes by other tests: 0 is the view page, 1 the
        // edit page and 2 the room card.
        QCOMPARE(ui->stackedWidget->widget(0)->objectName(), QStringLiteral("showPage"));
        QCOMPARE(ui->stackedWidget->widget(1)->objectName(), QStringLiteral("editpage"));
        QCOMPARE(ui->stackedWidget->widget(2)->objectName(), QStringLiteral("RoomUserInfo"));
        // The expected relative tab order. Other widgets may lie between two entries; only the
        // sequence of those listed counts.
        const QList<QWidget *> order = {ui->labTextSig,      ui->pushButtonClose_2, ui->pushButtonSave,
                                        ui->pushButtonClose, ui->comboBoxSex,       ui->lineEditPhone,
                                        ui->pushButtonTel,   ui->lineEditEmil,      ui->pushButtonEmailbox,
                                        ui->radioButtonAll,  ui->radioButtonFriend, ui->radioButtonSecrecy,
                                        ui->btnEdit};
        // Walked from the first: each comes later in the chain than the one before.
        QList<QWidget *> chain;
        // The focus chain is a ring, so the walk ends at the first widget met a second time.
        for (QWidget *w = order.first(); !chain.contains(w); w = w->nextInFocusChain())
            chain << w;
        // A widget missing from the chain has index -1. The first entry is where the walk began
        // and has index 0, so any later entry that is missing fails its comparison.
        for (int i = 0; i + 1 < order.size(); ++i)
            QVERIFY2(chain.indexOf(order.at(i)) < chain.indexOf(order.at(i + 1)),
                     qPrintable(order.at(i + 1)->objectName()));
        // Asks for isHidden() rather than for not visible: a widget on a page that is not current
        // is invisible too, but it is not hidden itself.
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 ui->pushButtonTel, ui->pushButtonEmailbox, ui->bottomFrame, ui->labelLVIcon, ui->labelVip})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));

        // The blue frame from (6, 6), inside the shadow.
        const QImage image = window->grab().toImage();
        const QColor blue(QStringLiteral("#2e81c1"));
        // Row 8 lies two pixels inside the frame that starts at 6, and column 2 lies in the margin
        // outside it, so the two probes tell frame and shadow apart.
        QCOMPARE(image.pixelColor(image.width() / 2, 8).rgb(), blue.rgb());
        QVERIFY(image.pixelColor(2, image.height() / 2).rgb() != blue.rgb());
    }

    // ---- Replies by type ----------------------------------------------------

    void type_ownFriendCardAndInvalid()
    {
        // The own window offers the edit button, and the waiting animation ends once the reply has
        // been applied.
        auto own = OpenOwnAnswered();
        QVERIFY(own);
        QVERIFY(own->Form()->btnEdit->isVisible());
        QVERIFY(!own->WaitingAnimation()->isVisible());

        // For another account the edit button is checked before and after the reply, as filling
        // the page must not bring it up.
        auto other = Open(1, QStringLiteral("20002"));
        QVERIFY(!other->Form()->btnEdit->isVisible());
        m_core->File(QStringLiteral("20002"), 4107, PersonalInfo(QStringLiteral("20002")));
        QTRY_COMPARE_WITH_TIMEOUT(other->Form()->lanTextAcc->text(), QStringLiteral("20002"), 5000);
        QVERIFY(!other->Form()->btnEdit->isVisible());

        // A room card has its title and page as soon as it is opened; no reply is filed for it
        // here.
        auto card = Open(3, QStringLiteral("20002"), 7);
        QCOMPARE(card->Form()->labTitle->text(), QStringLiteral("名片介绍"));
        QCOMPARE(card->Form()->stackedWidget->currentIndex(), 2);

        // The log has to be captured before the window is opened, since the error is reported
        // while it is being set up.
        CapturedLog::Scope log;
        auto invalid = Open(2);
        QVERIFY(log.Contains(QStringLiteral("类型传入错误！")));
        QVERIFY(!invalid->IsPolling());
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QString::fromLatin1(kOwnId)));
        // Three poll intervals are more than a polling window would need to take the reply, so the
        // unchanged nick shows that it was left in the mailbox.
        QTest::qWait(3 * UserInformationDialog::kPollMs);
        QVERIFY(invalid->WaitingAnimation()->isVisible());
        QCOMPARE(invalid->Profile().nick, QStringLiteral("本地昵称"));
    }

    void reply_viewPageFilled()
    {
        Profile p;
        p.lunar = 1;
        p.birthday = QStringLiteral("1990-08-30");
        // A country prefix with nothing after the hyphen counts as no number, and the page shows
        // "-".
        p.tel = QStringLiteral("86-");
        // A value outside the known ones: the page has to show "-" rather than pick one of the two
        // texts.
        p.sex = 5;
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        Ui_UserInformationDialog *ui = window->Form();
        QCOMPARE(ui->lanTextAcc->text(), QString::fromLatin1(kOwnId));
        // Month and day lose their leading zeros, so 08 becomes 8, and the lunar flag chooses the
        // text in brackets.
        QCOMPARE(ui->labTextBrid->text(), QStringLiteral("8月30日 （农历生日）"));
        // The birth year counts as one: 2026 - 1990 + 1 = 37. The month plays no part, which the
        // 30th of August helps to show.
        QCOMPARE(ui->labTextAge->text(), QStringLiteral("37岁"));
        QCOMPARE(ui->labTextSex->text(), QStringLiteral("-"));
        QCOMPARE(ui->labTextTel->text(), QStringLiteral("-"));
        // PersonalInfo writes no occupation, so this text is not taken from the filed reply.
        QCOMPARE(ui->labTextWork->text(), QStringLiteral("自由职业者"));
        // The reply carries just the number 610113. The names come from the area table by
        // following ParentId: 610113 to 610100 to 610000.
        QCOMPARE(ui->labTextAddr->text(), QStringLiteral("陕西省 西安市 雁塔区"));
        QCOMPARE(ui->labTextPhone->text(), p.phone);
        QCOMPARE(ui->labTextEmail->text(), p.email);

        // A further reply to a window that has already been answered is taken as well and replaces
        // what is shown.
        p.lunar = 0;
        p.birthday = QStringLiteral("2001-01-02");
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QString::fromLatin1(kOwnId), p));
        QTRY_COMPARE_WITH_TIMEOUT(ui->labTextBrid->text(), QStringLiteral("1月2日 （公历生日）"), 5000);

        p.birthday.clear();
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QString::fromLatin1(kOwnId), p));
        // Without a birthday the age falls to 1, the value the formula gives for a birth in the
        // current year. The wait is on the birthday text, since the old age would still be shown
        // until the reply is read.
        QTRY_COMPARE_WITH_TIMEOUT(ui->labTextBrid->text(), QStringLiteral("-"), 5000);
        QCOMPARE(ui->labTextAge->text(), QStringLiteral("1岁"));
    }

    void reply_otherKeyWaitsForNextTick()
    {
        auto window = Open(0);
        Profile other;
        other.nick = QStringLiteral("别人");
        Profile mine;
        mine.nick = QStringLiteral("自己");
        // Filed under our key, but describing someone else: dropped, the poll ends.
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QStringLiteral("99999"), other));
        // Queued behind the foreign reply. It must still be there for a later poll, so dropping
        // the first message may not empty the mailbox.
        m_core->File(QString::fromLatin1(kOwnId), 4107, PersonalInfo(QString::fromLatin1(kOwnId), mine));
        QStringList seen;
        // The condition is evaluated again after each slice of event processing, so the lambda
        // doubles as a sampler that notes every change of nick it sees.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (seen.isEmpty() || seen.last() != window->Profile().nick)
                    seen << window->Profile().nick;
                return window->Profile().nick == mine.nick;
            }(),
            5000);
        // The first sample is taken before the event loop has run a poll, so it has to be the
        // local nick.
        QCOMPARE(seen.first(), QStringLiteral("本地昵称"));
        QVERIFY(!seen.contains(other.nick));
    }

    void reply_errorsAndBadMessages()
    {
        auto window = Open(0);
        m_core->File(QString::fromLatin1(kOwnId), 4107,
                     PersonalInfo(QString::fromLatin1(kOwnId), Profile(), 7));
        // The list must hold exactly one code, so the failed reply is reported once and with its
        // own result value.
        QTRY_COMPARE_WITH_TIMEOUT(m_notices->ErrorCodes(), QList<int>{7}, 5000);
        // A failed reply does not count as an answer: the window goes on waiting and keeps its
        // local data.
        QVERIFY(window->WaitingAnimation()->isVisible());
        QCOMPARE(window->Profile().nick, QStringLiteral("本地昵称"));

        CapturedLog::Scope log;
        const QString key = QString::fromLatin1(kOwnId);
        // A whole body is 12 + 4 + 12 + 394 = 422 bytes, so this one is a single byte short.
        m_core->File(key, 4107, PersonalInfo(key).left(421));
        // A whole room card body is 336 bytes; cut to 300 it ends inside the remark.
        m_core->File(key, 4212, RoomCard(key, 0, QStringLiteral("x")).left(300));
        // The body is well formed, but the message number is none the window handles, so the
        // number alone has to lead to the log entry.
        m_core->File(key, 4444, PersonalInfo(key));
        // Filed raw because ClientRequest would put a head in front. The head is 28 bytes long, so
        // 20 bytes cannot hold one.
        m_core->FileRaw(key, QByteArray(20, '\x01'));
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("Err MsgId")), 5000);
        QVERIFY(log.Contains(QStringLiteral("personal info reply of 421 bytes")));
        QVERIFY(log.Contains(QStringLiteral("room card reply of 300 bytes")));
        QVERIFY(log.Contains(QStringLiteral("has no head")));
        QCOMPARE(window->Profile().nick, QStringLiteral("本地昵称"));
        QVERIFY(window->WaitingAnimation()->isVisible());
    }

    void reply_noDispatchWhileNoticeOpen()
    {
        m_notices.reset(); // the error box itself, run modally
        auto window = Open(0);
        const QString key = QString::fromLatin1(kOwnId);
        m_core->File(key, 4107, PersonalInfo(key, Profile(), 7));
        // A good reply waits behind the failed one. If the poll went on while the box was open, it
        // would be applied underneath it.
        m_core->File(key, 4107, PersonalInfo(key));
        QString nickWhileOpen;
        bool shown = false;
        // Has to be registered before the event loop runs, because the box then blocks in its own
        // loop and only this callback can close it.
        WhenShown<NoticeDialog>([&](NoticeDialog *box) {
            shown = true;
            // Several ticks pass while the box is open.
            QTest::qWait(4 * UserInformationDialog::kPollMs);
            nickWhileOpen = window->Profile().nick;
            box->reject();
        });
        // The callback runs inside this wait, nested in the box's loop. Control returns here only
        // after the box is closed, so nickWhileOpen is filled by the time the condition is seen to
        // be true.
        QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
        QCOMPARE(nickWhileOpen, QStringLiteral("本地昵称"));
        // Once the box is closed the held reply is applied, so it was delayed and not lost.
        QTRY_COMPARE_WITH_TIMEOUT(window->Profile().nick, Profile().nick, 5000);
    }

    // ---- Editing the own profile -----------------------------------------

    void edit_unchangedSendsNothing()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        // The spy has to be connected before the save; signals sent earlier are not recorded.
        QSignalSpy replaced(window.get(), &UserInformationDialog::UserInfoRepalce);
        Edit(*window);
        QCOMPARE(window->Form()->stackedWidget->currentIndex(), 1);
        QCOMPARE(window->Form()->lineEditAlias->text(), QStringLiteral("小明"));
        QCOMPARE(window->Form()->labelAddress->text(), QStringLiteral("陕西省 西安市 雁塔区"));
        window->Form()->pushButtonSave->click();
        // The save button leads back to the view page even if there was nothing to save. Message
        // 18 is the request that would carry the profile.
        QCOMPARE(window->Form()->stackedWidget->currentIndex(), 0);
        QVERIFY(m_core->Sends(18).isEmpty());
        QCOMPARE(replaced.count(), 0);
    }

    void edit_newNickSends18Once()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        QSignalSpy replaced(window.get(), &UserInformationDialog::UserInfoRepalce);
        Edit(*window);
        window->Form()->lineEditAlias->setText(QStringLiteral("新昵称"));
        window->Form()->pushButtonSave->click();
        const QList<Sent> sent = m_core->Sends(18);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().head.encrypt, quint8(1));
        // The account takes 12 bytes and the record 394, the same record layout that reply 4107
        // carries.
        QCOMPARE(sent.first().body.size(), 406);
        const Profile p;
        // The whole record is compared, not just the nick, because a save sends all fields: those
        // left alone must go out exactly as they were received.
        const QByteArray expected = LeWriter()
                                        .text(QString::fromLatin1(kOwnId), 12)
                                        .i32(86)
                                        .i32(610113)
                                        .i32(0)
                                        .i32(0)
                                        .i32(0)
                                        .text(QStringLiteral("新昵称"), 32)
                                        .text(p.name, 32)
                                        .text(p.birthday, 20)
                                        .text(p.phone, 12)
                                        .text(p.tel, 22)
                                        .text(p.email, 128)
                                        .text(p.signature, 128)
                                        .data();
        QCOMPARE(sent.first().body.toHex(), expected.toHex());
        // The signal carries the picture path, the signature and the nick, in this order.
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(replaced.first().at(1).toString(), p.signature);
        QCOMPARE(replaced.first().at(2).toString(), QStringLiteral("新昵称"));
        QVERIFY(replaced.first().at(0).toString().endsWith(QStringLiteral("/3.png")));
        // No answer to the save is filed, so the view page is updated from the edited values at
        // once.
        QCOMPARE(window->Form()->lanTextNick->text(), QStringLiteral("新昵称"));
        QCOMPARE(window->Form()->stackedWidget->currentIndex(), 0);
    }

    void edit_emptyTextsAreSentEmptyNotAsTheirPlaceholder()
    {
        Profile p;
        p.phone.clear();
        p.email.clear();
        p.signature.clear();
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        // The view page shows the placeholder for each.
        QCOMPARE(window->Form()->labTextPhone->text(), QStringLiteral("-"));
        QCOMPARE(window->Form()->labTextEmail->text(), QStringLiteral("-"));
        Edit(*window);
        // The edit field must start empty. If it took over the placeholder, that text would be
        // saved as the signature.
        QVERIFY(window->Form()->textEditAutograph->toPlainText().isEmpty());
        // Opening the edit page and leaving it changes nothing.
        window->Form()->pushButtonSave->click();
        QVERIFY(m_core->Sends(18).isEmpty());
        // The second round changes the nick only, so that a save is sent and the three empty
        // fields can be looked at.
        Edit(*window);
        window->Form()->lineEditAlias->setText(QStringLiteral("新昵称"));
        window->Form()->pushButtonSave->click();
        const QList<Sent> sent = m_core->Sends(18);
        QCOMPARE(sent.size(), 1);
        const QByteArray body = sent.first().body;
        // Offsets count from the start of the record, behind the 12-byte account. The five numbers
        // take 20 bytes, then nick at 20, name at 52, birthday at 84, phone at 104, telephone at
        // 116, e-mail at 138 and signature at 266.
        const auto field = [&body](int offset, int width) { return body.mid(12 + offset, width); };
        // The full width is compared, so a "-" in the first byte or leftovers behind an empty text
        // would both fail.
        QCOMPARE(field(104, 12), QByteArray(12, '\0'));   // phone
        QCOMPARE(field(138, 128), QByteArray(128, '\0')); // e-mail
        QCOMPARE(field(266, 128), QByteArray(128, '\0')); // signature
        QCOMPARE(field(20, 32), LeWriter().text(QStringLiteral("新昵称"), 32).data());
    }

    void view_longEmailStaysInsideTheWindow()
    {
        Profile p;
        p.email =
            QStringLiteral("a.very.long.mailbox.name.that.goes.on.and.on@an-equally-long-domain.example.cn");
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        window->show();
        // The label's position is final only after the window has been shown and laid out, so this
        // comes before any measuring.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QLabel *label = window->Form()->labTextEmail;
        QVERIFY(label->text() != p.email);
        // The text is shortened to end in an ellipsis, and the tool tip keeps the full address.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->toolTip(), p.email);
        // With plain text, characters such as < in an address are shown as they are and not read
        // as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Inside the page's 20-pixel right margin, as the other values are.
        const int right = label->mapTo(window->Form()->showPage, QPoint(label->width(), 0)).x();
        QVERIFY2(right <= window->Form()->showPage->width() - 20,
                 qPrintable(QStringLiteral("%1 of %2").arg(right).arg(window->Form()->showPage->width())));
        // A short address is shown whole, without a tool tip.
        window.reset();
        auto second = OpenOwnAnswered();
        QVERIFY(second);
        QCOMPARE(second->Form()->labTextEmail->text(), Profile().email);
        QVERIFY(second->Form()->labTextEmail->toolTip().isEmpty());
    }

    void edit_sensitiveWords_data()
    {
        QTest::addColumn<bool>("nick");
        QTest::addColumn<QString>("text");
        // The tip also tells the outcome: rows with a tip must send nothing, rows without one must
        // send a save.
        QTest::addColumn<QString>("tip"); // empty: accepted
        // The upper and lower case rows for name and nick show that case does not matter.
        QTest::newRow("name zq") << false << "zq"
                                 << "姓名不能出现敏感词！";
        QTest::newRow("name ZQ") << false << "ZQ"
                                 << "姓名不能出现敏感词！";
        QTest::newRow("nick Zq") << true << "Zq"
                                 << "昵称不能出现敏感词！";
        QTest::newRow("nick empty") << true << ""
                                    << "昵称不能为空！";
        // Two blanks count as empty, so the text is trimmed before it is judged.
        QTest::newRow("name blank") << false << "  "
                                    << "姓名不能为空！";
        // Only the whole text is compared with the word; a longer nick that merely begins with it
        // is accepted.
        QTest::newRow("nick zqa") << true << "zqa"
                                  << "";
    }
    void edit_sensitiveWords()
    {
        QFETCH(bool, nick);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        Edit(*window);
        QLineEdit *box = nick ? window->Form()->lineEditAlias : window->Form()->lineEditName;
        box->setText(text);
        window->Form()->pushButtonSave->click();
        // The tips are kept in a list by position: 1 belongs to the name and 2 to the nick.
        QLabel *shownTip = window->ErrorTips().at(nick ? 2 : 1);
        if (tip.isEmpty()) {
            QCOMPARE(m_core->Sends(18).size(), 1);
            QVERIFY(shownTip->isHidden());
            return;
        }
        // A refused save sends nothing, shows its tip and stays on the edit page.
        QVERIFY(m_core->Sends(18).isEmpty());
        QCOMPARE(shownTip->text(), tip);
        QVERIFY(!shownTip->isHidden());
        QCOMPARE(window->Form()->stackedWidget->currentIndex(), 1);
        // A refused word is removed from its box. For the empty and blank rows the box is not
        // checked.
        if (!text.trimmed().isEmpty())
            QVERIFY(box->text().isEmpty());
    }

    void edit_inputLimits()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        Edit(*window);
        Ui_UserInformationDialog *ui = window->Form();
        // The limit is 31 bytes, which leaves one byte of the 32-byte field for the ending zero.
        // The text starts right at the limit, so one more key must be refused.
        ui->lineEditName->setText(QString(31, 'a'));
        // Puts the cursor at the end without selecting anything; typing over a selection would
        // replace text instead of adding to it.
        ui->lineEditName->end(false);
        QTest::keyClick(ui->lineEditName, Qt::Key_B);
        QCOMPARE(ui->lineEditName->text(), QString(31, 'a'));
        // Ten ideographs of 3 bytes each plus one letter make 31 bytes in just 11 characters, so a
        // limit that counted characters would let the next key through.
        ui->lineEditAlias->setText(QString(10, QChar(0x4E2D)) + QStringLiteral("x")); // 31 bytes
        ui->lineEditAlias->end(false);
        QTest::keyClicks(ui->lineEditAlias, QStringLiteral("y"));
        QCOMPARE(ui->lineEditAlias->text().toUtf8().size(), 31);
        // A line break inside the name turns into a blank, and the one at the end disappears.
        ui->lineEditName->setText(QStringLiteral("王\n明\r"));
        QCOMPARE(ui->lineEditName->text(), QStringLiteral("王 明"));

        // The signature field is 128 bytes wide, so 127 bytes is its limit by the same rule.
        ui->textEditAutograph->setPlainText(QString(127, 's'));
        ui->textEditAutograph->moveCursor(QTextCursor::End);
        QTest::keyClicks(ui->textEditAutograph, QStringLiteral("t"));
        QCOMPARE(ui->textEditAutograph->toPlainText(), QString(127, 's'));
        // Unlike in the name, line breaks are dropped here without a blank in their place.
        ui->textEditAutograph->setPlainText(QStringLiteral("一\n二\r\n三"));
        QCOMPARE(ui->textEditAutograph->toPlainText(), QStringLiteral("一二三"));
        // The nick takes no blank.
        ui->lineEditAlias->clear();
        QTest::keyClicks(ui->lineEditAlias, QStringLiteral("a b"));
        QCOMPARE(ui->lineEditAlias->text(), QStringLiteral("ab"));
    }

    void edit_leavingAsksAndDecliningRestores()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        Edit(*window);
        window->Form()->lineEditAlias->setText(QStringLiteral("改了"));
        bool asked = false;
        QString title;
        // Registered before the click, because the click does not return until the question has
        // been answered. For the same reason no wait is needed before asked is checked.
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dlg) {
            // The question is looked for in the tool tips of all widgets in the dialog, so the
            // test does not depend on which label carries it.
            for (QWidget *w : dlg->findChildren<QWidget *>())
                asked = asked || w->toolTip() == QStringLiteral("您已对设置作了修改，是否保存?");
            title = dlg->findChild<QLabel *>(QStringLiteral("labTitle"))->text();
            dlg->reject();
        });
        window->Form()->pushButtonClose->click();
        QVERIFY(asked);
        QCOMPARE(title, QStringLiteral("资料修改"));
        // Declining discards the edit: the view page returns with the nick from the reply, and
        // nothing is sent.
        QCOMPARE(window->Form()->stackedWidget->currentIndex(), 0);
        QCOMPARE(window->Form()->lanTextNick->text(), QStringLiteral("小明"));
        QVERIFY(m_core->Sends(18).isEmpty());
    }

    void edit_countyNoneAsksAlthoughNothingTyped()
    {
        Profile p;
        p.area = 440100; // 广州市 has no counties: the county list shows "无"
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        QCOMPARE(window->Form()->comboBoxCounty->currentText(), QStringLiteral("无"));
        // The address leaves out the "无" entry and ends with the city.
        QCOMPARE(window->Form()->labelAddress->text(), QStringLiteral("广东省 广州市"));
        Edit(*window);
        bool asked = false;
        WhenShown<NewNoticeDlg>([&asked](NewNoticeDlg *dlg) {
            asked = true;
            // Result 1 is QDialog::Accepted, the answer that saves.
            dlg->done(1);
        });
        window->Form()->pushButtonClose->click();
        QVERIFY(asked);
        // Accepted: saved, with the city as the area.
        const QList<Sent> sent = m_core->Sends(18);
        QCOMPARE(sent.size(), 1);
        // The area follows the 12-byte account and the 4-byte country, so it starts at byte 16 of
        // the body.
        QCOMPARE(LeReader(sent.first().body.mid(16, 4)).u32(), 440100u);
    }

    void edit_cityLevelAreaSelectsIdPlusOne()
    {
        Profile p;
        // A city that does have counties, unlike 广州市. No county is named, so the list settles on
        // the city's number plus one: 610100 + 1 = 610101.
        p.area = 610100;
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        QCOMPARE(window->Form()->comboBoxCounty->currentText(), QStringLiteral("市辖区"));
        QCOMPARE(window->Form()->comboBoxCounty->currentData().toString(), QStringLiteral("610101"));
    }

    void edit_lunarBirthdayFromPicker()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        Edit(*window);
        MyCalendar *picker = window->BirthdayPicker();
        // Type 1 stands for the lunar calendar. It is set before the day is handed over, and the
        // save below has to carry it as its lunar flag.
        picker->SetCalendarType(1);
        // A second lunar month can have 30 days, but QDate has no 30 February. The date must
        // therefore pass through as separate numbers or text; as a QDate it would be invalid and
        // lost.
        window->SetMyCalendarData(1990, 2, 30); // no Gregorian date
        QCOMPARE(window->Form()->labelbirthday->text(), QStringLiteral("2月30日"));
        // The day shows whole inside its box, under the button that opens the picker.
        QLabel *day = window->Form()->labelbirthday;
        // The new text has only marked the layout as outdated. Activating it computes the geometry
        // now instead of at the next event, so the measurements below are current.
        day->parentWidget()->layout()->activate();
        QVERIFY2(day->parentWidget()->rect().contains(day->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(day->x())
                                .arg(day->y())
                                .arg(day->width())
                                .arg(day->height())));
        // Fitting inside the parent is not enough; the text itself must also be no wider than the
        // label's contents.
        QVERIFY(day->fontMetrics().horizontalAdvance(day->text()) <= day->contentsRect().width());
        // The button covers exactly the area of the label, so a click on the shown day reaches the
        // button.
        QCOMPARE(window->Form()->lineEditBrid->geometry(), day->geometry());
        window->Form()->pushButtonSave->click();
        const QList<Sent> sent = m_core->Sends(18);
        QCOMPARE(sent.size(), 1);
        // The lunar flag follows account, country, area and sex: 12 + 4 + 4 + 4 = 24.
        QCOMPARE(LeReader(sent.first().body.mid(24, 4)).u32(), 1u); // lunar
        // The birthday sits at 84 in the record. It is sent with the year and two-digit month and
        // day, while the page shows neither the year nor leading zeros.
        QCOMPARE(sent.first().body.mid(12 + 84, 10), QByteArray("1990-02-30"));
        QCOMPARE(window->Form()->labTextBrid->text(), QStringLiteral("2月30日 （农历生日）"));
    }

    // ---- View page signature ------------------------------------------------

    void view_threeLineSignature()
    {
        Profile p;
        p.signature = QStringLiteral("第一行\n第二行\n第三行");
        auto window = OpenOwnAnswered(p);
        QVERIFY(window);
        // The tool tip holds the first line only, whereas the shown text joins the first two lines
        // and marks the rest with "...".
        QCOMPARE(window->Form()->labTextSig->toolTip(), QStringLiteral("第一行"));
        QCOMPARE(window->ShownSignature(), QStringLiteral("第一行第二行..."));
    }

    void view_wrap_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("latin only, short") << "abc"
                                           << "abc";
        // An ideograph counts as two units and a Latin letter as one: 20 * 2 + 2 = 42, which still
        // fits on one line.
        QTest::newRow("mixed, 42 units")
            << QString(20, QChar(0x4E2D)) + "ab" << QString(20, QChar(0x4E2D)) + "ab";
        // 21 * 2 + 3 = 45 units is too long. The first 42 units fill the first line, so the break
        // falls right before the letters.
        QTest::newRow("mixed, longer")
            << QString(21, QChar(0x4E2D)) + "xyz" << QString(21, QChar(0x4E2D)) + "\n" + "xyz";
    }
    void view_wrap()
    {
        QFETCH(QString, signature);
        QFETCH(QString, wrapped);
        auto window = Open(0);
        const QString result = window->WrapSignature(signature);
        // Only the first line is compared exactly. What follows may be shortened, so it is enough
        // that it begins with the rest of the text or with an ellipsis.
        if (wrapped.contains(QLatin1Char('\n'))) {
            QCOMPARE(result.section(QLatin1Char('\n'), 0, 0), wrapped.section(QLatin1Char('\n'), 0, 0));
            QVERIFY(result.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("x")) ||
                    result.section(QLatin1Char('\n'), 1).startsWith(QChar(0x2026)));
        } else {
            QCOMPARE(result, wrapped);
        }
        // All ideographs: elided, never wrapped.
        const QString ideographs(80, QChar(0x4E2D));
        // This text has 160 units and no Latin letters, so it is shortened on a single line where
        // the mixed text was broken into two.
        const QString elided = window->WrapSignature(ideographs);
        QVERIFY(!elided.contains(QLatin1Char('\n')));
        QVERIFY(elided.size() < ideographs.size());
    }

    // ---- Head picture ------------------------------------------------------

    void headPic_changeSends10And111()
    {
        auto window = OpenOwnAnswered();
        QVERIFY(window);
        // The chooser is answered from a callback, as onbtnUpdatePic returns only after it has
        // closed. The picture number 5 comes from the file name in the path.
        WhenShown<AlterHeadPortraitDialog>([](AlterHeadPortraitDialog *dlg) {
            dlg->SetSelectedPic(0, QStringLiteral("x/5.png"), QString());
            dlg->accept();
        });
        window->onbtnUpdatePic();
        // The main window is told picture 5 with mode 0, and exactly once.
        QCOMPARE(m_main.headPics, QStringList{QStringLiteral("5 0")});
        const QList<Sent> pic = m_core->Sends(10);
        QCOMPARE(pic.size(), 1);
        QCOMPARE(pic.first().body.toHex(),
                 LeWriter().text(QString::fromLatin1(kOwnId), 12).u32(5).data().toHex());
        // A change goes out twice: message 10 with account and picture, and message 111, of which
        // only the last 16 bytes are compared, the picture and three zeros.
        const QList<Sent> room = m_core->Sends(111);
        QCOMPARE(room.size(), 1);
        QCOMPARE(room.first().body.right(16).toHex(), LeWriter().u32(5).u32(0).u32(0).u32(0).data().toHex());
        // The logged-in account is updated too, and this is the number a second choice is up
        // against.
        QCOMPARE(m_core->config->GetUserBascInfo()->GetHeadPic(), QStringLiteral("5"));
        QVERIFY(!window->HeadPicChooser());

        // The same picture again: nothing sent.
        WhenShown<AlterHeadPortraitDialog>([](AlterHeadPortraitDialog *dlg) {
            dlg->SetSelectedPic(0, QStringLiteral("x/5.png"), QString());
            dlg->accept();
        });
        window->onbtnUpdatePic();
        // The count covers the whole test, so it stays at 1 if the second choice sent nothing.
        QCOMPARE(m_core->Sends(10).size(), 1);
    }

    void headPic_onlyOwnKey()
    {
        auto window = Open(1, QStringLiteral("20002"));
        // No callback is registered for a chooser, so the call has to return by itself without
        // opening one.
        window->onbtnUpdatePic();
        QVERIFY(!window->HeadPicChooser());
        QVERIFY(m_core->Sends(10).isEmpty());
    }

    // ---- Room card ----------------------------------------------------------

    void card_ownKeyExact_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("editable");
        // Both rows lead to the same key: 10020 with room 17 and 100201 with room 7 each give
        // "1002017".
        QTest::newRow("own") << QString::fromLatin1(kOwnId) << 17 << true;
        QTest::newRow("user 100201 in room 7") << "100201" << 7 << false;
    }
    void card_ownKeyExact()
    {
        QFETCH(QString, account);
        QFETCH(int, room);
        QFETCH(bool, editable);
        auto window = Open(3, account, room);
        // As the key is the same in both rows and starts with the own account, neither it nor its
        // beginning tells whose card it is. Only own account plus room number does: "10020" + "17"
        // matches, while "10020" + "7" gives "100207".
        QCOMPARE(window->Key(), QStringLiteral("1002017"));
        QCOMPARE(!window->Form()->btnOk->isHidden(), editable);
        QCOMPARE(!window->Form()->leRoomName->isReadOnly(), editable);
        // The sex is locked in both rows, so even the own card does not let it be changed.
        QVERIFY(!window->Form()->conBoxRoomSex->isEnabled());
    }

    void card_replyAndSave()
    {
        // Declared before the dialog, so it is destroyed after it and the pointer handed over
        // stays valid.
        RecordingRoomWindow room;
        auto window = Open(3, QString::fromLatin1(kOwnId), 7, &room);
        QSignalSpy closed(window.get(), &UserInformationDialog::UserInfoDlgClose);
        m_core->File(window->Key(), 4212, RoomCard(QString::fromLatin1(kOwnId), 7, QStringLiteral("群名片")));
        QTRY_COMPARE_WITH_TIMEOUT(window->Form()->leRoomName->text(), QStringLiteral("群名片"), 5000);
        // RoomCard writes sex 1 unless told otherwise, which is shown as 女.
        QCOMPARE(window->Form()->conBoxRoomSex->currentText(), QStringLiteral("女"));
        QCOMPARE(window->Form()->plainTextEdit->toPlainText(), QStringLiteral("备注"));

        // A card name of blanks only is refused: the error label appears and message 100 is not
        // sent.
        window->Form()->leRoomName->setText(QStringLiteral("  "));
        window->Form()->btnOk->click();
        QVERIFY(!window->Form()->labErr->isHidden());
        QVERIFY(m_core->Sends(100).isEmpty());

        const QString longCard = QString(11, QChar(0x4E2D)); // 33 bytes: cut to 10 characters
        window->Form()->leRoomName->setText(longCard);
        // The remark field is 128 bytes wide, so 130 letters are cut to 127.
        window->Form()->plainTextEdit->setPlainText(QString(130, 'r'));
        window->Form()->btnOk->click();
        const QList<Sent> sent = m_core->Sends(100);
        QCOMPARE(sent.size(), 1);
        // The compared part is 4 + 12 + 4 + 32 + 128 = 180 bytes at the end of the body; anything
        // in front of it is not checked.
        const QByteArray body = sent.first().body.right(180);
        const QByteArray expected = LeWriter()
                                        .u32(0)
                                        .text(QString::fromLatin1(kOwnId), 12)
                                        .u32(7)
                                        .text(QString(10, QChar(0x4E2D)), 32)
                                        .text(QString(127, 'r'), 128)
                                        .data();
        QCOMPARE(body.toHex(), expected.toHex());
        // The room window is told the shortened card, the same text that was sent, and not what
        // had been typed.
        QCOMPARE(room.cards,
                 QStringList{QString::fromLatin1(kOwnId) + QLatin1Char(' ') + QString(10, QChar(0x4E2D))});
        QCOMPARE(closed.count(), 1);
        // Saving closes the window, and the signal names it by its key, account 10020 followed by
        // room 7.
        QCOMPARE(closed.first().first().toString(), QStringLiteral("100207"));
    }

    // ---- Two windows --------------------------------------------------------

    void twoWindows_areaListsIndependent()
    {
        // Captured before the first window opens, so that messages from opening and from closing
        // either window's access to the area table are both seen.
        CapturedLog::Scope log;
        auto own = OpenOwnAnswered();
        QVERIFY(own);
        auto other = Open(1, QStringLiteral("20002"));
        Profile p;
        p.area = 440100;
        m_core->File(QStringLiteral("20002"), 4107, PersonalInfo(QStringLiteral("20002"), p));
        QTRY_COMPARE_WITH_TIMEOUT(other->Form()->comboBoxCity->currentText(), QStringLiteral("广州市"), 5000);
        // The second window has moved its lists to another province by now; the first must still
        // show its own county.
        QCOMPARE(own->Form()->comboBoxCounty->currentText(), QStringLiteral("雁塔区"));
        // Closes the second window while the first goes on. If they shared one connection, the
        // queries below would find it gone and return empty lists.
        other.reset();
        // The own window still reads the table.
        own->Form()->comboBoxProvince->setCurrentIndex(
            own->Form()->comboBoxProvince->findText(QStringLiteral("广东省")));
        // The city list is refilled while the province is being set, so it can be read at once
        // without a wait.
        QCOMPARE(Items(own->Form()->comboBoxCity), QStringList{QStringLiteral("广州市")});
        own->Form()->comboBoxProvince->setCurrentIndex(
            own->Form()->comboBoxProvince->findText(QStringLiteral("澳门")));
        // A province without cities puts the single entry "无" into both lists below it, and the
        // address then consists of the province alone.
        QCOMPARE(Items(own->Form()->comboBoxCity), QStringList{QStringLiteral("无")});
        QCOMPARE(Items(own->Form()->comboBoxCounty), QStringList{QStringLiteral("无")});
        QCOMPARE(own->Form()->labelAddress->text(), QStringLiteral("澳门"));
        QVERIFY(!log.Contains(QStringLiteral("connect is err")));
        // Qt begins its warnings about duplicate or still used connection names with this class
        // name, so its absence shows that each connection was named and removed properly.
        QVERIFY(!log.Contains(QStringLiteral("QSqlDatabasePrivate")));
    }
};

QTEST_MAIN(TestUserInformationDialog)
#include "tst_userinformationdialog.moc"
