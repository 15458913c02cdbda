#include "cviprecommendappbll.h"

#include "crecommendplainwidget.h"
#include "uipointers.h"

#include "core/zqroombaseinfo.h"

#include "idesktopplatform.h"
#include "platformname.h"
#include "utility.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

CVipRecommendAppBll::CVipRecommendAppBll(CVipRecommendAppWidget *owner) : m_owner(owner) {}

void CVipRecommendAppBll::SetPlanInfo(const BMQ_RecommendPlanInfo_PRO &plan)
{
    m_plan = plan;
}

void CVipRecommendAppBll::GetPlanInfo(BMQ_RecommendPlanInfo_PRO &plan) const
{
    plan = m_plan;
}

void CVipRecommendAppBll::JustProgressConut(int &count, const QString &exeName) const
{
    CountProcesses(DesktopPlatform::Current(), count, exeName);
}

void CVipRecommendAppBll::CountProcesses(IDesktopPlatform &platform, int &count, const QString &exeName)
{
    const QString wanted = PlatformName::ProgramFileName(exeName);
    if (wanted.isEmpty())
        return;
    const QList<ProcessEntry> table = platform.ProcessSnapshot();
    for (const ProcessEntry &entry : table) {
        // Another user's program could not be opened with full access, so it never counts.
        if (!entry.ownedByUser || !entry.exeName.contains(wanted, Qt::CaseSensitive))
            continue;
        qDebug().noquote() << "ID =" << entry.processId;
        ++count;
    }
}

bool CVipRecommendAppBll::IsPlanOpen(const QString &planName) const
{
    const CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    if (!panel)
        return false;
    return PlanListedIn(panel->RoomInfo().GetUserFilesPath() + QStringLiteral("/plan.txt"), planName);
}

bool CVipRecommendAppBll::PlanListedIn(const QString &planFile, const QString &planName)
{
    QFile file(planFile);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Text)) {
        qWarning().noquote() << "IsPlanOpen: cannot open" << planFile;
        return false;
    }
    const QString text = Utility::FromGbk(file.read(kMaxPlanFileBytes));
    return text.contains(planName + QLatin1Char('*'), Qt::CaseSensitive);
}

bool CVipRecommendAppBll::IsPlainRelativeName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString CVipRecommendAppBll::ProgramPathInFolder(const QString &name)
{
    if (!IsPlainRelativeName(name)) {
        qWarning().noquote() << "Program name refused, not a plain name inside the program folder:" << name;
        return QString();
    }
    const QString folder = Utility::GetAppDirPath();
    const QString path = PlatformName::ProgramPath(folder, name);
    const QFileInfo file(path);
    if (!file.exists())
        return path; // the caller reports the missing file
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    if (canonicalFolder.isEmpty() || !canonical.startsWith(canonicalFolder + QLatin1Char('/'))) {
        qWarning().noquote() << "Program name refused, its file lies outside the program folder:" << name;
        return QString();
    }
    return path;
}
