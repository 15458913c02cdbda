// Sievo tried as a new user would, on a real X display (Xvfb): the built
// program is started with a home of its own and driven only through X input
// (XTEST clicks and keys). Where to click is read from a main dialog built in
// this process in the same state, on the same display and font, never shown;
// the real window is found by its title. Two runs: three-star with picked
// digits and five-star with a .txt list loaded through the open dialog in
// big-base mode. Each sets conditions on every tab, filters, saves through
// the real save dialog and ends with Escape. The saved file must equal a
// fresh engine's result for the same input and entries, cut into 40- or
// 60-byte CR LF lines, and the exit code must be 0. Screenshots of the four
// tabs after each run's filter go to the output folder.
//
// Not a test: run it as
//   xvfb-run -a -s "-screen 0 1280x1024x24" sievo_xrun <Sievo binary> <output folder>
#include "xinputdriver.h"

#include "selectnumbertool.h"
#include "selsmllballwid.h"
#include "smallball.h"

#include "filterengine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

int failures = 0;

void Check(bool ok, const QString &what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", qPrintable(what));
    if (!ok)
        ++failures;
}

// Waits for the program to take an input in; the program under test runs in another process.
void Settle(int ms = 250)
{
    QTest::qWait(ms);
}

// Waits, within a generous bound for a loaded machine, until what the program shows meets @p done.
template <class Done> bool WaitFor(Done done)
{
    for (int i = 0; i < 300; ++i) {
        if (done())
            return true;
        Settle(100);
    }
    return done();
}

class Run
{
public:
    Run(XInputDriver &driver, const QString &program, const QString &outFolder)
        : x(driver), sievo(program), out(outFolder)
    {
        reference.SetFileDialogs(Sievo::FileDialogs{}); // its own clicks ask no file
        reference.setAttribute(Qt::WA_DontShowOnScreen);
        reference.show();
    }

    bool Start(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(sievo, QStringList());
        if (!process.waitForStarted())
            return false;
        // A sanitizer build on a loaded machine takes its time to show the window.
        for (int i = 0; i < 600; ++i) {
            if (x.FindWindow(QStringLiteral("Sievo"), &origin)) {
                Settle(1000);
                return true;
            }
            Settle(100);
        }
        return false;
    }

    QPoint Centre(QWidget *w) const { return origin + w->mapTo(&reference, w->rect().center()); }
    template <class T> T *W(const char *name) const
    {
        T *w = reference.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }

    // The reference follows the clicks that change what is shown, so that the
    // next centres are those of the real window; it never filters or saves.
    void Click(const char *name, bool follow = true)
    {
        auto *w = W<QAbstractButton>(name);
        x.Click(Centre(w));
        if (follow)
            w->click();
        Settle();
    }
    void Ball(int row, int digit)
    {
        SmallBall *ball = reference.BallRows().at(row)->Balls().at(digit);
        x.Click(Centre(ball));
        Settle(120);
    }
    void Tab(int index)
    {
        auto *tabs = W<QTabWidget>("tabPageCon");
        x.Click(origin + tabs->tabBar()->mapTo(&reference, tabs->tabBar()->tabRect(index).center()));
        tabs->setCurrentIndex(index);
        Settle();
    }
    void SubTab(const char *tabWidget, int index)
    {
        auto *tabs = W<QTabWidget>(tabWidget);
        x.Click(origin + tabs->tabBar()->mapTo(&reference, tabs->tabBar()->tabRect(index).center()));
        tabs->setCurrentIndex(index);
        Settle();
    }
    void TypeInto(const char *name, const QString &text)
    {
        x.Click(Centre(W<QWidget>(name)));
        Settle(120);
        x.Type(text);
        Settle();
    }
    // Opens the drop-down list and moves down to the item, as with the keyboard. The keys wait for the
    // list to show (on a closed box they would change the item at once), and the next input for the list
    // to close (a click beside an open list only closes it).
    bool Choose(const char *name, int index)
    {
        auto *box = W<QComboBox>(name);
        const int shown = x.ShownWindows();
        x.Click(Centre(box));
        if (!WaitFor([&] { return x.ShownWindows() > shown; }))
            return false;
        Settle();
        for (int i = box->currentIndex(); i < index; ++i) {
            x.Key("Down");
            Settle(80);
        }
        x.Key("Return");
        box->setCurrentIndex(index);
        const bool closed = WaitFor([&] { return x.ShownWindows() == shown; });
        Settle();
        return closed;
    }
    // Answers a file dialog titled as Sievo asks: the name typed into its name field, then Return.
    bool AnswerFileDialog(const QString &path)
    {
        const QString title = QStringLiteral("Open Address Book");
        QPoint at;
        if (!WaitFor([&] { return x.FindWindow(title, &at); }))
            return false;
        // Keys typed before the dialog has the keyboard would be lost.
        if (!WaitFor([&] { return x.HasFocus(title); }))
            return false;
        Settle();
        x.Type(path);
        Settle();
        x.Key("Return");
        const bool gone = WaitFor([&] { return !x.FindWindow(title, &at); });
        Settle();
        return gone;
    }
    void Screens(const QString &stem)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        for (int tab = 0; tab < 4; ++tab) {
            Tab(tab);
            Settle(400);
            const QPixmap shot =
                screen->grabWindow(0, origin.x(), origin.y(), reference.width(), reference.height());
            const QString file = QDir(out).filePath(QStringLiteral("%1-tab%2.png").arg(stem).arg(tab));
            Check(shot.save(file), QStringLiteral("screenshot %1").arg(file));
        }
    }
    bool EndWithEscape()
    {
        x.Click(Centre(W<QWidget>("labLotteryTitle")));
        Settle();
        x.Key("Escape");
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    XInputDriver &x;
    QString sievo;
    QString out;
    FilterEngine referenceEngine;
    SelectNumberTool reference{referenceEngine};
    QProcess process;
    QPoint origin;
};

// The preview text cut as the result file is: full chunks each followed by CR LF, the rest without.
QByteArray CutIntoLines(const QString &result, int width)
{
    const QByteArray bytes = result.trimmed().toLatin1();
    QByteArray out;
    int p = 0;
    for (; p + width <= bytes.size(); p += width)
        out += bytes.mid(p, width) + "\r\n";
    out += bytes.mid(p);
    return out;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

// Sievo writes the file after its dialog has gone, in its own time: the file
// is read until it holds what is wanted, within a generous bound.
bool Saved(const QString &path, const QByteArray &want)
{
    return WaitFor([&] { return Read(path) == want; });
}

void ThreeStar(XInputDriver &x, const QString &sievo, const QString &out, const QString &home)
{
    Run run(x, sievo, out);
    Check(run.Start(home), QStringLiteral("three-star: Sievo's window is shown"));
    const QList<QList<int>> picks{{1, 2, 3, 5, 8}, {0, 2, 4, 6, 9}, {1, 3, 5, 7}};
    for (int row = 0; row < 3; ++row)
        for (int digit : picks[row])
            run.Ball(row, digit);

    run.Tab(0);
    run.Click("CB_Three_10");
    run.Click("Combin_cB_0");
    run.Tab(1);
    run.Click("ElimSumNum_cBspan_2");
    run.Tab(2);
    run.Click("Elim_OE_cB_I");
    run.Tab(3);
    run.TypeInto("tE_ThreeStraight", QStringLiteral("123 205"));
    run.TypeInto("MatchFilter_le_text", QStringLiteral("135"));
    run.Click("MatchFilter_cB_0");
    run.Click("MatchFilter_cB_1");
    run.Click("MatchFilter_Btn_Add");
    run.Click("btnColation", false);
    run.Screens(QStringLiteral("three"));

    const QString saved = QDir(out).filePath(QStringLiteral("three.txt"));
    QFile::remove(saved);
    run.Click("Btn_siftResult_Save", false);
    Check(run.AnswerFileDialog(saved), QStringLiteral("three-star: the save dialog came"));

    FilterEngine oracle;
    for (int i = 0; i < 3; ++i)
        for (int digit : picks[i])
            oracle.AddDigit(2 - i, digit);
    oracle.AddCondition(INDEX_SUM, QStringLiteral("10"));
    oracle.AddCondition(INDEX_NUM_TYPE, QStringLiteral("6"));
    oracle.AddCondition(INDEX_SPAN, QStringLiteral("2"));
    oracle.AddCondition(INDEX_ODD_EVEN, QStringLiteral("333"));
    oracle.SetCondition(INDEX_KILL_STRAIGHT, QStringLiteral("123 205"));
    oracle.AddCondition(INDEX_MATCH_FILTER, QStringLiteral("号码:135 出数:0,1"));
    oracle.Collate();
    QString result;
    oracle.GetResult(0, result);
    const QByteArray want = CutIntoLines(result, 40);
    std::printf("three-star: %d numbers kept\n", int(result.count(QLatin1Char(' '))));
    Check(!want.isEmpty() && Saved(saved, want),
          QStringLiteral("three-star: the saved file is the oracle's result"));
    Check(run.EndWithEscape(), QStringLiteral("three-star: Escape ends Sievo with code 0"));
}

void FiveStar(XInputDriver &x, const QString &sievo, const QString &out, const QString &home)
{
    QStringList items;
    for (int i = 0; i < 300; ++i)
        items << QStringLiteral("%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
    const QString listFile = QDir(out).filePath(QStringLiteral("five-list.txt"));
    {
        QFile f(listFile);
        f.open(QIODevice::WriteOnly);
        f.write(items.join(QStringLiteral("\r\n")).toLatin1());
    }

    Run run(x, sievo, out);
    Check(run.Start(home), QStringLiteral("five-star: Sievo's window is shown"));
    Check(run.Choose("comSelLottery", 1), QStringLiteral("five-star: the lottery list opened and closed"));
    run.Click("btnBigBottom");
    run.Click("btnLoadText", false);
    Check(run.AnswerFileDialog(listFile), QStringLiteral("five-star: the open dialog came"));

    run.Tab(0);
    run.Click("CB_Five_20");
    run.Click("Com_Five_3");
    run.Tab(1);
    run.Click("CB_Five_AC_5");
    run.Tab(2);
    Check(run.Choose("Com_Five_MM_II", 1) && run.Choose("Com_Five_MM_III", 1),
          QStringLiteral("five-star: the two lists of the third tab opened and closed"));
    run.Click("btnFiveMM");
    run.Tab(3);
    run.SubTab("FiveTabWidget", 0);
    run.TypeInto("tE_FiveStraight", items.mid(0, 3).join(QLatin1Char(' ')));
    run.Click("btnColation", false);
    run.Screens(QStringLiteral("five"));

    const QString saved = QDir(out).filePath(QStringLiteral("five.txt"));
    QFile::remove(saved);
    run.Click("Btn_siftResult_Save", false);
    Check(run.AnswerFileDialog(saved), QStringLiteral("five-star: the save dialog came"));

    FilterEngine oracle;
    oracle.SetPlay(1);
    oracle.SetMode(1);
    oracle.SetBigBaseText(items.join(QLatin1Char(' ')));
    oracle.AddCondition(INDEX_SUM, QStringLiteral("20"));
    oracle.AddCondition(INDEX_CONSECUTIVE, QStringLiteral("10"));
    oracle.AddCondition(INDEX_AC, QStringLiteral("2"));
    oracle.AddCondition(INDEX_BIG_SMALL, QStringLiteral("01100"));
    oracle.SetCondition(INDEX_KILL_STRAIGHT, items.mid(0, 3).join(QLatin1Char(' ')));
    Check(!oracle.Collate(), QStringLiteral("five-star: the oracle takes the list"));
    QString result;
    oracle.GetResult(1, result);
    const QByteArray want = CutIntoLines(result, 60);
    std::printf("five-star: %d numbers kept\n", int(result.count(QLatin1Char(' '))));
    Check(!want.isEmpty() && Saved(saved, want),
          QStringLiteral("five-star: the saved file is the oracle's result"));
    Check(run.EndWithEscape(), QStringLiteral("five-star: Escape ends Sievo with code 0"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sievo_xrun <Sievo binary> <output folder>\n");
        return 2;
    }
    XInputDriver x;
    if (!x.Open()) {
        std::fprintf(stderr, "sievo_xrun: no X display with XTEST\n");
        return 2;
    }
    const QString sievo = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    QTemporaryDir home;
    ThreeStar(x, sievo, out, home.path());
    FiveStar(x, sievo, out, home.path());
    std::printf("sievo_xrun: %d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
