#include "GridNavigation.h"

#include <algorithm>
#include <cmath>

namespace lorvan {

namespace {

int rowsPerPage(const GridGeometry &grid, qreal viewHeight)
{
    const qreal pitch = grid.cellHeight + grid.spacing;
    if (pitch <= 0)
        return 1;
    return std::max(1, static_cast<int>(std::floor((viewHeight + grid.spacing) / pitch)));
}

// The card `rows` rows below (above when negative) in the same column, within the grid.
int byRows(int current, int count, int columns, int rows)
{
    const int lastRow = (count - 1) / columns;
    const int row = std::clamp(current / columns + rows, 0, lastRow);
    return std::min(row * columns + current % columns, count - 1);
}

} // namespace

int movedFocus(int current, int count, const GridGeometry &grid, qreal viewHeight, GridMove move)
{
    if (count <= 0)
        return -1;
    if (current < 0)
        return 0;
    current = std::min(current, count - 1);
    const int columns = std::max(1, grid.columns);
    switch (move) {
    case GridMove::Left:
        return std::max(0, current - 1);
    case GridMove::Right:
        return std::min(count - 1, current + 1);
    case GridMove::Up:
        return byRows(current, count, columns, -1);
    case GridMove::Down:
        return byRows(current, count, columns, 1);
    case GridMove::Home:
        return 0;
    case GridMove::End:
        return count - 1;
    case GridMove::PageUp:
        return byRows(current, count, columns, -rowsPerPage(grid, viewHeight));
    case GridMove::PageDown:
        return byRows(current, count, columns, rowsPerPage(grid, viewHeight));
    }
    return current;
}

} // namespace lorvan
