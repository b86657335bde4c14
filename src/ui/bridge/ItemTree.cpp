/*
 * Climbs the visual parents from the item; a null item gives false, even against a null ancestor.
 */
#include "ItemTree.h"

#include <QQuickItem>

namespace lorvan {

bool isSameOrInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *current = item; current; current = current->parentItem()) {
        if (current == ancestor)
            return true;
    }
    return false;
}

} // namespace lorvan
