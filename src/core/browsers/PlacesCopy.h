#pragma once

#include "storage/SqliteDatabase.h"

#include <QString>
#include <QTemporaryDir>

namespace lorvan {

// A private copy of a Firefox profile's places.sqlite, with the write-ahead log and journal
// beside it, opened. A running Firefox holds its database locked and keeps the latest
// changes in the log: the copy is opened for writing so that SQLite applies them, to the
// copy. The profile itself is only ever read. The copy goes with this object.
class PlacesCopy {
public:
    // Throws Error with the reason in a few plain words ("places.sqlite is damaged") for a
    // database that cannot be copied, opened or is no Firefox one; SqliteError for what
    // SQLite refuses later.
    explicit PlacesCopy(const QString &profileFolder);

    SqliteDatabase &database() { return m_database; }

private:
    static SqliteDatabase open(const QString &path);

    QTemporaryDir m_folder;
    SqliteDatabase m_database;
};

} // namespace lorvan
