#include "utility.h"

#include <QMap>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

QReadWriteLock g_errorTextLock;
QMap<int, QString> g_errorTexts;

// Codes 0..30, then codes 255..284, each range in code order.
const char *const kLowTexts[] = {
    "成功",                       // 0
    "认证失败",                   // 1
    "认证信息不存在",             // 2
    "用户名或密码错误",           // 3
    "用户不存在",                 // 4
    "拒绝加为好友",               // 5
    "参数错误",                   // 6
    "链路异常",                   // 7
    "内存不足",                   // 8
    "数据库操作失败",             // 9
    "没有验证策略",               // 10
    "策略内容为空",               // 11
    "验证策略不符",               // 12
    "没有离线消息",               // 13
    "服务器忙...",                // 14
    "群中没有该用户",             // 15
    "该群信息不存在",             // 16
    "修改群备注名失败",           // 17
    "非群管理员或群主,不能踢人",  // 18
    "仅群主能设置管理员；",       // 19
    "管理员人数已达上限",         // 20
    "该用户已登录",               // 21
    "程序异常",                   // 22
    "提取数据库超级用户ID失败。", // 23
    "查询结果为空",               // 24
    "群服务器群数已满",           // 25
    "用户未登录",                 // 26
    "操作被终止",                 // 27
    "客户端版本不正确",           // 28
    "不允许群主退群",             // 29
    "只有群主可以执行此操作",     // 30
};
constexpr int kLowFirst = 0;

const char *const kHighTexts[] = {
    "服务器连接失败",       // 255
    "内存申请失败",         // 256
    "连接数据库失败",       // 257
    "SQL语句有误",          // 258
    "执行SQL语句失败",      // 259
    "存储过程调用方式有误", // 260
    "执行存储过程失败",     // 261
    "参数不正确",           // 262
    "执行结果错误",         // 263
    "用户名或密码错误",     // 264
    "用户Zq号不正确",       // 265
    "管理员角色不存在",     // 266
    "用户不是管理员",       // 267
    "安全策略验证失败",     // 268
    "用户邮箱不存在或禁用", // 269
    "关键字已经存在",       // 270
    "加载模块类型不明确",   // 271
    "用户不在好友列表中",   // 272
    "用户分组不存在",       // 273
    "群成员已达到最大数量", // 274
    "用户激活类型不明确",   // 275
    "用户激活账号失败",     // 276
    "电话号码已经存在",     // 277
    "邮箱地址已经存在",     // 278
    "用户注册类型不明确",   // 279
    "用户已在好友列表中",   // 280
    "该Zq号已经被使用",     // 281
    "网关ID已经被使用",     // 282
    "用户已经在房间列表中", // 283
    "用户已设置查看权限",   // 284
};
constexpr int kHighFirst = 255;

static_assert(sizeof(kLowTexts) / sizeof(kLowTexts[0]) == 31, "codes 0 to 30");
static_assert(sizeof(kHighTexts) / sizeof(kHighTexts[0]) == 30, "codes 255 to 284");

} // namespace

void Utility::InitErrorTexts()
{
    QMap<int, QString> texts;
    int code = kLowFirst;
    for (const char *text : kLowTexts)
        texts.insert(code++, QString::fromUtf8(text));
    code = kHighFirst;
    for (const char *text : kHighTexts)
        texts.insert(code++, QString::fromUtf8(text));

    QWriteLocker lock(&g_errorTextLock);
    g_errorTexts = texts;
}

QString Utility::GetErrorText(int code)
{
    QString text;
    {
        QReadLocker lock(&g_errorTextLock);
        text = g_errorTexts.value(code);
    }
    if (text.isEmpty())
        text = QStringLiteral("未知错误");
    return text;
}
