#pragma once

#include "domain/Entry.h"
#include "storage/StoredLinkHealth.h"

#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace lorvan {

// How the links of one list of entries fared at their latest check, for the Link health view:
// each entry's group, and the rows of the view in its order. Built off the user-interface
// thread from the list and the kept results (compared by the normalised URL); a copy shares
// the data.
class LinkHealthIndex {
public:
    // In the order the view shows them; a link checked OK is not in the view.
    enum class Group { Broken, Moved, Unsure, NotChecked, Ok };

    LinkHealthIndex() = default;
    LinkHealthIndex(const QList<Entry> &entries, const QList<StoredLinkHealth> &results);

    // The same index with these newer results taken in (a check under way): each replaces
    // the one its link had. Cheap enough for the user-interface thread, as it normalises only
    // the new results' URLs; a result for a link no entry has is left out.
    LinkHealthIndex withResults(const QList<StoredLinkHealth> &newer) const;

    // Whether the index was built for this very list (not merely an equal one).
    bool isFor(const QList<Entry> &entries) const;
    Group groupOf(int row) const;
    // The latest result for the entry at `row`; nothing when its link was never checked.
    const StoredLinkHealth *resultOf(int row) const;
    // The rows the view shows: broken links first (gone or failing), then moved, unsure and
    // never checked; in the list's order within each group.
    const QList<int> &viewRows() const;

    // What a check of some rows would ask for: their distinct links (an entry that shares its
    // link with another adds none), leaving out those last checked at or after `skipSince`
    // (an invalid time leaves out none), and how many of those links the host with the most
    // of them has (the politeness limits count per host).
    struct CheckScope {
        int links = 0;
        int skipped = 0;
        int busiestHost = 0;
    };
    // `rows` null: every row of the list.
    CheckScope checkScopeOf(const QList<int> *rows, const QDateTime &skipSince) const;

private:
    struct Links;
    struct Data;
    explicit LinkHealthIndex(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> m_data;
};

// The words the screens use for a group ("broken", "moved", "unsure", "unchecked", "ok").
QString linkHealthGroupName(LinkHealthIndex::Group group);
// The heading of a group in the view ("Broken", "Moved", "Unsure", "Not checked").
QString linkHealthHeading(LinkHealthIndex::Group group);
// When a link was checked, as a card says it: "Checked today at 14:05", "Checked yesterday",
// "Checked 3 days ago", "Checked on 2 March 2026"; "Never checked" for an invalid time.
QString linkCheckedWhen(const QDateTime &checkedAt, const QDateTime &now);

} // namespace lorvan
