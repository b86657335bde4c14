/*
 * Computes the window's first rectangle from a preferred size and the free screen area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace lorvan {

QRect WindowPlacement::centredWithin(QSize preferred, QRect available)
{
    // Also taken without a primary screen, through the null QRect.
    if (available.isEmpty())
        return QRect(QPoint(0, 0), preferred);
    // 1200x800 in a 1000x900 area becomes 1000x800, 50 below its top.
    const QSize size = preferred.boundedTo(available.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    return placed;
}

QRectF WindowPlacement::firstGeometry(int preferredWidth, int preferredHeight)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return centredWithin(QSize(preferredWidth, preferredHeight), screen ? screen->availableGeometry() : QRect());
}

} // namespace lorvan
