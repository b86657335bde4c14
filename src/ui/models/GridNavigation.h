#pragma once

#include "GridGeometry.h"

#include <QList>

namespace lorvan {

enum class GridMove { Left, Right, Up, Down, Home, End, PageUp, PageDown };

// How `count` cards fall into rows: `columns` to a row, except where groups break rows early
// (a heading per group, as in the duplicates view): `starts` then holds the first card of every
// row, ascending, beginning with 0. Empty `starts` means plain rows of `columns`.
struct GridRows {
    int count = 0;
    int columns = 1;
    QList<int> starts;

    int rowCount() const;
    int rowOf(int index) const;
    int firstOf(int row) const;
    int lengthOf(int row) const;
};

// Where the keyboard focus goes among `rows` from the card at `current`, when a page holds
// `rowsPerPage` rows. Left and Right run on across row ends; Up and Down keep the column, and
// a move onto a row too short for the column lands on its last card; Page Up and Page Down
// move by whole pages of rows. Moves past either end stay at the end. Answers -1 for an empty
// grid, and the first card when nothing had the focus yet (current < 0).
int movedFocus(int current, const GridRows &rows, int rowsPerPage, GridMove move);

// The same for plain rows laid out by `grid`, of which `viewHeight` pixels are in view (a page
// is as many whole rows as the view shows, at least one).
int movedFocus(int current, int count, const GridGeometry &grid, qreal viewHeight, GridMove move);

// The rows a view of `viewHeight` pixels shows whole, at least one.
int rowsPerPage(const GridGeometry &grid, qreal viewHeight);

} // namespace lorvan
