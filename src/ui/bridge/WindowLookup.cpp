/*
 * Walks up QObject parents to find an object's window, and visual parents to test containment.
 */
#include "WindowLookup.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace lorvan {

QQuickWindow *windowOf(QObject *object)
{
    for (QObject *current = object; current; current = current->parent()) {
        if (auto *window = qobject_cast<QQuickWindow *>(current))
            return window;
        if (auto *item = qobject_cast<QQuickItem *>(current)) {
            // An item without a window does not end the search; its QObject parents are tried
            // next.
            if (item->window())
                return item->window();
        }
    }
    return nullptr;
}

bool isSameOrInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    // A null item gives false, even for a null ancestor.
    for (const QQuickItem *current = item; current; current = current->parentItem()) {
        if (current == ancestor)
            return true;
    }
    return false;
}

} // namespace lorvan
