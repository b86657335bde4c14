#pragma once

#include "domain/DuplicateIndex.h"
#include "EntrySearchIndex.h"
#include "GridSelection.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The entries of the current data state that pass the list page's filters, one row each, in
// the state's order. The entries container's face feeds it each new list (EntryCollection.shown);
// the page sets the search text at the moments it redraws (not at every keystroke) and the ids
// of the selected tags whenever they change.
class EntryFilterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QStringList tagIds READ tagIds WRITE setTagIds NOTIFY tagIdsChanged)
    // Only the entries whose URL is held more than once, each URL's entries together (see
    // DuplicateIndex); the search and the tags still apply.
    Q_PROPERTY(bool duplicatesOnly READ duplicatesOnly WRITE setDuplicatesOnly NOTIFY duplicatesOnlyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        NotesRole, // empty text for an entry without notes
        UrlRole,
        TagCountRole,
        EntryRole, // the whole record (an `entry` value)
        // In the duplicates view, the same number for the entries of one URL; -1 otherwise.
        DuplicateGroupRole,
    };
    Q_ENUM(Role)

    explicit EntryFilterModel(QObject *parent = nullptr);

    const QList<Entry> &entries() const { return m_index.entries(); }
    void setEntries(const QList<Entry> &entries);
    // The entries of `duplicates`, sharing that index for the Duplicates view rather than
    // normalising every URL again.
    void setEntriesOf(const DuplicateIndex &duplicates);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QStringList tagIds() const { return m_tagIds; }
    void setTagIds(const QStringList &ids);

    bool duplicatesOnly() const { return m_duplicatesOnly; }
    void setDuplicatesOnly(bool only);

    int count() const { return static_cast<int>(m_rows.size()); }
    // The record shown at `row`; the row must exist.
    const Entry &entryAt(int row) const { return m_index.entries()[m_rows[row]]; }
    // The record shown at `row`, or an entry with an empty id when there is no such row.
    Q_INVOKABLE lorvan::Entry entry(int row) const;
    // The records of the picked cards in the grid's order, for the job container.
    Q_INVOKABLE QList<lorvan::Entry> entriesOf(lorvan::GridSelection *selection) const;
    // Their links, in the same order.
    Q_INVOKABLE QStringList urlsOf(lorvan::GridSelection *selection) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void searchTextChanged();
    void tagIdsChanged();
    void duplicatesOnlyChanged();
    void countChanged();

private:
    QList<int> allMatchingRows() const;
    void refilter(bool narrowing);
    void showRows(QList<int> rows);

    EntrySearchIndex m_index;
    DuplicateIndex m_duplicates;
    bool m_duplicatesOnly = false;
    QString m_searchText;
    QStringList m_tagIds;
    QList<int> m_rows;
};

} // namespace lorvan
