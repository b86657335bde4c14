/*
 * Walks the item tree depth first, each parent before its children, keeping items that match and
 * whose whole parent chain is shown.
 */
#include "QuickItemSearch.h"

namespace lorvan::test {

namespace {

void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches, QList<QQuickItem *> &found)
{
    // A null root gives an empty list; children of an invisible item are invisible too, so the
    // subtree is skipped.
    if (!item || !item->isVisible())
        return;
    if (matches(item) && isShown(item))
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, matches, found);
}

} // namespace

bool isShown(QQuickItem *item)
{
    for (QQuickItem *current = item; current; current = current->parentItem()) {
        // opacity() is the item's own value: a child at 1.0 under a parent at 0.0 is ruled out
        // only by this climb.
        if (!current->isVisible() || current->opacity() <= 0.0)
            return false;
    }
    return true;
}

QList<QQuickItem *> shownItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    QList<QQuickItem *> found;
    collect(root, matches, found);
    return found;
}

} // namespace lorvan::test
