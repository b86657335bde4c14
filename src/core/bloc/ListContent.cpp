/*
 * Compares records field by field and lists element by element, so the same records in another
 * order count as different.
 */
#include "bloc/ListContent.h"

#include <algorithm>

namespace lorvan {

namespace {

template<class Record> bool sameListContent(const QList<Record> &a, const QList<Record> &b)
{
    // Copies that still share one buffer need no walk through their elements.
    if (a.isSharedWith(b))
        return true;
    // Passing both ends makes lists of different length unequal, even when one begins with the
    // other.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Record &x, const Record &y) { return sameContent(x, y); });
}

} // namespace

bool sameContent(const Tag &a, const Tag &b)
{
    return a.id == b.id && a.name == b.name;
}

bool sameContent(const Entry &a, const Entry &b)
{
    return a.id == b.id && a.name == b.name && a.url == b.url && a.notes == b.notes && sameContent(a.tags, b.tags);
}

bool sameContent(const QList<Tag> &a, const QList<Tag> &b)
{
    return sameListContent(a, b);
}

bool sameContent(const QList<Entry> &a, const QList<Entry> &b)
{
    return sameListContent(a, b);
}

} // namespace lorvan
