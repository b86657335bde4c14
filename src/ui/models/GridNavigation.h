#pragma once

#include "GridGeometry.h"

namespace lorvan {

enum class GridMove { Left, Right, Up, Down, Home, End, PageUp, PageDown };

// Where the keyboard focus goes in a grid of `count` cards laid out by `grid`, from the card
// at `current`, when the view shows `viewHeight` pixels of it. Left and Right run on across
// row ends; Up and Down keep the column, and Down onto a last row too short for the column
// lands on its last card; a page is as many whole rows as the view shows (at least one).
// Moves past either end stay at the end. Answers -1 for an empty grid, and the first card
// when nothing had the focus yet (current < 0).
int movedFocus(int current, int count, const GridGeometry &grid, qreal viewHeight, GridMove move);

} // namespace lorvan
