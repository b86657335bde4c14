#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan {

// A folder a link sits in. The browsers' own top folders ("Bookmarks bar", "Other
// bookmarks", ...) are flagged: they say where the browser showed a link, not what it is
// about, so they never become tags.
struct BookmarkFolder {
    QString name;
    bool browserRoot = false;

    bool operator==(const BookmarkFolder &) const = default;
};

// One link as a file holds it, before anything is decided about it.
struct BookmarkLink {
    QString name; // empty when the file gives none
    QString url;  // as written in the file (entities decoded)
    QString notes;
    QStringList tags;              // tag names, in the file's order, without repeats
    QList<BookmarkFolder> folders; // outermost first
    // Set by a reader for a link the file lists but that must not be imported (a bookmark the
    // browser keeps in its trash): why, in plain words. The preview and the report show it.
    QString refusal;

    bool operator==(const BookmarkLink &) const = default;
};

// What an export writes for one entry: the record without the server's ids.
struct ExportedEntry {
    QString name;
    QString url;
    QString notes;
    QStringList tags;

    bool operator==(const ExportedEntry &) const = default;
};

} // namespace lorvan
