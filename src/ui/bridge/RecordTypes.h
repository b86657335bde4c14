#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// The records as the screens see them: the value types `entry` and `tag`, and lists of them as
// sequences (`entry.tags.length`, `tags.map(tag => tag.id)`). The records themselves live in the
// core, which knows nothing of QML.
struct EntryValueType {
    Q_GADGET
    QML_FOREIGN(lorvan::Entry)
    QML_VALUE_TYPE(entry)
};

struct TagValueType {
    Q_GADGET
    QML_FOREIGN(lorvan::Tag)
    QML_VALUE_TYPE(tag)
};

struct EntryListType {
    Q_GADGET
    QML_FOREIGN(QList<lorvan::Entry>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(lorvan::Entry)
};

struct TagListType {
    Q_GADGET
    QML_FOREIGN(QList<lorvan::Tag>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(lorvan::Tag)
};

} // namespace lorvan
