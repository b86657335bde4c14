#include "GridMetrics.h"

namespace lorvan {

GridMetrics::GridMetrics(QObject *parent) : QObject(parent)
{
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
    const bool same = next.columns == m_geometry.columns && next.cellWidth == m_geometry.cellWidth
        && next.cellHeight == m_geometry.cellHeight && next.spacing == m_geometry.spacing
        && next.sidePadding == m_geometry.sidePadding;
    m_geometry = next;
    if (!same)
        emit geometryChanged();
}

} // namespace lorvan
