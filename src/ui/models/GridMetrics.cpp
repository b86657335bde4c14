/*
 * Keeps a grid's geometry in step with its kind and width, and turns key presses into focus moves.
 * Both setters end in recompute, which replaces the geometry as a whole and tells of it through
 * one shared signal.
 */
#include "GridMetrics.h"

#include "GridNavigation.h"

#include <optional>

namespace lorvan {

GridMetrics::GridMetrics(QObject *parent)
    : QObject(parent)
{
    // Even at width 0 the entry grid has a cell height of 90, which the struct's defaults lack.
    recompute();
}

void GridMetrics::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    recompute();
}

void GridMetrics::setWidth(qreal width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit widthChanged();
    recompute();
}

void GridMetrics::recompute()
{
    const GridGeometry next = m_kind == Kind::Entries ? computeEntryGrid(m_width) : computeTagGrid(m_width);
    // Compared before the old geometry is overwritten; the signal follows afterwards, so handlers
    // read the new values.
    const bool same = next.columns == m_geometry.columns && next.cellWidth == m_geometry.cellWidth
        && next.cellHeight == m_geometry.cellHeight && next.spacing == m_geometry.spacing
        && next.sidePadding == m_geometry.sidePadding;
    m_geometry = next;
    if (!same)
        emit geometryChanged();
}

namespace {

// The one key table behind both isMoveKey and focusAfterKey, so the two agree on what moves the
// focus.
std::optional<GridMove> moveOfKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return GridMove::Left;
    case Qt::Key_Right:
        return GridMove::Right;
    case Qt::Key_Up:
        return GridMove::Up;
    case Qt::Key_Down:
        return GridMove::Down;
    case Qt::Key_Home:
        return GridMove::Home;
    case Qt::Key_End:
        return GridMove::End;
    case Qt::Key_PageUp:
        return GridMove::PageUp;
    case Qt::Key_PageDown:
        return GridMove::PageDown;
    default:
        return std::nullopt;
    }
}

} // namespace

bool GridMetrics::isMoveKey(int key)
{
    return moveOfKey(key).has_value();
}

int GridMetrics::focusAfterKey(int current, int count, int key, qreal viewHeight, GridRowModel *rows) const
{
    const std::optional<GridMove> move = moveOfKey(key);
    if (!move)
        return current;
    // Row starts laid out for another number of cards would not fit `count`; plain rows serve
    // instead.
    if (rows && rows->layout().count == count)
        return movedFocus(current, rows->layout(), rowsPerPage(m_geometry, viewHeight), *move);
    return movedFocus(current, count, m_geometry, viewHeight, *move);
}

} // namespace lorvan
