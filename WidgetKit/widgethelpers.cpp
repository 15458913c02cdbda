#include "widgethelpers.h"

#include "basedialog.h"
#include "iwidgetkitowner.h"
#include "newnoticedlg.h"
#include "noticedialog.h"
#include "noticesink.h"

#include "idesktopplatform.h"
#include "platformname.h"
#include "utility.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QFontMetricsF>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

namespace WidgetHelpers {
const char *const kSystemNoticeTitle = "系统提示";
const char *const kOfflineText = "您当前处于离线状态，不能进行设置！";
const char *const kErrorTitle = "错误提示";

int &FlashCounter()
{
    static int counter = 0;
    return counter;
}
} // namespace WidgetHelpers

void ShowSystemNotice(QString text, QString title, bool modal)
{
    if (title.isEmpty())
        title = QString::fromUtf8(WidgetHelpers::kSystemNoticeTitle);
    if (INoticeSink *sink = NoticeSink::Current()) {
        sink->SystemNotice(text, title, modal);
        return;
    }
    NoticeDialog dialog(0, 1, nullptr);
    dialog.SetTitle(title);
    dialog.SetContent(text);
    dialog.setModal(modal);
    dialog.exec();
}

void ShowErrorCodeNotice(int resultCode)
{
    if (INoticeSink *sink = NoticeSink::Current()) {
        sink->ErrorCodeNotice(resultCode, Utility::GetErrorText(resultCode));
        return;
    }
    NoticeDialog dialog(0, 2, nullptr);
    dialog.SetTitle(QString::fromUtf8(WidgetHelpers::kErrorTitle));
    dialog.SetContent(Utility::GetErrorText(resultCode));
    dialog.setModal(true);
    dialog.exec();
}

bool IsOnLineOrNotify(QString title, QString text)
{
    if (text.isEmpty())
        text = QString::fromUtf8(WidgetHelpers::kOfflineText);
    if (WidgetKit::Owner().OnlineStatus() != IWidgetKitOwner::kStatusOffline)
        return true;
    NewNoticeDlg dialog;
    dialog.SetDlgType(8);
    dialog.SetTitle(title);
    dialog.SetIconType(1);
    dialog.SetContent(text);
    dialog.setModal(false);
    dialog.exec();
    return false;
}

QString GetHtmlNoticeContent(QString text, QString htmlPath)
{
    QFile file(htmlPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<p>%1</p>").arg(text);
    return QString::fromUtf8(file.readAll()).arg(text);
}

QString ElideTextToWidget(QString text, QWidget *widget, int width)
{
    if (!widget)
        return QString();
    if (width == -1)
        width = widget->width() - 3;
    const QFontMetricsF metrics(widget->font());
    return metrics.elidedText(text, Qt::ElideRight, width, Qt::TextWordWrap);
}

void SetWidgetToolTip(QWidget *widget, QString text)
{
    if (widget)
        widget->setToolTip(text);
}

void HideScrollBarContextMenu(QAbstractScrollArea *area)
{
    if (area && area->verticalScrollBar())
        area->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

void SetWidgetGeometryByPixmap(QWidget *widget, QString picture, int x, int y, int width, int height)
{
    if (!widget || picture.isEmpty())
        return;
    if (width == 0 && height == 0) {
        const QPixmap pixmap(picture);
        width = pixmap.width();
        height = pixmap.height();
    }
    widget->setGeometry(x, y, width, height);
}

/*
 * One counter for all windows. A call after a flash clears it and flashes
 * again whatever the caller says; with the counter clear, a caller that says
 * "active" gets nothing. The active window itself never flashes.
 */
void FlashTaskbarWindow(QWidget *window, bool active)
{
    if (!window)
        return;
    int &counter = WidgetHelpers::FlashCounter();
    if (counter != 0)
        counter = 0;
    else if (active)
        return;
    if (window->isActiveWindow())
        return;
    ++counter;
    DesktopPlatform::Current().FlashWindow(window);
}

void SetTaskbarTab(QWidget *window, bool remove)
{
    if (window)
        DesktopPlatform::Current().SetTaskbarEntryVisible(window, !remove);
}

void ActivateTaskbarTab(QWidget *window)
{
    if (window)
        DesktopPlatform::Current().ActivateTaskbarEntry(window);
}

bool IsSameExeName(const QString &exeFile, QString name)
{
    return PlatformName::ProgramFileName(exeFile).compare(PlatformName::ProgramFileName(name),
                                                          Qt::CaseInsensitive) == 0;
}

quint32 GetProcessIdByName(QString exeName)
{
    if (exeName.isEmpty())
        return 0;
    const QList<ProcessEntry> entries = DesktopPlatform::Current().ProcessSnapshot();
    for (const ProcessEntry &entry : entries) {
        if (entry.ownedByUser && IsSameExeName(entry.exeName, exeName))
            return entry.processId;
    }
    return 0;
}

void KillProcessByIdAndName(quint32 processId, QString exeName)
{
    if (processId == 0)
        return;
    IDesktopPlatform &desktop = DesktopPlatform::Current();
    const QList<ProcessEntry> entries = desktop.ProcessSnapshot();
    for (const ProcessEntry &entry : entries) {
        if (entry.processId != processId)
            continue;
        if (!entry.ownedByUser)
            return; // another user's program is never ours to end
        if (!exeName.isEmpty() && !IsSameExeName(entry.exeName, exeName))
            return; // the id now belongs to another program
        // The platform checks the name again at the moment it ends the
        // process, so an id reused in between is left alone too.
        desktop.TerminateProcess(processId,
                                 exeName.isEmpty() ? QString() : PlatformName::ProgramFileName(exeName));
        return;
    }
}

void SwitchToProcessWindow(quint32 processId)
{
    if (processId != 0)
        DesktopPlatform::Current().ActivateProcessWindow(processId);
}
