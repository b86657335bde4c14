#pragma once

#include "TagSelection.h"
#include "domain/Entry.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace lorvan {

// The rows of the open tag selector: every tag on offer, in the given order, each with whether
// the selection holds it. The check marks follow the selection as it changes.
// Two narrowings, for long lists: `filterText` keeps the tags whose name holds it (any case),
// and offerOnlyCarriedBy(entries) only the tags that at least one of those entries carries.
class TagOptionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The tags on offer.
    Q_PROPERTY(QList<lorvan::Tag> options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(lorvan::TagSelection *selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // Rows shown, and the tags on offer before the filter text narrows them.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int offeredCount READ offeredCount NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CheckedRole };

    explicit TagOptionsModel(QObject *parent = nullptr);

    const QList<Tag> &options() const { return m_options; }
    void setOptions(const QList<Tag> &options);

    TagSelection *selection() const { return m_selection; }
    void setSelection(TagSelection *selection);

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    // Offers only the tags that at least one of `entries` carries (EntryFilterModel.entriesOf),
    // or every option again.
    Q_INVOKABLE void offerOnlyCarriedBy(const QList<lorvan::Entry> &entries);
    Q_INVOKABLE void offerAll();

    int count() const { return static_cast<int>(m_rows.size()); }
    int offeredCount() const { return m_offeredCount; }
    // Toggles the option shown at `row` in the selection.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void optionsChanged();
    void selectionChanged();
    void filterTextChanged();
    void countChanged();

private:
    void refreshChecks();
    void refilter();

    QList<Tag> m_options;
    QString m_filterText;
    std::optional<QSet<QString>> m_carriedIds;
    QList<int> m_rows; // indexes into m_options, in their order
    int m_offeredCount = 0;
    QPointer<TagSelection> m_selection;
    QMetaObject::Connection m_selectionConnection;
};

} // namespace lorvan
