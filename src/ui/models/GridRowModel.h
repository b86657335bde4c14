#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// Groups the rows of a flat list model into grid rows of `columns` cells, so that a ListView can
// draw a grid whose delegates are rows: only the rows in view are created, and the view scrolls
// as one column with whatever header it has. Each grid row has one role, "cells": a list of
// maps, one per cell, holding the source row's roles by name plus "index", the source row.
// When the source changes, rows that stay are reported as changed rather than made anew, so a
// view keeps its row items (and can keep the cells in them) while only their contents change.
class GridRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    enum Role { CellsRole = Qt::UserRole + 1 };

    explicit GridRowModel(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel *source);
    int columns() const { return m_columns; }
    void setColumns(int columns); // at least 1

    // The source rows in grid row `row`, left to right.
    QList<int> sourceRowsOf(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void columnsChanged();

private:
    int sourceCount() const;
    int countRowsOfSource() const;
    void followSource();
    void refreshSourceRows(int first, int last);

    QPointer<QAbstractItemModel> m_source;
    int m_columns = 1;
    int m_rowCount = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace lorvan
