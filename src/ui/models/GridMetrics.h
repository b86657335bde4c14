#pragma once

#include "GridGeometry.h"
#include "GridRowModel.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The grid geometry as bindable properties for a page: set `kind` and `width`, read the rest.
class GridMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY geometryChanged)
    Q_PROPERTY(qreal cellWidth READ cellWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal cellHeight READ cellHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal spacing READ spacing NOTIFY geometryChanged)
    Q_PROPERTY(qreal sidePadding READ sidePadding NOTIFY geometryChanged)

public:
    enum class Kind { Entries, Tags };
    Q_ENUM(Kind)

    explicit GridMetrics(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    // For entries the page width (padding included); for tags the width available to the grid.
    qreal width() const { return m_width; }
    void setWidth(qreal width);

    int columns() const { return m_geometry.columns; }
    qreal cellWidth() const { return m_geometry.cellWidth; }
    qreal cellHeight() const { return m_geometry.cellHeight; }
    qreal spacing() const { return m_geometry.spacing; }
    qreal sidePadding() const { return m_geometry.sidePadding; }

    // Whether the key (a Qt::Key) moves the focus through the grid: arrows, Home, End, Page Up
    // and Page Down.
    Q_INVOKABLE static bool isMoveKey(int key);
    // The card that takes the focus when `key` is pressed on the card at `current`, in a grid
    // of `count` cards of which `viewHeight` pixels are in view (see GridNavigation.h);
    // `current` itself for any other key. With `rows`, its rows, which groups may break early.
    Q_INVOKABLE int focusAfterKey(int current, int count, int key, qreal viewHeight,
                                  lorvan::GridRowModel *rows = nullptr) const;

signals:
    void kindChanged();
    void widthChanged();
    void geometryChanged();

private:
    void recompute();

    Kind m_kind = Kind::Entries;
    qreal m_width = 0;
    GridGeometry m_geometry;
};

} // namespace lorvan
