#include "ItemAccessible.h"

#include <QtQuick/private/qquickitem_p.h>

namespace lorvan {

namespace {

QAccessibleInterface *itemFactory(const QString &, QObject *object)
{
    // Asked for every object the accessibility bus meets, as Qt Quick's own factory is; an
    // item that declares nothing for the bus stays off it, as there.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new ItemAccessible(item);
}

// Whether the item lies wholly outside what an ancestor that clips lets be seen: a row of a
// list scrolled out of it, which the list keeps made.
bool isClippedAway(const QQuickItem *item)
{
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (area.isEmpty())
        return false;
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->mapRectToScene(up->clipRect()).intersects(area))
            return true;
    }
    return false;
}

} // namespace

QAccessible::State ItemAccessible::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    if (!item()->isEnabled()) {
        state.disabled = true;
        state.focusable = false;
    }
    if (!state.invisible && isClippedAway(item()))
        state.offscreen = true;
    return state;
}

void ItemAccessible::install()
{
    QAccessible::installFactory(itemFactory);
}

} // namespace lorvan
