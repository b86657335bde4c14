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

} // namespace

QAccessible::State ItemAccessible::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    if (!item()->isEnabled()) {
        state.disabled = true;
        state.focusable = false;
    }
    return state;
}

void ItemAccessible::install()
{
    QAccessible::installFactory(itemFactory);
}

} // namespace lorvan
