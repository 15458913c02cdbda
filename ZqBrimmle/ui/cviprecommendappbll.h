#pragma once

#include "BrimleListMsg.pro.pb.h"

#include <QString>

class CVipRecommendAppWidget;
class IDesktopPlatform;

/**
 * @brief The plain logic of an application tile: a copy of the tile's
 * recommendation, the count of the user's running programs by name, and the
 * look-up of open plans in the per-user "plan.txt".
 */
class CVipRecommendAppBll
{
public:
    /** @brief "plan.txt" is read up to this many bytes. */
    static constexpr qint64 kMaxPlanFileBytes = 1024 * 1024;

    explicit CVipRecommendAppBll(CVipRecommendAppWidget *owner);

    void SetPlanInfo(const BMQ_RecommendPlanInfo_PRO &plan);
    void GetPlanInfo(BMQ_RecommendPlanInfo_PRO &plan) const;
    const BMQ_RecommendPlanInfo_PRO &PlanInfo() const { return m_plan; }

    /**
     * @brief Adds to @p count the user's own processes whose program file
     * name contains the platform name of @p exeName (case-sensitive). Another
     * user's process never counts.
     */
    void JustProgressConut(int &count, const QString &exeName) const;
    /** @brief As above over @p platform's process table. */
    static void CountProcesses(IDesktopPlatform &platform, int &count, const QString &exeName);

    /**
     * @brief Whether @p planName followed by "*" stands in the per-user
     * "plan.txt" (GBK text, read up to kMaxPlanFileBytes); the file is created
     * empty when missing. A file that cannot be opened gives false.
     */
    bool IsPlanOpen(const QString &planName) const;
    /** @brief The same test on the file @p planFile. */
    static bool PlanListedIn(const QString &planFile, const QString &planName);

    /**
     * @brief The path of the program @p name inside the program folder, or
     * an empty text when @p name is not a plain relative path (an empty, "."
     * or ".." part, a backslash, NUL, a leading "/") or, for an existing file,
     * when its canonical path leaves the folder. @p name passes the
     * platform's program file name first.
     */
    static QString ProgramPathInFolder(const QString &name);
    /** @brief Whether @p name is a plain relative path as above. */
    static bool IsPlainRelativeName(const QString &name);

private:
    CVipRecommendAppWidget *m_owner;
    BMQ_RecommendPlanInfo_PRO m_plan;
};
