#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace lorvan {

// How the program's items appear to screen readers: Qt Quick's own interface, with two
// states that Qt 6.4 never reports: an item that is not enabled is disabled (a disabled
// "Import 0 links" was read as a button to press), and one that lies wholly outside a clipping
// ancestor is off screen, not showing (the rows of a list scrolled out of it).
class ItemAccessible : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override;

    // Makes every item on the accessibility bus use this interface (or one made from it).
    // Call once, after the application object exists.
    static void install();
};

} // namespace lorvan
