// The problem-report window: the input limits applied while typing, the
// three submit checks, request 37 against bytes built here, the success
// notice, a refused hand-over and the close button.

#include "settings/questionfeedbackdialog.h"

#include "WidgetKit/mylabel.h"
#include "WidgetKit/newnoticedlg.h"
#include "core/imchatsch.h"

#include "capturedlog.h"
#include "dialogwatch.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;

constexpr unsigned kCmdLink = 2;

// Typed as the keyboard would, one character a key.
void TypeText(QWidget *widget, const QString &text)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the field's limits have run before the next character is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

QString Repeat(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

// Each case gets a new dialog on top of a fresh MainWindowFixture. The tests find widgets by
// object name, type and click as a user would, then look at three outcomes: the CloseDlg signal,
// the notices, and the messages the fixture recorded for command 37. Nothing here talks to a
// server.
class TestQuestionFeedbackDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_sizesNamesAndHiddenHints();
    void limits_cutWhileTyping_data();
    void limits_cutWhileTyping();
    void contentBox_placeholderGoesAndComesBack();
    void submit_checks_data();
    void submit_checks();
    void submit_queuesOne37AndShowsSuccess();
    void submit_refusedKeepsTextsShowsNoSuccess();
    void closeButton_onlyEmitsCloseDlg();

private:
    // Stops the whole run when a name is missing, since QVERIFY cannot be used in a function that
    // returns a value. Callers can therefore use the result without a null check.
    template <typename T> T *Child(const char *name) const
    {
        T *child = m_dlg->findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    void EnterContent(const QString &text);
    QList<QByteArray> Sent37() const;

    MainWindowFixture m_fx;
    std::unique_ptr<QuestionFeedbackDialog> m_dlg;
};

void TestQuestionFeedbackDialog::init()
{
    // The fixture comes up before the dialog and, in cleanup(), goes down after it, so the dialog
    // never outlives what the fixture provides.
    m_fx.SetUp();
    m_dlg = std::make_unique<QuestionFeedbackDialog>();
}

void TestQuestionFeedbackDialog::cleanup()
{
    m_dlg.reset();
    m_fx.TearDown();
}

// Sends the focus event by hand because the box drops its placeholder on FocusIn; without it the
// text would be typed into the placeholder. This also works when the window has no real focus.
void TestQuestionFeedbackDialog::EnterContent(const QString &text)
{
    auto *box = Child<QTextEdit>("teContent");
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &focusIn);
    TypeText(box, text);
}

// Returns the declared bytes of every recorded message 37 on this link, so callers can check the
// count and the content alike.
QList<QByteArray> TestQuestionFeedbackDialog::Sent37() const
{
    QList<QByteArray> out;
    for (const MainWindowFixture::Sent &sent : m_fx.SentOf(37, kCmdLink))
        out << sent.declared;
    return out;
}

void TestQuestionFeedbackDialog::form_sizesNamesAndHiddenHints()
{
    QCOMPARE(m_dlg->objectName(), QStringLiteral("QuestionFeedbackDialog"));
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("问题反馈"));
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(m_dlg->minimumSize(), QSize(645, 457));
    QCOMPARE(m_dlg->maximumSize(), QSize(645, 457));
    QCOMPARE(Child<QLabel>("labDialogTitle")->text(), QStringLiteral("用户反馈"));
    QCOMPARE(Child<QPushButton>("btnCommit")->text(), QStringLiteral("提 交"));
    QCOMPARE(Child<QPushButton>("btnCommit")->size(), QSize(70, 27));
    QCOMPARE(Child<QPushButton>("btnTestCode")->text(), QStringLiteral("看不清，换一张"));
    QCOMPARE(Child<MyLabel>("mylabCode")->size(), QSize(100, 40));
    QCOMPARE(Child<QTextEdit>("teContent")->toPlainText(), QuestionFeedbackDialog::Placeholder());
    for (const char *field : {"leTitle", "leTestCode"})
        QCOMPARE(Child<QLineEdit>(field)->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(Child<QTextEdit>("teContent")->contextMenuPolicy(), Qt::NoContextMenu);
    // The window has to be shown first: a child of a hidden window is never visible, so the two
    // checks below would pass whatever the hints' own state.
    m_dlg->show();
    QVERIFY(!Child<QWidget>("proTitleWid")->isVisible());
    QVERIFY(!Child<QWidget>("proContentWid")->isVisible());
    QCOMPARE(Child<QLabel>("labII")->text(), QStringLiteral("标题不能为空"));
    QCOMPARE(Child<QLabel>("labv")->text(), QStringLiteral("内容不能为空"));
    QCOMPARE(m_dlg->CodeLabel()->GetCheckCode().size(), 4);
}

void TestQuestionFeedbackDialog::limits_cutWhileTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");

    // This character takes 3 bytes in UTF-8 and a letter takes 1, which is why the title keeps 31
    // letters but only ten of these: ten are 30 bytes, an eleventh would make 33.
    const QString han = QStringLiteral("问");
    QTest::newRow("title 31 letters") << "leTitle" << false << QString(31, 'a') << QString(31, 'a');
    QTest::newRow("title 32nd letter") << "leTitle" << false << QString(32, 'a') << QString(31, 'a');
    QTest::newRow("title ten chinese") << "leTitle" << false << Repeat(han, 10) << Repeat(han, 10);
    QTest::newRow("title eleventh chinese") << "leTitle" << false << Repeat(han, 11) << Repeat(han, 10);
    // Twelve characters are 36 bytes, and a cut at exactly 31 would split the eleventh. The text
    // must end on a whole character, at 30 bytes.
    QTest::newRow("title pasted twelve chinese") << "leTitle" << true << Repeat(han, 12) << Repeat(han, 10);
    QTest::newRow("content 42 chinese") << "teContent" << false << Repeat(han, 42) << Repeat(han, 42);
    // 42 characters are 126 bytes and fit; the 43rd would bring the text to 129 and is dropped.
    QTest::newRow("content 43rd chinese") << "teContent" << false << Repeat(han, 43) << Repeat(han, 42);
    // The code is limited to four characters, whether they arrive together or one by one.
    QTest::newRow("code pasted six") << "leTestCode" << true << QStringLiteral("ab3kxy")
                                     << QStringLiteral("ab3k");
    QTest::newRow("code typed five") << "leTestCode" << false << QStringLiteral("ab3kx")
                                     << QStringLiteral("ab3k");
}

void TestQuestionFeedbackDialog::limits_cutWhileTyping()
{
    QFETCH(QString, field);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, kept);

    // The content rows are typed only, so the paste column is not looked at here.
    if (field == QLatin1String("teContent")) {
        auto *box = Child<QTextEdit>("teContent");
        EnterContent(input);
        QCOMPARE(box->toPlainText(), kept);
        return;
    }
    auto *edit = m_dlg->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // insert() puts the whole text in with one change, as a paste does, so the limit must cut
    // several characters at once and not just refuse the last one.
    if (paste)
        edit->insert(input);
    else
        TypeText(edit, input);
    QCOMPARE(edit->text(), kept);
}

void TestQuestionFeedbackDialog::contentBox_placeholderGoesAndComesBack()
{
    auto *box = Child<QTextEdit>("teContent");
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &focusIn);
    QVERIFY(box->toPlainText().isEmpty());
    QVERIFY(box->styleSheet().contains(QLatin1String("#565656")));
    // The box is still empty at this point, which is the condition for the placeholder to return.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &focusOut);
    QCOMPARE(box->toPlainText(), QuestionFeedbackDialog::Placeholder());
    QVERIFY(box->styleSheet().contains(QLatin1String("color:#d3d2d2")));

    // Typed text survives leaving the box.
    EnterContent(QStringLiteral("掉线"));
    QApplication::sendEvent(box, &focusOut);
    QCOMPARE(box->toPlainText(), QStringLiteral("掉线"));
}

void TestQuestionFeedbackDialog::submit_checks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content"); // typed into the box; "<placeholder>" leaves it alone
    QTest::addColumn<QString>("code");    // "upper" / "lower" the drawn code, else typed as is
    QTest::addColumn<bool>("titleHint");
    QTest::addColumn<bool>("contentHint");
    QTest::addColumn<bool>("wrongCode");
    QTest::addColumn<bool>("sent");

    // The checks stop at the first failure: with both fields blank the content hint stays hidden.
    // Blank includes text made only of spaces.
    QTest::newRow("blank title and content: only the title hint")
        << "   "
        << "  "
        << "lower" << true << false << false << false;
    QTest::newRow("blank content") << "登录"
                                   << "   "
                                   << "lower" << false << true << false << false;
    QTest::newRow("placeholder left") << "登录"
                                      << "<placeholder>"
                                      << "lower" << false << true << false << false;
    // Only a box holding exactly the placeholder counts as empty. The same words typed with more
    // text behind them are sent.
    QTest::newRow("placeholder among text is content")
        << "登录" << QuestionFeedbackDialog::Placeholder() + QStringLiteral("掉线") << "lower" << false
        << false << false << true;
    QTest::newRow("wrong code") << "登录"
                                << "掉线"
                                << "0000" << false << false << true << false;
    // The code is compared without regard to case.
    QTest::newRow("code in capitals matches") << "登录"
                                              << "掉线"
                                              << "upper" << false << false << false << true;
}

void TestQuestionFeedbackDialog::submit_checks()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, code);
    QFETCH(bool, titleHint);
    QFETCH(bool, contentHint);
    QFETCH(bool, wrongCode);
    QFETCH(bool, sent);

    NoticeRecorder notices;
    m_dlg->show();
    TypeText(Child<QLineEdit>("leTitle"), title);
    if (content != QLatin1String("<placeholder>"))
        EnterContent(content);
    const QString drawn = m_dlg->CodeLabel()->GetCheckCode();
    const QString typed = code == QLatin1String("upper")   ? drawn.toUpper()
                          : code == QLatin1String("lower") ? drawn
                                                           : code;
    // The code is random, so it could be drawn as "0000", and the row would then submit a correct
    // code. QSKIP leaves out just this row.
    if (typed == drawn && wrongCode)
        QSKIP("the drawn code happens to be the wrong code of the row");
    Child<QLineEdit>("leTestCode")->setText(typed);
    // Taken before the click because the box may hold the placeholder, spaces or typed text, and a
    // rejected submit must leave it exactly as it was.
    const QString contentBefore = Child<QTextEdit>("teContent")->toPlainText();

    QSignalSpy closed(m_dlg.get(), &QuestionFeedbackDialog::CloseDlg);
    // A NewNoticeDlg appears only for an accepted report, so the result doubles as the success
    // flag. The message about a wrong code is read from the recorder instead.
    const bool success = RunHandlerExec<NewNoticeDlg>([&] { Child<QPushButton>("btnCommit")->click(); },
                                                      [](NewNoticeDlg *notice) { notice->close(); });
    QCOMPARE(success, sent);
    QCOMPARE(Sent37().size(), sent ? 1 : 0);
    QCOMPARE(closed.count(), sent ? 1 : 0);
    // The rest looks at what a rejected submit leaves behind, which has no meaning once the window
    // has closed itself.
    if (sent)
        return;
    QCOMPARE(Child<QWidget>("proTitleWid")->isVisible(), titleHint);
    QCOMPARE(Child<QWidget>("proContentWid")->isVisible(), contentHint);
    QCOMPARE(Child<QLineEdit>("leTitle")->text(), title);
    QCOMPARE(Child<QTextEdit>("teContent")->toPlainText(), contentBefore);
    if (wrongCode) {
        QCOMPARE(notices.Texts(), QStringList{QStringLiteral("验证码错误，请重新输入")});
        QCOMPARE(notices.notices.first().title, QStringLiteral("系统提示"));
        // A wrong code costs the user only the code: the box is emptied and a new code is drawn,
        // while title and content were checked above to be unchanged.
        QVERIFY(Child<QLineEdit>("leTestCode")->text().isEmpty());
        QVERIFY(m_dlg->CodeLabel()->GetCheckCode() != drawn);
    } else {
        // When title or content fails, the code is not judged at all, so the typed one stays and
        // no notice appears.
        QVERIFY(notices.notices.isEmpty());
        QCOMPARE(Child<QLineEdit>("leTestCode")->text(), typed);
    }

    // Editing the field hides its hint.
    if (titleHint) {
        TypeText(Child<QLineEdit>("leTitle"), QStringLiteral("x"));
        QVERIFY(!Child<QWidget>("proTitleWid")->isVisible());
    }
    if (contentHint) {
        TypeText(Child<QTextEdit>("teContent"), QStringLiteral("x"));
        QVERIFY(!Child<QWidget>("proContentWid")->isVisible());
    }
}

void TestQuestionFeedbackDialog::submit_queuesOne37AndShowsSuccess()
{
    m_dlg->show();
    // Title and content carry outer spaces on purpose. The bytes compared further down contain
    // them, so trimming may decide whether a field is blank but must not change what is sent.
    const QString title = QStringLiteral(" 无法登录 ");
    const QString content = QStringLiteral("点击登录后没有反应 请处理 ");
    Child<QLineEdit>("leTitle")->setText(title);
    EnterContent(content);
    Child<QLineEdit>("leTestCode")->setText(m_dlg->CodeLabel()->GetCheckCode().toUpper());

    QSignalSpy closed(m_dlg.get(), &QuestionFeedbackDialog::CloseDlg);
    QString shown;
    QString noticeTitle;
    // The callback runs while the notice is open inside the click handler. It has to close the
    // notice, or click() would not return.
    QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { Child<QPushButton>("btnCommit")->click(); },
                                         [&](NewNoticeDlg *notice) {
                                             for (QLabel *label : notice->findChildren<QLabel *>())
                                                 noticeTitle += label->text() + QLatin1Char('|');
                                             // Tooltips of the notice and of all its children are
                                             // joined, so the check does not depend on which
                                             // widget carries the message.
                                             shown = notice->toolTip();
                                             for (QWidget *w : notice->findChildren<QWidget *>())
                                                 shown += w->toolTip();
                                             // Nothing is closed before the user closes the notice.
                                             QVERIFY(closed.isEmpty());
                                             notice->close();
                                         }));
    QVERIFY(noticeTitle.contains(QStringLiteral("问题反馈")));
    QVERIFY(shown.contains(QStringLiteral("问题反馈成功！")));
    // The body is three fixed-width fields: 12 bytes for the account, 32 for the title and 1024
    // for the content, 1068 together. A short text does not shorten the message.
    const QByteArray golden = LeWriter()
                                  .text(QString::fromLatin1(MailboxBytes::kOwnId), 12)
                                  .text(title, 32)
                                  .text(content, 1024)
                                  .data();
    QCOMPARE(golden.size(), 1068);
    QCOMPARE(Sent37(), QList<QByteArray>{golden});
    // The signal comes once, after the notice is gone, and the dialog hides itself as well.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_dlg->isVisible());
}

void TestQuestionFeedbackDialog::submit_refusedKeepsTextsShowsNoSuccess()
{
    m_dlg->show();
    Child<QLineEdit>("leTitle")->setText(QStringLiteral("标题"));
    EnterContent(QStringLiteral("内容"));
    Child<QLineEdit>("leTestCode")->setText(m_dlg->CodeLabel()->GetCheckCode());
    IMChatSch *scheduler = g_IMChatSch;
    g_IMChatSch = nullptr; // the hand-over is refused
    QSignalSpy closed(m_dlg.get(), &QuestionFeedbackDialog::CloseDlg);
    // The capture must be in place before the click, since the refusal is reported only in the
    // log.
    LogScope log;
    const bool noticeShown =
        RunHandlerExec<NewNoticeDlg>([&] { Child<QPushButton>("btnCommit")->click(); },
                                     [](NewNoticeDlg *notice) { notice->close(); }, 1000);
    // Put back before the first check: a failing QVERIFY returns at once and would leave the
    // global null for the teardown and later cases.
    g_IMChatSch = scheduler;
    QVERIFY(!noticeShown);
    QVERIFY(closed.isEmpty());
    QVERIFY(log.Contains(QStringLiteral("question feedback was not queued")));
    // The user can try again without retyping, because the texts stay and the window remains open.
    QCOMPARE(Child<QLineEdit>("leTitle")->text(), QStringLiteral("标题"));
    QCOMPARE(Child<QTextEdit>("teContent")->toPlainText(), QStringLiteral("内容"));
    QVERIFY(m_dlg->isVisible());
}

// The close button leaves the window visible and only signals; hiding it is up to the receiver of
// CloseDlg. A successful submit differs, as it hides the window too.
void TestQuestionFeedbackDialog::closeButton_onlyEmitsCloseDlg()
{
    m_dlg->show();
    QSignalSpy closed(m_dlg.get(), &QuestionFeedbackDialog::CloseDlg);
    Child<QPushButton>("btnClose")->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_dlg->isVisible());
    QVERIFY(Sent37().isEmpty());
}

QTEST_MAIN(TestQuestionFeedbackDialog)
#include "tst_questionfeedbackdialog.moc"
