#include "core/friend.h"
#include "core/groupnameitem.h"
#include "core/tmpuserinfo.h"
#include "core/userbascinfo.h"

#include <QtTest>

class TestUserRecords : public QObject
{
    Q_OBJECT

private slots:
    void newRecordsHaveTheirDefaults()
    {
        UserBascInfo u;
        QCOMPARE(u.GetStatus(), 2);
        QCOMPARE(u.GetFlag(), 0);
        QCOMPARE(u.GetUserNum(), 0);
        QVERIFY(u.GetZqId().isEmpty());
        QVERIFY(u.GetHeadPic().isEmpty());
        QVERIFY(u.GetShowName().isEmpty());

        Friend f;
        QCOMPARE(f.getGroupId(), qint16(0));
        QCOMPARE(f.getState(), quint8(0));
        QVERIFY(!f.isStranger());

        GroupNameItem g;
        QCOMPARE(g.GetGroupId(), quint8(0));
        QVERIFY(g.GetGroupName().isEmpty());
    }

    void showName_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("named"); // the name shown and passed on
        QTest::newRow("remark wins") << "A"
                                     << "B"
                                     << "A"
                                     << "A";
        QTest::newRow("nick without remark") << ""
                                             << "B"
                                             << "B"
                                             << "B";
        QTest::newRow("account when both empty") << ""
                                                 << ""
                                                 << "888"
                                                 << "888";
        QTest::newRow("remark without nick") << "A"
                                             << ""
                                             << "A"
                                             << "A";
        QTest::newRow("missing-remark marker: the nick") << "Zq"
                                                         << "B"
                                                         << "Zq"
                                                         << "B";
        QTest::newRow("marker without nick: the account") << "Zq"
                                                          << ""
                                                          << "Zq"
                                                          << "888";
        QTest::newRow("a typed remark of other case is a remark") << "zq"
                                                                  << "B"
                                                                  << "zq"
                                                                  << "zq";
        QTest::newRow("a nick that is the brand word is a nick") << ""
                                                                 << "Zq"
                                                                 << "Zq"
                                                                 << "Zq";
    }
    void showName()
    {
        QFETCH(QString, remark);
        QFETCH(QString, nick);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        UserBascInfo u;
        u.SetZqId("888");
        u.SetRemark(remark);
        u.SetNickName(nick);
        QCOMPARE(u.GetShowName(), shown);
        QCOMPARE(u.GetNameShown(), named);
        // Reading the names never fills in the nick name nor drops the marker the server keeps.
        QCOMPARE(u.GetRemark(), remark);
        UserBascInfo copy = u;
        copy.SetZqId("999");
        QCOMPARE(copy.GetNickName(), nick.isEmpty() ? QString("999") : nick);
    }

    void emptyNickAndSignatureAreFilledInAndKept()
    {
        UserBascInfo u;
        u.SetZqId("888");
        QCOMPARE(u.GetNickName(), QString("888"));
        u.SetZqId("999");
        QCOMPARE(u.GetNickName(), QString("888")); // kept, not recomputed
        QCOMPARE(u.GetShowName(), QString("888"));

        const QString def = QString::fromUtf8("<单击此处输入签名>");
        QCOMPARE(u.GetSignature(), def);
        UserBascInfo copy = u; // the placeholder is part of the record now
        QCOMPARE(copy.GetSignature(), def);
        u.SetSignature("hi");
        QCOMPARE(u.GetSignature(), QString("hi"));
    }

    void headPicIsStoredAsDecimalText()
    {
        UserBascInfo u;
        u.SetHeadPic(7);
        QCOMPARE(u.GetHeadPic(), QString("7"));
        u.SetHeadPic(-12);
        QCOMPARE(u.GetHeadPic(), QString("-12"));
    }

    void strangerGroupFromWireValue()
    {
        Friend f;
        const quint16 wire = 0xFFFF;
        f.setGroupId(static_cast<qint16>(wire));
        QVERIFY(f.isStranger());
        QCOMPARE(f.getGroupId(), kStrangerGroupId);
    }

    void copyFriendData()
    {
        Friend source;
        UserBascInfo info;
        info.SetZqId("1001");
        info.SetNickName("nick");
        source.setBascInfo(info);
        source.setGroupId(3);
        source.setState(9);

        Friend target;
        target.setBascData(&source);
        QCOMPARE(target.getBascInfo()->GetZqId(), QString("1001"));
        QCOMPARE(target.getGroupId(), qint16(3));
        QCOMPARE(target.getState(), quint8(9));

        // The basic record is the friend's own object, not a copy.
        target.getBascInfo()->SetRemark("R");
        QCOMPARE(target.getBascInfo()->GetShowName(), QString("R"));

        QTest::ignoreMessage(QtDebugMsg, "copy friendBascInfo is Err");
        target.setBascData(nullptr);
        QCOMPARE(target.getGroupId(), qint16(3));
        QCOMPARE(target.getBascInfo()->GetZqId(), QString("1001"));
    }

    void profileResetRestoresPlaceholders()
    {
        TmpUserInfo p;
        p.account = "888";
        p.remark = "r";
        p.address = "a";
        p.provinceId = 110000;
        p.lunar = 1;
        p.Reset();
        const QStringList texts{p.account,  p.signature,  p.name,  p.nick, p.sex,   p.age,
                                p.birthday, p.occupation, p.phone, p.tel,  p.email, p.address};
        QCOMPARE(texts.size(), 12);
        for (const QString &t : texts)
            QCOMPARE(t, QString("-"));
        QVERIFY(p.remark.isEmpty());
        QCOMPARE(p.provinceId, 0);
        QCOMPARE(p.cityId, 0);
        QCOMPARE(p.countyId, 0);
        QCOMPARE(p.lunar, 0);

        TmpUserInfo fresh;
        QCOMPARE(fresh.sex, QString("-"));
        QVERIFY(fresh.remark.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserRecords)
#include "tst_userrecords.moc"
