#pragma once

// What the tests of bookmark files share: the fixtures under files/, and the words a file is
// refused in.
#include "transfer/BookmarkFileError.h"
#include "transfer/BookmarkFileReader.h"

#include <QFile>
#include <QString>

namespace lorvan::test {

inline QByteArray bookmarkFixture(const QString &name)
{
    QFile file(QStringLiteral(LORVAN_BOOKMARK_FILES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Why the content is refused as a whole; a text saying so when it is read.
inline QString refusalOf(QByteArrayView bytes)
{
    try {
        readBookmarkBytes(bytes);
    } catch (const BookmarkFileError &error) {
        return error.text();
    }
    return QStringLiteral("(read without an error)");
}

} // namespace lorvan::test
