#pragma once

#include <QtGlobal>

namespace lorvan {

// Where the cells of a card grid go for a given width. The column count aims at a largest cell
// width, but a cell may end up a little wider than that: the row is always filled edge to edge.
struct GridGeometry {
    int columns = 1;
    qreal cellWidth = 0;
    qreal cellHeight = 0;
    qreal spacing = 20;    // between columns and between rows
    qreal sidePadding = 0; // left and right of the grid, inside the page width
};

// The entry grid for a page of this width: 10 pixels each side, cells up to about 500 wide,
// 90 high whatever their width.
GridGeometry computeEntryGrid(qreal pageWidth);

// The tag grid for this available width: cells up to about 200 wide, 1.5 times wider than high.
GridGeometry computeTagGrid(qreal availableWidth);

} // namespace lorvan
