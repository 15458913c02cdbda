/*
 * Checks the picture viewer's arithmetic: window size, fitted picture size, zoom limits, arrows,
 * and the way to full size and back. Its tests give the dialog a made-up screen area before
 * SetPictrue, so the expected numbers don't depend on the real display. Pictures are written under
 * a user folder that init sets up and publishes through WidgetKit::SetOwner, and cleanup withdraws
 * that owner. The last test leaves the dialog aside and checks the signal of a clickable tile.
 */
#include "chatkitfixtures.h"
#include "picshowfram.h"
#include "showpictruedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

bool Shown(ShowPictrueDialog &dlg, const char *name)
{
    // isHidden reads the button's own flag, so it works although the dialog is never shown;
    // isVisible would be false for every child of an unshown window. The name must exist, since
    // the found pointer is used at once.
    return !dlg.findChild<QPushButton *>(name)->isHidden();
}

} // namespace

class TestShowPictrueDialog : public QObject
{
    Q_OBJECT

private:
    ChatOwner m_owner;
    std::unique_ptr<UserRoot> m_root;
    // Many expected sizes follow from this area: 70 pixels are kept free on each side, which
    // leaves 1780 x 940 for a picture.
    const QRect m_screen = QRect(0, 0, 1920, 1080);

    QString Picture(const QString &name, const QSize &size)
    {
        const QString path = m_root->folders.tempPath + "/" + name;
        WritePicture(path, size);
        return path;
    }

private slots:
    void init()
    {
        // The root comes first because the owner's folders are copied from it.
        m_root = std::make_unique<UserRoot>();
        m_owner.folders = m_root->folders;
        WidgetKit::SetOwner(&m_owner);
    }
    // The owner is a member of this object, so the global pointer to it is taken back after each
    // test.
    void cleanup() { WidgetKit::SetOwner(nullptr); }

    // The first window, 612 x 414, has room for 472 x 274 inside its margins. A side that is too
    // long gets the picture's length plus 140, while the other side becomes its first length plus
    // 140. So 1000x200 gives 1000 + 140 = 1140 by 414 + 140 = 554, drawn at y (554 - 200) / 2 =
    // 177.
    void layout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("draw");
        QTest::newRow("300x200 keeps the first size")
            << QSize(300, 200) << QSize(612, 414) << QPoint(156, 107);
        QTest::newRow("1000x200 only too wide") << QSize(1000, 200) << QSize(1140, 554) << QPoint(70, 177);
        QTest::newRow("300x600 only too high") << QSize(300, 600) << QSize(752, 740) << QPoint(226, 70);
        QTest::newRow("1000x300 both") << QSize(1000, 300) << QSize(1140, 440) << QPoint(70, 70);
    }
    void layout()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        QFETCH(QPoint, draw);
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString path = Picture("p.png", picture);
        dlg.SetPictrue(path, {path});
        QCOMPARE(dlg.size(), window);
        QCOMPARE(dlg.PictrueSize(), picture);
        QCOMPARE(dlg.DrawPos(), draw);
        if (window != QSize(612, 414)) // a picture that fits leaves the window where it was
            QCOMPARE(dlg.pos(), QPoint((1920 - window.width()) / 2, (1080 - window.height()) / 2));
        QVERIFY(Shown(dlg, "pushButtonShowMax"));
        QVERIFY(!Shown(dlg, "pushButtonShowMin"));
        QCOMPARE(dlg.NormalSize(), window);
    }

    void largerThanTheScreenOpensMaximised()
    {
        ShowPictrueDialog dlg;
        // The area starts at y 30, so the test also sees whether the window takes over the offset
        // and not just the size.
        dlg.SetScreenArea(QRect(0, 30, 1920, 1050));
        const QString path = Picture("huge.png", QSize(3000, 2000));
        dlg.SetPictrue(path, {path});
        QCOMPARE(dlg.geometry(), QRect(0, 30, 1920, 1050));
        // Height is the limit: 1050 - 140 = 910, and 910 * 3000 / 2000 = 1365.
        QCOMPARE(dlg.PictrueSize(), QSize(1365, 910)); // into 1780 x 910
        QVERIFY(!Shown(dlg, "pushButtonShowMax"));
        QVERIFY(Shown(dlg, "pushButtonShowMin"));
        dlg.onClickShowMin();
        // Going back keeps the size of the whole area here, unlike in maximiseAndBack, where 612 x
        // 414 returns.
        QCOMPARE(dlg.size(), QSize(1920, 1050));
    }

    void zoomStopsAtBothEnds()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString path = Picture("p.png", QSize(300, 200));
        dlg.SetPictrue(path, {path});
        QSize last;
        int steps = 0;
        // The loop ends when a step no longer changes the size. An unset QSize is -1 x -1, so the
        // first round runs, and the step count keeps a zoom that never settles from hanging the
        // test.
        while (dlg.PictrueSize() != last && steps++ < 100) {
            last = dlg.PictrueSize();
            dlg.ZoomStep(-120);
        }
        QVERIFY(dlg.PictrueSize().width() <= 128);
        // The stop may lie up to one step below 128, hence a range and not an exact width.
        QVERIFY(dlg.PictrueSize().width() > 128 - 30);

        last = QSize();
        steps = 0;
        while (dlg.PictrueSize() != last && steps++ < 1000) {
            last = dlg.PictrueSize();
            // Zooming in goes through a real wheel event, so the dialog's event handling is
            // covered as well as ZoomStep.
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&dlg, &wheel);
        }
        // Capped at eight times the laid-out size on the longer side.
        QVERIFY(dlg.PictrueSize().width() <= 8 * 300);
        QVERIFY(dlg.PictrueSize().width() > 8 * 300 - 40);
        // A picture larger than the window shows its centre.
        QCOMPARE(dlg.DrawPos(), QPoint(0, 0));
        // With a width of 2400 in a window 612 wide, for example, the visible part would start at
        // (2400 - 612) / 2 = 894.
        QCOMPARE(dlg.SourcePos().x(), (dlg.PictrueSize().width() - dlg.width()) / 2);
    }

    void bigPictureZoomStaysWithinTheCap()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString path = Picture("12mp.jpg", QSize(4000, 3000));
        dlg.SetPictrue(path, {path});
        QCOMPARE(dlg.PictrueSize(), QSize(1253, 940)); // fitted into 1780 x 940
        for (int i = 0; i < 10; ++i)
            dlg.ZoomStep(120);
        // Ten steps must enlarge the picture noticeably, yet stay below 8 * 1253 = 10024.
        QVERIFY(dlg.PictrueSize().width() > 1253 + 150);
        QVERIFY(dlg.PictrueSize().width() <= 8 * 1253);
        dlg.grab(); // paints without making the whole zoomed picture
    }

    void arrows()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString one = Picture("a.png", QSize(300, 200));
        dlg.SetPictrue(one, {one});
        QVERIFY(!Shown(dlg, "pushButtonToLeft"));
        QVERIFY(!Shown(dlg, "pushButtonToRight"));

        const QString two = Picture("b.png", QSize(200, 300));
        dlg.SetPictrue(one, {one, two});
        QVERIFY(Shown(dlg, "pushButtonToLeft"));
        QCOMPARE(dlg.CurrentIndex(), 0);
        // At index 0 there is nothing further left: the click hides the left arrow, and the layout
        // gets a margin of 20 on that side.
        dlg.onClickToLeft();
        QVERIFY(!Shown(dlg, "pushButtonToLeft"));
        QCOMPARE(dlg.findChild<QHBoxLayout *>("horizontalLayout_3")->contentsMargins(),
                 QMargins(20, 0, 0, 0));
        dlg.onClickToRight();
        QCOMPARE(dlg.CurrentIndex(), 1);
        QCOMPARE(dlg.CurrentPictrue(), two);
        // Stepping keeps the window's size, where SetPictrue would have enlarged it for a height
        // of 300. The height of 274 gives a width of 274 * 200 / 300 = 182.
        QCOMPARE(dlg.PictrueSize(), QSize(182, 274)); // fitted into the 612 x 414 window less 140
        QVERIFY(Shown(dlg, "pushButtonToLeft"));
        // This click is already at the last picture, so it hides the right arrow.
        dlg.onClickToRight();
        QVERIFY(!Shown(dlg, "pushButtonToRight"));
        QCOMPARE(dlg.findChild<QHBoxLayout *>("horizontalLayout_3")->contentsMargins(),
                 QMargins(0, 0, 20, 0));
    }

    void gifHidesArrowsAndSizeButtons()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        // The capital suffix checks that a GIF is recognised whatever its case.
        const QString gif = m_root->folders.tempPath + "/x.GIF";
        QVERIFY(QFile::copy(SmileGif(), gif));
        const QString still = Picture("a.png", QSize(300, 200));
        // Two paths are given, so the arrows are hidden because of the GIF and not because the
        // list is short.
        dlg.SetPictrue(gif, {still, gif});
        QVERIFY(!dlg.IsStillPictrue());
        for (const char *name :
             {"pushButtonToLeft", "pushButtonToRight", "pushButtonShowMin", "pushButtonShowMax"})
            QVERIFY2(!Shown(dlg, name), name);
        auto *label = dlg.findChild<QLabel *>("label");
        QVERIFY(!label->isHidden());
        QCOMPARE(label->movie()->state(), QMovie::Running);
    }

    void shownCopyOpensItsFullSizeFile()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString full = Picture("u.png", QSize(300, 200));
        WritePicture(m_root->folders.imagesPath + "/u.png", QSize(128, 85));
        dlg.SetPictrue(" file://" + m_root->folders.imagesPath + "/u.png ", {full});
        QCOMPARE(dlg.CurrentPictrue(), full);
        QCOMPARE(dlg.CurrentIndex(), 0);
        // The shown copy is 128 x 85, so this size proves that the other file was loaded.
        QCOMPARE(dlg.PictrueSize(), QSize(300, 200));
    }

    void maximiseAndBack()
    {
        ShowPictrueDialog dlg;
        dlg.SetScreenArea(m_screen);
        const QString path = Picture("p.png", QSize(300, 200));
        dlg.SetPictrue(path, {path});
        dlg.onClickShowMax();
        QCOMPARE(dlg.geometry(), m_screen);
        QCOMPARE(dlg.PictrueSize(), QSize(1410, 940)); // fitted upwards into 1780 x 940
        QVERIFY(Shown(dlg, "pushButtonShowMin"));
        dlg.onClickShowMin();
        QCOMPARE(dlg.size(), QSize(612, 414));
        QCOMPARE(dlg.PictrueSize(), QSize(300, 200));
        // The spy counts only signals sent after it was made, so it stands before the click.
        QSignalSpy closed(&dlg, &ShowPictrueDialog::ClosePictrueDialog);
        dlg.onClickClose();
        QCOMPARE(closed.count(), 1);
    }

    void tileReportsItsPicture()
    {
        PicShowFram tile(7, ":/images/face/angle.png", "angle", 38, 38);
        QCOMPARE(tile.size(), QSize(38, 38));
        QCOMPARE(tile.GetTilePath(), QString(":/images/face/angle.png"));
        QSignalSpy spy(&tile, &PicShowFram::savePicPath);
        QTest::mouseClick(&tile, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(spy.at(0), (QList<QVariant>{7, ":/images/face/angle.png", "angle"}));
    }
};

QTEST_MAIN(TestShowPictrueDialog)
#include "tst_showpictruedialog.moc"
