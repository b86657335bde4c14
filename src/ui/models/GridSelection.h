#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The cards a user has picked in a grid, by the records' ids (the model's "id" role), so that
// scrolling, a filter or a reload that moves cards keeps them picked. It only ever holds
// records the model shows: when the model changes (a new filter, a reload), records it no
// longer shows leave the selection, so an action never reaches a card the user cannot see.
//
// toggle(row) picks or unpicks one card and makes it the anchor of ranges; extendTo(row)
// picks the cards from the anchor to `row`, in place of the range picked from that anchor
// before (so Shift+arrows can grow and shrink it), keeping what was picked one by one.
class GridSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Goes up with every change: bindings that call contains() name it to be evaluated again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit GridSelection(QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    int count() const { return int(m_ids.size()); }
    int revision() const { return m_revision; }

    Q_INVOKABLE bool contains(const QString &id) const { return m_ids.contains(id); }
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void extendTo(int row);
    // Every card the model shows.
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clear();

    // The rows of the picked records, in the model's order.
    QList<int> selectedRows() const;
    const QSet<QString> &ids() const { return m_ids; }

signals:
    void modelChanged();
    void changed();

private:
    QString idAt(int row) const;
    int rowOf(const QString &id) const;
    int rowCount() const;
    void keepOnlyShown();
    void replace(QSet<QString> ids);

    QPointer<QAbstractItemModel> m_model;
    int m_idRole = -1;
    QSet<QString> m_ids;
    QSet<QString> m_beforeRange; // what was picked when the anchor was set
    QString m_anchor;            // id of the anchor card; empty when there is none
    int m_revision = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace lorvan
