// Sievo's combo-box delegate and the chat windows' delegate of the same name
// in one program: each keeps its own look and its own type.
#include "ZqClient/chat/foucedelegate.h"
#include "numberfilter/ui/foucedelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

class TestFouceDelegates : public QObject
{
    Q_OBJECT

    static QRgb PaintedCorner(QStyledItemDelegate &delegate)
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("   五星")));
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 20);
        option.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_Selected;
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        return image.pixel(58, 1);
    }

private slots:
    void eachProgramKeepsItsOwnDelegate()
    {
        Sievo::FouceDelegate sievo;
        ZqClient::FouceDelegate chat;
        QCOMPARE(PaintedCorner(sievo), Sievo::FouceDelegate::kFocusBackground);
        QCOMPARE(PaintedCorner(chat), ZqClient::FouceDelegate::kSelectedBackground);

        // Their meta objects are two, so a cast tells them apart.
        QVERIFY(qobject_cast<Sievo::FouceDelegate *>(static_cast<QObject *>(&sievo)));
        QVERIFY(!qobject_cast<Sievo::FouceDelegate *>(static_cast<QObject *>(&chat)));
        QVERIFY(!qobject_cast<ZqClient::FouceDelegate *>(static_cast<QObject *>(&sievo)));
        QVERIFY(qstrcmp(sievo.metaObject()->className(), chat.metaObject()->className()) != 0);
    }
};

QTEST_MAIN(TestFouceDelegates)
#include "tst_foucedelegates.moc"
