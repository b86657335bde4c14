/*
 * Moves the keyboard focus through a card grid by index arithmetic. GridRows answers where rows
 * begin and end, for plain rows or for ones broken by groups, and movedFocus builds each vertical
 * move on it.
 */
#include "GridNavigation.h"

#include <algorithm>
#include <cmath>

namespace lorvan {

int GridRows::rowCount() const
{
    if (count <= 0)
        return 0;
    // Rounds up: 7 cards in 3 columns make (7 + 2) / 3 = 3 rows.
    return starts.isEmpty() ? (count + columns - 1) / std::max(1, columns) : int(starts.size());
}

int GridRows::rowOf(int index) const
{
    if (starts.isEmpty())
        return index / std::max(1, columns);
    // With starts {0, 3, 5}, card 4 has two starts at or before it, so it is in row 1. The leading
    // 0 keeps the answer from being -1.
    return int(std::upper_bound(starts.cbegin(), starts.cend(), index) - starts.cbegin()) - 1;
}

int GridRows::firstOf(int row) const
{
    return starts.isEmpty() ? row * std::max(1, columns) : starts[row];
}

int GridRows::lengthOf(int row) const
{
    const int next = row + 1 < rowCount() ? firstOf(row + 1) : count;
    return next - firstOf(row);
}

int rowsPerPage(const GridGeometry &grid, qreal viewHeight)
{
    const qreal pitch = grid.cellHeight + grid.spacing;
    if (pitch <= 0)
        return 1;
    // The last row needs no gap below it: 200 pixels hold (200 + 20) / 110 = 2 rows of 90.
    return std::max(1, static_cast<int>(std::floor((viewHeight + grid.spacing) / pitch)));
}

namespace {

// The card `by` rows below (above when negative) in the same column, within the grid.
int byRows(int current, const GridRows &rows, int by)
{
    const int from = rows.rowOf(current);
    const int row = std::clamp(from + by, 0, rows.rowCount() - 1);
    const int column = current - rows.firstOf(from);
    // With starts {0, 3, 5} and 6 cards, Down from card 2 wants column 2, but row 1 has two cards,
    // so the focus lands on card 4.
    return rows.firstOf(row) + std::min(column, rows.lengthOf(row) - 1);
}

} // namespace

int movedFocus(int current, const GridRows &rows, int rowsPerPage, GridMove move)
{
    const int count = rows.count;
    if (count <= 0)
        return -1;
    if (current < 0)
        return 0;
    // A focus left past the end of a shorter list counts as on the last card.
    current = std::min(current, count - 1);
    switch (move) {
    case GridMove::Left:
        return std::max(0, current - 1);
    case GridMove::Right:
        return std::min(count - 1, current + 1);
    case GridMove::Up:
        return byRows(current, rows, -1);
    case GridMove::Down:
        return byRows(current, rows, 1);
    case GridMove::Home:
        return 0;
    case GridMove::End:
        return count - 1;
    case GridMove::PageUp:
        return byRows(current, rows, -std::max(1, rowsPerPage));
    case GridMove::PageDown:
        return byRows(current, rows, std::max(1, rowsPerPage));
    }
    return current;
}

int movedFocus(int current, int count, const GridGeometry &grid, qreal viewHeight, GridMove move)
{
    return movedFocus(current, GridRows{count, std::max(1, grid.columns), {}}, rowsPerPage(grid, viewHeight), move);
}

} // namespace lorvan
