#pragma once

#include "GridNavigation.h"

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
//
// With a `groupRole`, a grid row also ends where that role's value changes from one source row
// to the next, so that each group starts a row of its own under a heading; the role
// "startsGroup" is true for the first grid row of every group then.
class GridRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    // The name of a source role whose changes break rows; empty for plain rows.
    Q_PROPERTY(QString groupRole READ groupRole WRITE setGroupRole NOTIFY groupRoleChanged)

public:
    enum Role { CellsRole = Qt::UserRole + 1, StartsGroupRole };

    explicit GridRowModel(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel *source);
    int columns() const { return m_columns; }
    void setColumns(int columns); // at least 1
    QString groupRole() const { return m_groupRole; }
    void setGroupRole(const QString &role);

    // The source rows in grid row `row`, left to right.
    QList<int> sourceRowsOf(int row) const;
    // The grid row and the column in it of a source row.
    Q_INVOKABLE int rowOfSource(int sourceRow) const { return m_layout.rowOf(sourceRow); }
    Q_INVOKABLE int columnOfSource(int sourceRow) const;
    const GridRows &layout() const { return m_layout; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void columnsChanged();
    void groupRoleChanged();

private:
    int sourceCount() const;
    GridRows layoutOfSource() const;
    bool startsGroup(int row) const;
    void followSource();
    void refreshSourceRows(int first, int last);

    QPointer<QAbstractItemModel> m_source;
    int m_columns = 1;
    QString m_groupRole;
    GridRows m_layout;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace lorvan
