/*
 * Works out columns and cell sizes so that cells and gaps fill the given width.
 */
#include "GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace lorvan {

namespace {

constexpr qreal kSpacing = 20;

int countColumns(qreal width, qreal largestCellWidth)
{
    // Width 1040 with cells of 500 gives 1040 / 520 = 2 columns, each (1040 - 20) / 2 = 510 wide.
    // At least one column, even at width 0, since widthOfCell divides by it.
    return std::max(1, static_cast<int>(std::ceil(width / (largestCellWidth + kSpacing))));
}

qreal widthOfCell(qreal width, int columns)
{
    // Clamped at 0 for pages narrower than their padding.
    return std::max<qreal>(0, width - kSpacing * (columns - 1)) / columns;
}

} // namespace

GridGeometry computeEntryGrid(qreal pageWidth)
{
    constexpr qreal sidePadding = 10;
    const qreal width = pageWidth - 2 * sidePadding;
    GridGeometry grid;
    grid.columns = countColumns(width, 500);
    grid.cellWidth = widthOfCell(width, grid.columns);
    grid.cellHeight = 90;
    grid.spacing = kSpacing;
    grid.sidePadding = sidePadding;
    return grid;
}

GridGeometry computeTagGrid(qreal availableWidth)
{
    GridGeometry grid;
    grid.columns = countColumns(availableWidth, 200);
    grid.cellWidth = widthOfCell(availableWidth, grid.columns);
    grid.cellHeight = grid.cellWidth / 1.5;
    grid.spacing = kSpacing;
    grid.sidePadding = 0;
    return grid;
}

} // namespace lorvan
