#include "chatkitfixtures.h"
#include "facewidget.h"
#include "ifaceinserttarget.h"
#include "zqfacelistwidget.h"

#include <QTableWidget>
#include <QTest>

namespace {

struct Inserted
{
    QString first;
    QString second;
};

// Stand-ins for the three owner windows, each with its own operation and order.
struct FakeChatWindow
{
    QList<Inserted> got;
    void InsertFaceHtml(QString facePath, QString html) { got << Inserted{facePath, html}; }
};
struct FakeRoomWindow
{
    QList<Inserted> got;
    void AddFaceToteSelfContent(QString path, QString html) { got << Inserted{path, html}; }
};
struct FakeBrimlePanel
{
    QList<Inserted> got;
    void InsertFaceToInput(QString html, QString path) { got << Inserted{html, path}; }
};

class RecordingTarget : public IFaceInsertTarget
{
public:
    QList<Inserted> got;
    void InsertFace(const QString &html, const QString &path) override { got << Inserted{html, path}; }
};

void Hover(FaceWidget &picker, int row, int column)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(picker.Table()->cellWidget(row, column), &enter);
}

} // namespace

class TestFaceWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void twelveFaces()
    {
        const QString folder = m_dir.path() + "/twelve/face";
        MakeFaces(folder, 12);
        RecordingTarget target;
        FaceWidget picker(&target, nullptr, folder);
        picker.show();
        QCOMPARE(picker.FaceCount(), 12);
        int cells = 0;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 10; ++column) {
                auto *cell = qobject_cast<ZqFaceListWidget *>(picker.Table()->cellWidget(row, column));
                QVERIFY(cell);
                ++cells;
                const int index = row * 10 + column;
                QCOMPARE(cell->FileName().isEmpty(), index >= 12);
                QCOMPARE(cell->styleSheet().contains("image: url("), index < 12);
            }
        }
        QCOMPARE(cells, 50);

        Hover(picker, 0, 3);
        QVERIFY(picker.IsPreviewVisible());
        Hover(picker, 2, 5); // index 25: empty
        QVERIFY(!picker.IsPreviewVisible());
        picker.faceShow(2, 5);
        picker.faceShow(1, 2); // index 12: the first empty cell
        QCOMPARE(target.got.size(), 0);
        QVERIFY(picker.isVisible());
    }

    void sixtyFacesAndCaseInsensitiveOrder()
    {
        const QString folder = m_dir.path() + "/sixty/face";
        MakeFaces(folder, 60);
        RecordingTarget target;
        FaceWidget picker(&target, nullptr, folder);
        QCOMPARE(picker.FaceCount(), 60);
        // "F01" sorts between "f00" and "f02", not before them.
        QCOMPARE(picker.FaceName(0), QString("f00.gif"));
        QCOMPARE(picker.FaceName(1), QString("F01.png"));
        QCOMPARE(picker.FaceName(2), QString("f02.png"));
        QCOMPARE(picker.Table()->rowCount() * picker.Table()->columnCount(), 50);
        auto *last = qobject_cast<ZqFaceListWidget *>(picker.Table()->cellWidget(4, 9));
        QCOMPARE(last->FileName(), QString("F49.png"));
        picker.show();
        picker.faceShow(4, 9);
        QCOMPARE(target.got.size(), 1);
        QCOMPARE(target.got.first().second, folder + "/F49.png");
    }

    void previewPlacementAndCaption()
    {
        const QString folder = m_dir.path() + "/dotted.folder/face";
        MakeFaces(folder, 20);
        RecordingTarget target;
        FaceWidget picker(&target, nullptr, folder);
        picker.show();
        const QPoint table = picker.Table()->mapTo(&picker, QPoint(0, 0));
        Hover(picker, 0, 5);
        QCOMPARE(picker.Preview()->pos(), QPoint(table.x() + 292 - 88 - 2, table.y() + 147 - 88));
        Hover(picker, 1, 6);
        QCOMPARE(picker.Preview()->pos(), QPoint(table.x(), table.y() + 147 - 88));
        // The caption comes from the file name, not from the dotted folder.
        QCOMPARE(picker.PreviewCaption(), QString("16"));
        QCOMPARE(FaceWidget::CaptionOf("smile.big.gif"), QString("mile"));
        picker.HidePreview(false);
        QVERIFY(picker.IsPreviewVisible());
        picker.HidePreview(true);
        QVERIFY(!picker.IsPreviewVisible());
    }

    void clickInsertsAndHides()
    {
        const QString folder = m_dir.path() + "/click/face";
        MakeFaces(folder, 12);
        RecordingTarget target;
        FaceWidget picker(&target, nullptr, folder);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // A real press on cell 1 goes through the cell to the table.
        QWidget *cell = picker.Table()->cellWidget(0, 1);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(target.got.size(), 1);
        QCOMPARE(target.got.first().first, "<img src= '" + folder + "/F01.png' />");
        QCOMPARE(target.got.first().second, folder + "/F01.png");
        QVERIFY(!picker.isVisible());
    }

    void eachAdapterGetsItsOwnersOrder()
    {
        const QString folder = m_dir.path() + "/adapters/face";
        MakeFaces(folder, 3);
        const QString path = folder + "/f02.png";
        const QString html = "<img src= '" + path + "' />";

        FakeChatWindow chat;
        ChatFaceTarget<FakeChatWindow> chatTarget(&chat);
        FakeRoomWindow room;
        RoomChatFaceTarget<FakeRoomWindow> roomTarget(&room);
        FakeBrimlePanel brimle;
        BrimleFaceTarget<FakeBrimlePanel> brimleTarget(&brimle);
        for (IFaceInsertTarget *target :
             std::initializer_list<IFaceInsertTarget *>{&chatTarget, &roomTarget, &brimleTarget}) {
            FaceWidget picker(target, nullptr, folder);
            picker.show();
            picker.faceShow(0, 2);
        }
        QCOMPARE(chat.got.size(), 1);
        QCOMPARE(chat.got.first().first, path);
        QCOMPARE(chat.got.first().second, html);
        QCOMPARE(room.got.first().first, path);
        QCOMPARE(room.got.first().second, html);
        QCOMPARE(brimle.got.first().first, html);
        QCOMPARE(brimle.got.first().second, path);
    }

    void missingFaceFolder()
    {
        LogCapture log;
        RecordingTarget target;
        FaceWidget picker(&target, nullptr, m_dir.path() + "/nowhere/face");
        QCOMPARE(picker.FaceCount(), 0);
        QVERIFY(!picker.Table()->cellWidget(0, 0));
        QVERIFY(log.Lines().contains("face folder isnot exists!!"));
        QVERIFY(log.Lines().contains("Add facePic to tablewidget faile!!"));
        picker.faceShow(0, 0);
        QCOMPARE(target.got.size(), 0);
    }
};

QTEST_MAIN(TestFaceWidget)
#include "tst_facewidget.moc"
