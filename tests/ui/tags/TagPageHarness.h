#pragma once

#include "registry/ServiceRegistry.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QQmlEngine;

namespace lorvan {
class SessionStore;
class SnackBarQueue;
} // namespace lorvan

namespace lorvan::test {

// Types `text` into whatever has the keyboard focus in the window, one character at a time.
void typeText(QWindow *window, const QString &text);

// The tag page alone in an offscreen window of a chosen size, the way the home screen hosts
// it: the window's screen stack with TagListPage at its bottom and the window's snack bars
// above. The containers are the real ones over the given session store; every event sent to
// TagBloc is written to `tagEvents()`, in order (its own first refresh is not recorded).
class TagPageHarness {
public:
    TagPageHarness(std::shared_ptr<SessionStore> store, int width, int height = 700);
    ~TagPageHarness();

    ServiceRegistry &registry() { return m_registry; }
    QQuickWindow *window() const { return m_window; }
    QStringList &tagEvents() { return m_tagEvents; }
    SnackBarQueue *snackBars() const;

    QQuickItem *page() const { return m_page; }
    QQuickItem *topScreen() const;
    int screenCount() const;
    // Waits until no screen is moving in or out; false on timeout.
    bool waitForScreens() const;

    // The first shown item with this objectName, or null; all of them, in tree order.
    QQuickItem *find(const QString &objectName) const;
    QList<QQuickItem *> findAll(const QString &objectName) const;
    // The first shown button whose text or tooltip is `text` (or field whose label is), or null.
    QQuickItem *findByText(const QString &text) const;
    // The action button of the snack bar on screen (waiting a moment for it), or null.
    QQuickItem *snackBarAction() const;

    void click(QQuickItem *item);
    void longPress(QQuickItem *item);                      // held until the item reacts to the long press
    void typeInto(QQuickItem *field, const QString &text); // clicks the field first
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    ServiceRegistry m_registry;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_page;
    QStringList m_tagEvents;
};

} // namespace lorvan::test
