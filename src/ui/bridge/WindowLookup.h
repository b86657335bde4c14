#pragma once

class QObject;
class QQuickItem;
class QQuickWindow;

namespace lorvan {

// The window an object of the QML scene is shown in: an item's own window, a window itself,
// or, for non-visual objects such as a popup, the window of the nearest item among its
// parents. Null while the object is not (yet) in a window.
QQuickWindow *windowOf(QObject *object);

// True when item is ancestor or one of its descendants in the visual tree.
bool isSameOrInside(const QQuickItem *item, const QQuickItem *ancestor);

} // namespace lorvan
