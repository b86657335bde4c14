#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
#include <QQuickWindow>

namespace lorvan {

// The screen stack of the item's window (the ScreenStack of LorvanApp), reachable from any
// item however deep, e.g. from a card inside a page:
//
//   Screens.push("EntryDetailPage", { entry: entry })   // a type name of this module,
//   Screens.push(someComponent)                         // a Component, or a URL
//   Screens.closeOne()                                  // back to the screen beneath
//   Screens.closeTwo()                                  // e.g. an edit form and its detail page
//   Screens.close(page)                                 // only if `page` is the top screen
//   Screens.containingScreen()                          // the screen this item is part of
//
// Closing a screen also removes the snack bars it owns. Escape closes the top screen.
class ScreensAttached : public QObject {
    Q_OBJECT

public:
    explicit ScreensAttached(QObject *attachee);

    Q_INVOKABLE QObject *push(const QVariant &screen, const QVariantMap &properties = {});
    Q_INVOKABLE void closeOne();
    Q_INVOKABLE void closeTwo();
    Q_INVOKABLE bool close(QObject *screen);
    // The screen of the stack that this item is part of (e.g. to own a snack bar), or null.
    Q_INVOKABLE QObject *containingScreen() const;

private:
    QQuickItem *stack() const;

    QPointer<QObject> m_attachee;
};

class Screens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens is an attached type: use Screens.push(...)")
    QML_ATTACHED(ScreensAttached)

public:
    static ScreensAttached *qmlAttachedProperties(QObject *object);

    // The ScreenStack shown in a window, or null.
    static QQuickItem *stackOf(QQuickWindow *window);
    // Closes `screen` if it is the top screen of its window's stack; no other screen is
    // ever closed in its place. Answers whether it was closed.
    static bool closeScreen(QObject *screen);
};

} // namespace lorvan
