#pragma once

#include "TagSelection.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace lorvan {

// The rows of the open tag selector: every tag on offer, in the given order, each with whether
// the selection holds it. The check marks follow the selection as it changes.
// Two narrowings, for long lists: `filterText` keeps the tags whose name holds it (any case),
// and `carriedBy` (a QList<Entry>) only the tags that at least one of those entries carries.
class TagOptionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The tags on offer: a QList<lorvan::Tag> or a list of {id, name} maps.
    Q_PROPERTY(QVariant options READ optionsVariant WRITE setOptionsVariant NOTIFY optionsChanged)
    Q_PROPERTY(lorvan::TagSelection *selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // A QList<lorvan::Entry> (EntryFilterModel.entriesOf), or nothing for no such narrowing.
    Q_PROPERTY(QVariant carriedBy READ carriedBy WRITE setCarriedBy NOTIFY carriedByChanged)
    // Rows shown, and the tags on offer before the filter text narrows them.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int offeredCount READ offeredCount NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CheckedRole };

    explicit TagOptionsModel(QObject *parent = nullptr);

    const QList<Tag> &options() const { return m_options; }
    void setOptions(const QList<Tag> &options);
    QVariant optionsVariant() const;
    void setOptionsVariant(const QVariant &options);

    TagSelection *selection() const { return m_selection; }
    void setSelection(TagSelection *selection);

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    QVariant carriedBy() const { return m_carriedBy; }
    void setCarriedBy(const QVariant &entries);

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
    void carriedByChanged();
    void countChanged();

private:
    void refreshChecks();
    void refilter();

    QList<Tag> m_options;
    QString m_filterText;
    QVariant m_carriedBy;
    std::optional<QSet<QString>> m_carriedIds;
    QList<int> m_rows; // indexes into m_options, in their order
    int m_offeredCount = 0;
    QPointer<TagSelection> m_selection;
    QMetaObject::Connection m_selectionConnection;
};

} // namespace lorvan
