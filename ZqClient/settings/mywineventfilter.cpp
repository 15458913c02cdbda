/*
 * Routes native hot-key presses to the shortcut whose key table holds the pressed pair. A cheap
 * gate turns away other events; what passes goes to Claim, which has the back end read the pair
 * and searches the filters. The shared filter is created with the first MyWinEventFilter and
 * deleted with the last.
 */
#include "mywineventfilter.h"
#include "myglobalshortcut.h"

#include "ihotkeybackend.h"

#include <QCoreApplication>
#include <QVector>

// Every native event of the GUI thread passes the installed filters: one
// filter for all shortcuts runs the gate once per event instead of once
// per shortcut.
class MyWinEventFilter::Shared : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override
    {
        Q_UNUSED(result)
        if (Q_LIKELY(!HotKeys::MayBePress(eventType, message)))
            return false;
        return Claim(eventType, message, filters.constData(), filters.size());
    }

    QVector<MyWinEventFilter *> filters; ///< newest first
    bool installed = false;
};

MyWinEventFilter::Shared *MyWinEventFilter::s_shared = nullptr;

MyWinEventFilter::MyWinEventFilter(MyGlobalShortCut *owner) : m_owner(owner)
{
    if (!s_shared)
        s_shared = new Shared;
    s_shared->filters.prepend(this);
    // If no application object exists yet, the flag stays false and the next filter created tries
    // the installation again.
    if (!s_shared->installed) {
        if (QCoreApplication *app = QCoreApplication::instance()) {
            app->installNativeEventFilter(s_shared);
            s_shared->installed = true;
        }
    }
}

MyWinEventFilter::~MyWinEventFilter()
{
    s_shared->filters.removeOne(this);
    if (!s_shared->filters.isEmpty())
        return;
    if (s_shared->installed) {
        // The application may already be gone when the last shortcut is destroyed.
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(s_shared);
    }
    delete s_shared;
    s_shared = nullptr;
}

QAbstractNativeEventFilter *MyWinEventFilter::Installed()
{
    return s_shared && s_shared->installed ? s_shared : nullptr;
}

// Same gate and search as the shared filter, but for this one shortcut only.
bool MyWinEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result)
    if (Q_LIKELY(!HotKeys::MayBePress(eventType, message)))
        return false;
    MyWinEventFilter *self = this;
    return Claim(eventType, message, &self, 1);
}

bool MyWinEventFilter::Claim(const QByteArray &eventType, void *message, MyWinEventFilter *const *filters,
                             int count)
{
    HotKeyPair pair;
    bool passOn = false;
    if (!HotKeys::Current().PressedPair(eventType, message, &pair, &passOn))
        return false;
    const MyGlobalShortCut::KeyPair key(pair.virtualKey, pair.modifiers);
    for (int i = 0; i < count; ++i) {
        MyGlobalShortCut *owner = filters[i]->m_owner;
        if (owner && owner->KeyTable().contains(key)) {
            // A slot may destroy shortcuts and so change the filter array, which is why the loop
            // is left at once and only the local passOn is read afterwards. When it is set, false
            // is returned and the event continues on its way.
            emit owner->activated();
            return !passOn;
        }
    }
    return false;
}
