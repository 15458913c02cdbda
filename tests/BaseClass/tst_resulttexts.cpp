#include "utility.h"

#include <QtTest>

class TestResultTexts : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing has filled the table yet.
    void beforeInitEveryCodeIsUnknown()
    {
        QCOMPARE(Utility::GetErrorText(0), QStringLiteral("未知错误"));
        QCOMPARE(Utility::GetErrorText(264), QStringLiteral("未知错误"));
        Utility::InitErrorTexts();
        QCOMPARE(Utility::GetErrorText(0), QStringLiteral("成功"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "成功";
        QTest::newRow("1") << 1 << "认证失败";
        QTest::newRow("2") << 2 << "认证信息不存在";
        QTest::newRow("3") << 3 << "用户名或密码错误";
        QTest::newRow("4") << 4 << "用户不存在";
        QTest::newRow("5") << 5 << "拒绝加为好友";
        QTest::newRow("6") << 6 << "参数错误";
        QTest::newRow("7") << 7 << "链路异常";
        QTest::newRow("8") << 8 << "内存不足";
        QTest::newRow("9") << 9 << "数据库操作失败";
        QTest::newRow("10") << 10 << "没有验证策略";
        QTest::newRow("11") << 11 << "策略内容为空";
        QTest::newRow("12") << 12 << "验证策略不符";
        QTest::newRow("13") << 13 << "没有离线消息";
        QTest::newRow("14") << 14 << "服务器忙...";
        QTest::newRow("15") << 15 << "群中没有该用户";
        QTest::newRow("16") << 16 << "该群信息不存在";
        QTest::newRow("17") << 17 << "修改群备注名失败";
        QTest::newRow("18") << 18 << "非群管理员或群主,不能踢人";
        QTest::newRow("19") << 19 << "仅群主能设置管理员；";
        QTest::newRow("20") << 20 << "管理员人数已达上限";
        QTest::newRow("21") << 21 << "该用户已登录";
        QTest::newRow("22") << 22 << "程序异常";
        QTest::newRow("23") << 23 << "提取数据库超级用户ID失败。";
        QTest::newRow("24") << 24 << "查询结果为空";
        QTest::newRow("25") << 25 << "群服务器群数已满";
        QTest::newRow("26") << 26 << "用户未登录";
        QTest::newRow("27") << 27 << "操作被终止";
        QTest::newRow("28") << 28 << "客户端版本不正确";
        QTest::newRow("29") << 29 << "不允许群主退群";
        QTest::newRow("30") << 30 << "只有群主可以执行此操作";
        QTest::newRow("255") << 255 << "服务器连接失败";
        QTest::newRow("256") << 256 << "内存申请失败";
        QTest::newRow("257") << 257 << "连接数据库失败";
        QTest::newRow("258") << 258 << "SQL语句有误";
        QTest::newRow("259") << 259 << "执行SQL语句失败";
        QTest::newRow("260") << 260 << "存储过程调用方式有误";
        QTest::newRow("261") << 261 << "执行存储过程失败";
        QTest::newRow("262") << 262 << "参数不正确";
        QTest::newRow("263") << 263 << "执行结果错误";
        QTest::newRow("264") << 264 << "用户名或密码错误";
        QTest::newRow("265") << 265 << "用户Zq号不正确";
        QTest::newRow("266") << 266 << "管理员角色不存在";
        QTest::newRow("267") << 267 << "用户不是管理员";
        QTest::newRow("268") << 268 << "安全策略验证失败";
        QTest::newRow("269") << 269 << "用户邮箱不存在或禁用";
        QTest::newRow("270") << 270 << "关键字已经存在";
        QTest::newRow("271") << 271 << "加载模块类型不明确";
        QTest::newRow("272") << 272 << "用户不在好友列表中";
        QTest::newRow("273") << 273 << "用户分组不存在";
        QTest::newRow("274") << 274 << "群成员已达到最大数量";
        QTest::newRow("275") << 275 << "用户激活类型不明确";
        QTest::newRow("276") << 276 << "用户激活账号失败";
        QTest::newRow("277") << 277 << "电话号码已经存在";
        QTest::newRow("278") << 278 << "邮箱地址已经存在";
        QTest::newRow("279") << 279 << "用户注册类型不明确";
        QTest::newRow("280") << 280 << "用户已在好友列表中";
        QTest::newRow("281") << 281 << "该Zq号已经被使用";
        QTest::newRow("282") << 282 << "网关ID已经被使用";
        QTest::newRow("283") << 283 << "用户已经在房间列表中";
        QTest::newRow("284") << 284 << "用户已设置查看权限";
        // Codes between and beyond the two ranges have no text.
        QTest::newRow("31") << 31 << "未知错误";
        QTest::newRow("254") << 254 << "未知错误";
        QTest::newRow("285") << 285 << "未知错误";
        QTest::newRow("-1") << -1 << "未知错误";
        QTest::newRow("int min") << std::numeric_limits<int>::min() << "未知错误";
    }
    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Utility::GetErrorText(code), text);
    }

    void initTwiceKeepsTheTable()
    {
        Utility::InitErrorTexts();
        QCOMPARE(Utility::GetErrorText(30), QStringLiteral("只有群主可以执行此操作"));
        QCOMPARE(Utility::GetErrorText(31), QStringLiteral("未知错误"));
        QCOMPARE(Utility::GetErrorText(284), QStringLiteral("用户已设置查看权限"));
    }
};

QTEST_GUILESS_MAIN(TestResultTexts)
#include "tst_resulttexts.moc"
