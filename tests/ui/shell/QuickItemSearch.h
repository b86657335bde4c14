#pragma once

#include <QList>
#include <QQuickItem>

#include <functional>

namespace lorvan::test {

// Whether a user can see the item: it and every item above it are visible and not fully
// transparent (a page of a hidden tab, or one faded out, is not shown).
bool isShown(QQuickItem *item);

// Every shown item under root, root included, that matches, in the order of the item tree.
QList<QQuickItem *> shownItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);

} // namespace lorvan::test
