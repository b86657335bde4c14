#pragma once

class QQuickItem;

namespace lorvan {

// True when item is ancestor or one of its descendants in the visual tree.
bool isSameOrInside(const QQuickItem *item, const QQuickItem *ancestor);

} // namespace lorvan
