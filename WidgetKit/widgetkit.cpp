#include "iwidgetkitowner.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitWidgetKitResourceFile()
{
    Q_INIT_RESOURCE(widgetkit);
}

namespace {

class StandInOwner : public IWidgetKitOwner
{
public:
    int OnlineStatus() const override { return kStatusOffline; }
    QString HeadPicPath() const override { return QString(); }
    bool GetIsRecodCloseState() override { return m_recodCloseState; }
    bool GetIsMinTray() override { return m_minTray; }
    void SetIsRecodCloseState(bool on) override { m_recodCloseState = on; }
    void SetIsMinTray(bool on) override { m_minTray = on; }
    bool WriteConfig() override { return false; }

private:
    bool m_recodCloseState = true;
    bool m_minTray = true;
};

IWidgetKitOwner *g_owner = nullptr;

} // namespace

namespace WidgetKit {

void InitResources()
{
    static bool done = false;
    if (!done) {
        done = true;
        InitWidgetKitResourceFile();
    }
}

IWidgetKitOwner &Owner()
{
    if (g_owner)
        return *g_owner;
    static StandInOwner standIn;
    return standIn;
}

void SetOwner(IWidgetKitOwner *owner)
{
    g_owner = owner;
}

} // namespace WidgetKit
