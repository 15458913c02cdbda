#include "utility.h"

#include <QMap>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

QReadWriteLock g_errorTextLock;
QMap<int, QString> g_errorTexts;

// Codes 0..30, then codes 255..284, each range in code order.
const char* const kLowTexts[] = {
    "成功",
    "认证失败",
    "认证信息不存在",
    "用户名或密码错误",
    "用户不存在",
    "拒绝加为好友",
    "参数错误",
    "链路异常",
    "内存不足",
    "数据库操作失败",
    "没有验证策略",
    "策略内容为空",
    "验证策略不符",
    "没有离线消息",
    "服务器忙...",
    "群中没有该用户",
    "该群信息不存在",
    "修改群备注名失败",
    "非群管理员或群主,不能踢人",
    "仅群主能设置管理员；",
    "管理员人数已达上限",
    "该用户已登录",
    "程序异常",
    "提取数据库超级用户ID失败。",
    "查询结果为空",
    "群服务器群数已满",
    "用户未登录",
    "操作被终止",
    "客户端版本不正确",
    "不允许群主退群",
    "只有群主可以执行此操作",
};
constexpr int kLowFirst = 0;

const char* const kHighTexts[] = {
    "服务器连接失败",
    "内存申请失败",
    "连接数据库失败",
    "SQL语句有误",
    "执行SQL语句失败",
    "存储过程调用方式有误",
    "执行存储过程失败",
    "参数不正确",
    "执行结果错误",
    "用户名或密码错误",
    "用户Zq号不正确",
    "管理员角色不存在",
    "用户不是管理员",
    "安全策略验证失败",
    "用户邮箱不存在或禁用",
    "关键字已经存在",
    "加载模块类型不明确",
    "用户不在好友列表中",
    "用户分组不存在",
    "群成员已达到最大数量",
    "用户激活类型不明确",
    "用户激活账号失败",
    "电话号码已经存在",
    "邮箱地址已经存在",
    "用户注册类型不明确",
    "用户已在好友列表中",
    "该Zq号已经被使用",
    "网关ID已经被使用",
    "用户已经在房间列表中",
    "用户已设置查看权限",
};
constexpr int kHighFirst = 255;

static_assert(sizeof(kLowTexts) / sizeof(kLowTexts[0]) == 31, "codes 0 to 30");
static_assert(sizeof(kHighTexts) / sizeof(kHighTexts[0]) == 30, "codes 255 to 284");

} // namespace

void Utility::InitErrorTexts()
{
    QMap<int, QString> texts;
    int code = kLowFirst;
    for (const char* text : kLowTexts)
        texts.insert(code++, QString::fromUtf8(text));
    code = kHighFirst;
    for (const char* text : kHighTexts)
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
