#pragma once

// What the plan-centre tests share: a program folder of their own with
// "apply.xml", the application icons and the stub programs, the room record,
// a prompt runner that records, a recording process table, and the panel
// (which the tiles find in g_UiPointers).

#include "ui/crecommendplainwidget.h"
#include "ui/ipromptrunner.h"

#include "core/zqroombaseinfo.h"

#include "programfolder.h"
#include "recordingdesktopplatform.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QStringList>

#include <functional>
#include <memory>

namespace PlanCentreTest {

const QString kOwn = QStringLiteral("10001");
constexpr int kRoom = 8001;

/** @brief Every prompt and dialog the panel and its tiles would show. */
class RecordingPrompts : public IPromptRunner
{
public:
    QStringList prompts;
    QStringList dialogs;
    int answer = 1;               ///< what every prompt returns (1: OK)
    std::function<void()> during; ///< runs while a prompt is "open", as its modal loop would
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        prompts << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        if (during)
            during();
        return answer;
    }
    int RunDialog(QDialog &dialog) override
    {
        dialogs << dialog.objectName();
        return 0;
    }
};

/** @brief "apply.xml" with the given groups, each a list of (fileId, filename, path, checksum). */
inline QByteArray ApplyXml(const QList<QPair<QString, QList<QStringList>>> &groups)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<apply>\n";
    for (const auto &group : groups) {
        xml += "<" + group.first.toUtf8() + ">\n";
        for (const QStringList &item : group.second)
            xml += QStringLiteral("<item fileId=\"%1\" filename=\"%2\" path=\"%3\" version=\"1\" time=\"t\" "
                                  "checksum=\"%4\" size=\"1\"/>\n")
                       .arg(item.at(0).toHtmlEscaped(), item.at(1).toHtmlEscaped(),
                            item.at(2).toHtmlEscaped(), item.at(3).toHtmlEscaped())
                       .toUtf8();
        xml += "</" + group.first.toUtf8() + ">\n";
    }
    return xml + "</apply>\n";
}

/** @brief The default catalogue: three tools (20 calc, 21 "../x", 22 "/bin/sh" by checksum) and data 30, 31.
 */
inline QByteArray DefaultApplyXml()
{
    return ApplyXml({{QStringLiteral("release"),
                      {{"7", QStringLiteral("计算器"), "calc", "a1"},
                       {"8", "up", "../x", "b2"},
                       {"9", "shell", "/bin/sh", "c3"},
                       {"10", "link", "outlink", "d4"}}},
                     {QStringLiteral("lottery"),
                      {{"30", QStringLiteral("走势"), "Nolvex.exe", "e5"},
                       {"31", QStringLiteral("开奖"), "Mervix.exe", "f6"}}}});
}

struct Fixture
{
    ProgramFolder folder;
    ZqRoomBaseInfo info;
    RecordingPrompts prompts;
    RecordingDesktopPlatform platform;
    std::unique_ptr<CRecommendPlainWidget> panel;

    explicit Fixture(const QByteArray &applyXml = DefaultApplyXml(), int role = 2)
    {
        info.SetUserZqId(kOwn);
        info.SetRoomId(kRoom);
        info.SetUserRole(role);
        QDir().mkpath(info.GetUserFilesPath());
        folder.WriteFile(QStringLiteral("apply.xml"), applyXml);
        for (int id : {3, 20, 30, 31, 40})
            Icon(id);
        DesktopPlatform::SetCurrent(&platform);
    }
    ~Fixture()
    {
        panel.reset();
        DesktopPlatform::SetCurrent(nullptr);
    }
    CRecommendPlainWidget &Panel(const RecommendPlainTimings &timings = RecommendPlainTimings())
    {
        if (!panel)
            panel = std::make_unique<CRecommendPlainWidget>(info, prompts, nullptr, timings);
        return *panel;
    }
    /** @brief A picture file "images/ApplicationIcon/<id>.png". */
    void Icon(int id) const
    {
        QDir().mkpath(folder.FilePath(QStringLiteral("images/ApplicationIcon")));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(folder.FilePath(QStringLiteral("images/ApplicationIcon/%1.png").arg(id)));
    }
    /** @brief The stub program copied into the folder under @p name (a platform file name). */
    bool Program(const QString &name) const
    {
        const QString target = folder.FilePath(name);
        QDir().mkpath(QFileInfo(target).path());
        return QFile::copy(QStringLiteral(ZQ_TOOL_STUB), target) &&
               QFile::setPermissions(target, QFile::permissions(QStringLiteral(ZQ_TOOL_STUB)));
    }
    /** @brief The arguments the stub @p name was last started with; empty until it wrote them. */
    QStringList StartedWith(const QString &name) const
    {
        QFile record(folder.FilePath(name + QStringLiteral(".args")));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
        if (lines.isEmpty())
            return {};
        const int count = lines.takeFirst().toInt();
        return lines.mid(0, count);
    }
    QString PlanFile() const { return info.GetUserFilesPath() + QStringLiteral("/plan.txt"); }
    void ShowPlanUrl(const QString &url) const
    {
        QSettings ini(folder.FilePath(QStringLiteral("Brimle.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("CREATE/ShowPlanUrl"), url);
    }
};

inline BMQ_RecommendPlanInfo_PRO Plan(quint32 id, int type, const QString &name = QString(),
                                      quint32 picture = 0, const QString &url = QString(),
                                      const QString &md5 = QString())
{
    BMQ_RecommendPlanInfo_PRO plan;
    plan.set_planid(id);
    plan.set_type(e_RecommendType_PRO(type));
    plan.set_planname((name.isEmpty() ? QStringLiteral("plan%1").arg(id) : name).toStdString());
    plan.set_picture_id(picture ? picture : id);
    plan.set_planurl(url.toStdString());
    plan.set_picture_md5(md5.toStdString());
    return plan;
}

} // namespace PlanCentreTest
