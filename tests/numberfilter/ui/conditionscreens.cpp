// Shows Sievo's main dialog as the program builds it and saves a picture of
// it on each of the four condition tabs of both plays into the folder given
// as the first argument; prints every caption the layout cuts off. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" numberfilter_condition_screens /tmp/shots

#include "sievostartup.h"

#include "filterengine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTranslator>

namespace {

// Captions narrower than they need on the shown pages.
QStringList CutCaptions(QWidget &root)
{
    QStringList out;
    for (QWidget *w : root.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        // A trailing blank shows nothing: only the visible text has to fit.
        const QFontMetrics metrics(w->font());
        const int need = w->sizeHint().width() - metrics.horizontalAdvance(text) +
                         metrics.horizontalAdvance(text.trimmed());
        if (!text.isEmpty() && w->width() < need)
            out << QStringLiteral("%1 \"%2\" %3 < %4").arg(w->objectName(), text).arg(w->width()).arg(need);
        if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                if (!bar->rect().contains(bar->tabRect(i)))
                    out << QStringLiteral("tab \"%1\" of %2").arg(bar->tabText(i), bar->objectName());
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outDir);
    QTranslator translator;
    translator.load(QStringLiteral(":/qt_zh_CN.qm"));
    app.installTranslator(&translator);

    FilterEngine engine;
    SievoStartup startup(engine);
    SelectNumberTool &tool = startup.tool;
    tool.move(20, 20);
    tool.show();
    QTextStream out(stdout);
    int cut = 0;
    auto *play = tool.findChild<QComboBox *>("comSelLottery");
    auto *tabs = tool.findChild<QTabWidget *>("tabPageCon");
    for (int p = 0; p < 2; ++p) {
        play->setCurrentIndex(p);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QString path = QStringLiteral("%1/sievo-play%2-tab%3.png").arg(outDir).arg(p).arg(t);
            tool.grab().save(path);
            out << path << '\n';
            for (const QString &c : CutCaptions(tool)) {
                out << "  cut off: " << c << '\n';
                ++cut;
            }
        }
    }
    // The pages of the advanced-kill tab of the three-star play, checked and saved too.
    play->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    auto *straight = tool.findChild<QTabWidget *>("straightSel");
    for (int t = 0; straight && t < straight->count(); ++t) {
        straight->setCurrentIndex(t);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString path = QStringLiteral("%1/sievo-play0-tab3-page%2.png").arg(outDir).arg(t);
        tool.grab().save(path);
        out << path << '\n';
        for (const QString &c : CutCaptions(tool)) {
            out << "  cut off: " << c << '\n';
            ++cut;
        }
    }
    straight->setCurrentIndex(0);
    app.removeTranslator(&translator);
    return cut == 0 ? 0 : 1;
}
