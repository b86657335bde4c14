#pragma once

#include "domain/DuplicateIndex.h"
#include "EntrySearchIndex.h"
#include "GridSelection.h"
#include "LinkHealthIndex.h"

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
    // Only the entries whose link is not known to be fine (see LinkHealthIndex), broken ones
    // first; the search and the tags still apply. Shown when the index given is for the list
    // shown; nothing until then.
    // Only one of the two views is on at a time: turning one on turns the other off.
    Q_PROPERTY(bool linkHealthOnly READ linkHealthOnly WRITE setLinkHealthOnly NOTIFY linkHealthOnlyChanged)
    // The results for the list shown are known (the view has what it shows).
    Q_PROPERTY(bool linkHealthKnown READ hasLinkHealth NOTIFY linkHealthKnownChanged)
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
        // How the entry's link fared at its latest check ("broken", "moved", "unsure",
        // "unchecked", "ok"); empty before the results are known.
        LinkHealthRole,
        LinkReasonRole,    // the check's reason in plain words; empty when never checked
        LinkCheckedAtRole, // when it was checked (a date, invalid when never)
        LinkFinalUrlRole,  // where a moved link now is
        // In the Link health view, the heading of the entry's group ("Broken", "Not checked");
        // empty otherwise.
        LinkHealthHeadingRole,
        LinkCheckedWhenRole, // "Checked yesterday", "Never checked"; empty before the results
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

    bool linkHealthOnly() const { return m_linkHealthOnly; }
    void setLinkHealthOnly(bool only);
    // The results of the links of the list shown, built for that very list; one built for
    // another list is kept until its own list arrives and not used before.
    void setLinkHealth(const LinkHealthIndex &health);

    bool hasLinkHealth() const { return m_health.isFor(m_index.entries()); }
    const LinkHealthIndex &linkHealth() const { return m_health; }
    // The rows of entries() shown, in their order.
    const QList<int> &shownRows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }
    // The record shown at `row`; the row must exist.
    const Entry &entryAt(int row) const { return m_index.entries()[m_rows[row]]; }
    // The record shown at `row`, or an entry with an empty id when there is no such row.
    Q_INVOKABLE lorvan::Entry entry(int row) const;
    // The records of the picked cards in the grid's order, for the job container.
    Q_INVOKABLE QList<lorvan::Entry> entriesOf(lorvan::GridSelection *selection) const;
    // Their links, in the same order.
    Q_INVOKABLE QStringList urlsOf(lorvan::GridSelection *selection) const;
    // How many of the picked entries have a link that moved for good.
    Q_INVOKABLE int movedCountOf(lorvan::GridSelection *selection) const;
    // Whether any entry of the list matches this search text and carries these tags, whatever
    // the view: an empty view then says which of the two left it empty.
    Q_INVOKABLE bool matchesAny(const QString &searchText, const QStringList &tagIds) const;
    // Every entry of the list, or only those shown, for a job over them.
    QList<Entry> shownEntries() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void searchTextChanged();
    void tagIdsChanged();
    void duplicatesOnlyChanged();
    void linkHealthOnlyChanged();
    void linkHealthKnownChanged();
    void countChanged();

private:
    QList<int> allMatchingRows() const;
    void refilter(bool narrowing);
    void showView();
    void showRows(QList<int> rows);

    EntrySearchIndex m_index;
    DuplicateIndex m_duplicates;
    bool m_duplicatesOnly = false;
    LinkHealthIndex m_health;
    bool m_linkHealthOnly = false;
    QString m_searchText;
    QStringList m_tagIds;
    QList<int> m_rows;
};

} // namespace lorvan
