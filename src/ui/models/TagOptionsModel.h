#pragma once

#include "TagSelection.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The rows of the open tag selector: every tag on offer, in the given order, each with whether
// the selection holds it. The check marks follow the selection as it changes.
class TagOptionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The tags on offer: a QList<lorvan::Tag> or a list of {id, name} maps.
    Q_PROPERTY(QVariant options READ optionsVariant WRITE setOptionsVariant NOTIFY optionsChanged)
    Q_PROPERTY(lorvan::TagSelection *selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY optionsChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CheckedRole };

    explicit TagOptionsModel(QObject *parent = nullptr);

    const QList<Tag> &options() const { return m_options; }
    void setOptions(const QList<Tag> &options);
    QVariant optionsVariant() const;
    void setOptionsVariant(const QVariant &options);

    TagSelection *selection() const { return m_selection; }
    void setSelection(TagSelection *selection);

    int count() const { return static_cast<int>(m_options.size()); }
    // Toggles the option at `row` in the selection.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void optionsChanged();
    void selectionChanged();

private:
    void refreshChecks();

    QList<Tag> m_options;
    QPointer<TagSelection> m_selection;
    QMetaObject::Connection m_selectionConnection;
};

} // namespace lorvan
