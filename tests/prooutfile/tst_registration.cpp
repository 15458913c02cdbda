// One process holds the schema library and two libraries that, like the two
// room links, each use the messages of their own schema file. Loading both
// must not register any schema file a second time (the runtime would stop the
// process), and every side must see the same registered files and classes.

#include "registration_side.h"

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "roommsgbinding.h"

#include <QLibrary>
#include <QtTest>

#include <google/protobuf/descriptor.h>

#include <dlfcn.h>

using google::protobuf::DescriptorPool;

namespace {

struct Side
{
    QString path;
    ConnectPrototypeFn prototype = nullptr;
    SchemaFileFn file = nullptr;
    BuildConnectFn build = nullptr;
    ReadConnectAnswerFn read = nullptr;
};

} // namespace

class TestRegistration : public QObject
{
    Q_OBJECT

    QLibrary m_brimle{QStringLiteral(REGISTRATION_BRIMLESIDE)};
    QLibrary m_list{QStringLiteral(REGISTRATION_LISTSIDE)};

    static bool Resolve(QLibrary &lib, Side &side)
    {
        side.prototype = reinterpret_cast<ConnectPrototypeFn>(lib.resolve("ConnectPrototype"));
        side.file = reinterpret_cast<SchemaFileFn>(lib.resolve("SchemaFile"));
        side.build = reinterpret_cast<BuildConnectFn>(lib.resolve("BuildConnect"));
        side.read = reinterpret_cast<ReadConnectAnswerFn>(lib.resolve("ReadConnectAnswer"));
        return side.prototype && side.file && side.build && side.read;
    }

private slots:
    void initTestCase()
    {
        // The process's own use of the schema registers every file first.
        QVERIFY(RoomMsg::FindBinding(RoomMsg::BmqConnect));
        QVERIFY2(m_brimle.load(), qPrintable(m_brimle.errorString()));
        QVERIFY2(m_list.load(), qPrintable(m_list.errorString()));
    }

    void bothSidesShareOneRegistration()
    {
        Side brimle, list;
        QVERIFY(Resolve(m_brimle, brimle));
        QVERIFY(Resolve(m_list, list));

        const DescriptorPool *pool = DescriptorPool::generated_pool();
        QCOMPARE(brimle.file(), static_cast<const void *>(pool->FindFileByName("BrimleServerMsg.pro")));
        QCOMPARE(list.file(), static_cast<const void *>(pool->FindFileByName("BrimleListMsg.pro")));
        QCOMPARE(brimle.prototype(), static_cast<const void *>(&BMQ_ConnectReq_PRO_MSG::default_instance()));
        QCOMPARE(list.prototype(), static_cast<const void *>(&TN_ConnectReq_PRO_MSG::default_instance()));
        QCOMPARE(brimle.prototype(), static_cast<const void *>(RoomMsg::BodyPrototype(RoomMsg::BmqConnect)));
        QCOMPARE(list.prototype(), static_cast<const void *>(RoomMsg::BodyPrototype(RoomMsg::TnConnect)));

        // The shared files are the same objects from either side.
        const auto *brimleFile = static_cast<const google::protobuf::FileDescriptor *>(brimle.file());
        const auto *listFile = static_cast<const google::protobuf::FileDescriptor *>(list.file());
        QCOMPARE(brimleFile->dependency(0), listFile->dependency(0));
        QCOMPARE(brimleFile->dependency(1), listFile->dependency(1));
        QCOMPARE(brimleFile->dependency(0), pool->FindFileByName("enum.pro"));
    }

    // Bytes built on one side read on the other, as ZqBrimle and its links
    // hand each other bodies.
    void bodiesCrossBetweenSides()
    {
        Side brimle, list;
        QVERIFY(Resolve(m_brimle, brimle));
        QVERIFY(Resolve(m_list, list));

        char buf[128];
        int n = brimle.build("1001", buf, sizeof buf);
        QVERIFY(n > 0);
        BMQ_ConnectReq_PRO_MSG req;
        QVERIFY(req.ParseFromArray(buf, n));
        QCOMPARE(req.roomid(), 10001u);
        QCOMPARE(req.zqid(), std::string("1001"));

        n = list.build("群1001", buf, sizeof buf);
        QCOMPARE(n, 2 + 30 + 2 + 20 + 2 + int(std::string("群1001").size()));
        TN_ConnectReq_PRO_MSG tn;
        QVERIFY(tn.ParseFromArray(buf, n));
        QCOMPARE(QString::fromStdString(tn.zqid()), QString("群1001"));

        TN_ConnectResp_PRO_MSG tnResp;
        tnResp.set_result(E_OPER_ALREADYLOGIN_PRO);
        std::string bytes = tnResp.SerializeAsString();
        QCOMPARE(list.read(bytes.data(), int(bytes.size())), int(E_OPER_ALREADYLOGIN_PRO));

        BMQ_ConnectResp_PRO_MSG bmqResp;
        bmqResp.set_result(E_OPER_SUCCESS_PRO);
        bytes = bmqResp.SerializeAsString();
        QCOMPARE(brimle.read(bytes.data(), int(bytes.size())), 0);
        QCOMPARE(brimle.read("", 0), -1); // result missing
    }

    // Each side reaches the registration data of its files in the schema
    // library; a side that compiled the generated code itself would carry
    // its own copy and register the file a second time.
    void sidesCarryNoCopyOfTheSchema_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("symbol");
        for (const char *s : {"brimle", "list"})
            for (const char *file : {"enum", "publicmsg"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(s, file)))
                    << QString(s) << QByteArray("descriptor_table_") + file + "_2epro";
        QTest::newRow("brimle server file")
            << "brimle" << QByteArray("descriptor_table_BrimleServerMsg_2epro");
        QTest::newRow("list file") << "list" << QByteArray("descriptor_table_BrimleListMsg_2epro");
    }

    void sidesCarryNoCopyOfTheSchema()
    {
        QFETCH(QString, side);
        QFETCH(QByteArray, symbol);
        QLibrary &lib = side == "brimle" ? m_brimle : m_list;
        QFunctionPointer found = lib.resolve(symbol.constData());
        QVERIFY2(found, symbol.constData());
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void *>(found), &info) != 0);
        QVERIFY2(QByteArray(info.dli_fname).endsWith("libProtoMsg.so"), info.dli_fname);
    }

    // Unloading and loading a side again registers nothing twice either.
    void reloadingASide()
    {
        QVERIFY(m_list.unload());
        QVERIFY2(m_list.load(), qPrintable(m_list.errorString()));
        Side list;
        QVERIFY(Resolve(m_list, list));
        QCOMPARE(list.prototype(), static_cast<const void *>(&TN_ConnectReq_PRO_MSG::default_instance()));
    }
};

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
