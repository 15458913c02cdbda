// The INI readers: each input is written as the program folder's
// "loginMsg.ini" and "Brimle.ini" and as the account's "LoginUser.ini", then
// read by the authentication link (its copy with name lookups off), the lottery link's server settings, the
// web-address helpers and the account settings. A fresh folder per input, so
// that no cached file from an earlier input is read.

#include "fuzzsupport.h"

#include "core/loginuserconfig.h"
#include "drovek.h"
#include "pindrel.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>

namespace {

int g_input = 0;

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::Bytes(data, size);
    const QString id = QString::number(100000 + (++g_input % 1000000));
    const QString appDir = QDir::homePath() + QStringLiteral("/zqfuzz-ini/") + id;
    QDir().mkpath(appDir);
    Utility::SetAppDirPathForTest(appDir);
    Write(appDir + QStringLiteral("/loginMsg.ini"), input);
    Write(appDir + QStringLiteral("/Brimle.ini"), input);

    {
        // The authentication link's own copy ends by switching name lookups
        // off (the last key wins), so that no input sends a query to the
        // machine's resolver; every other key is read as the input has it.
        Write(appDir + QStringLiteral("/auth.ini"), input + "\n[AUTHTCPSEVER]\nIP=0\n");
        Drovek auth(appDir + QStringLiteral("/auth.ini"));
        fuzz::Touch(auth.AddressList().join(QLatin1Char(',')).toUtf8());
    }
    {
        Pindrel lottery;
        lottery.GetTcpServerInfo(appDir);
    }
    QString url;
    Utility::GetRegisterUrl(url);
    Utility::GetModInfoUrl(url);
    Utility::GetRaiseRoomUrl(url);
    fuzz::Touch((url + Utility::GetPlanUrl() + Utility::GetShowPlanUrl()).toUtf8());

    {
        LoginUserConfig user;
        user.GetUserBascInfo()->SetZqId(id);
        if (user.MakeIniPath()) {
            Write(user.GetIniPath(), input);
            user.ReadConfig();
            fuzz::Touch(user.GetSaveFilePath().toUtf8());
            fuzz::Touch(user.GetClientImagePath().toUtf8());
            QDir(user.GetUserDir()).removeRecursively();
        }
    }
    QDir(appDir).removeRecursively();
    fuzz::Settle();
    return 0;
}
