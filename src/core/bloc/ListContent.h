#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"

#include <QList>

namespace lorvan {

// Records compare by id, but a reloaded list whose names, URLs, notes or tags changed must
// still reach the screens: data states compare their lists by everything the screens show.
bool sameContent(const Tag &a, const Tag &b);
bool sameContent(const Entry &a, const Entry &b);
bool sameContent(const QList<Tag> &a, const QList<Tag> &b);
bool sameContent(const QList<Entry> &a, const QList<Entry> &b);

// An equality field that compares a list by content; its hash (by ids) is consistent with that.
template<class Record> struct ListContent {
    const QList<Record> &list;

    friend bool operator==(const ListContent &a, const ListContent &b) { return sameContent(a.list, b.list); }
};

template<class Record> size_t qHash(const ListContent<Record> &content, size_t seed = 0)
{
    return qHashRange(content.list.begin(), content.list.end(), seed);
}

} // namespace lorvan
