#pragma once

#include "registry/ServiceRegistry.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QQmlApplicationEngine;

namespace lorvan {
class MemorySessionStore;
class SessionStore;
class SnackBarQueue;
} // namespace lorvan

namespace lorvan::test {

// A store as a signed-in run leaves it: a token, the server's URL and the user "ada".
std::shared_ptr<MemorySessionStore> signedInStore(const QString &url);

// The real program's screens in an offscreen window: a fresh registry over the given session
// store, LorvanApp loaded the way the program loads it, and helpers to find, click and type
// into items as a user would. Every event sent to a container is written to `events()`, in
// the order sent across all four containers.
class AppHarness {
public:
    // `width`: the window's width in logical pixels. All four containers are made before the
    // screens load, so that no event escapes `events()`; their own first events are not
    // recorded.
    AppHarness(std::shared_ptr<SessionStore> store, int width);
    ~AppHarness();

    ServiceRegistry &registry() { return m_registry; }
    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    QStringList &events() { return m_events; }
    SnackBarQueue *snackBars() const;

    // The first visible item with this objectName, or null.
    QQuickItem *find(const QString &objectName) const;
    // The first visible item whose text, label or tooltip is `text`, or null.
    QQuickItem *findByText(const QString &text) const;
    QQuickItem *findVisible(const std::function<bool(QQuickItem *)> &matches) const;

    // Waits until no screen is sliding in or out (the stack ignores input meanwhile).
    void waitForScreens();
    // Waits until the entries and the tags have been loaded (or failed to load).
    void waitForLists();
    // Presses the app bar's menu button and waits until the drawer is fully open.
    void openDrawer();

    // Picks `path` in the open file chooser (FileChooser) and accepts it. Offscreen there is
    // no desktop chooser, so the dialog is Qt's own: the file is selected in it as a click in
    // its list would select it, then the dialog is accepted. False if no chooser is open.
    bool chooseFile(const QString &path);

    void click(QQuickItem *item);
    void typeInto(QQuickItem *field, const QString &text); // clicks the field first
    void pressKey(Qt::Key key);
    QQuickItem *activeFocusItem() const { return m_window->activeFocusItem(); }

private:
    ServiceRegistry m_registry;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QStringList m_events;
};

} // namespace lorvan::test
