#pragma once

#include "storage/SqliteDatabase.h"
#include "storage/StoredLinkHealth.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace lorvan {

// The results of link checks for one account (server URL and user name), kept on this
// machine in a small SQLite database of their own, so that a closed window loses nothing.
// Only the results are written there: never the token, the password, the server URL or the
// user name (the file's name is a hash of the last two).
//
// Every call is synchronous and touches the disk: make and use a store on a worker thread
// (runOffThread), one thread at a time. Two stores may hold the same file at once (the job
// that writes and the view that reads): the file is kept in write-ahead-log mode, so a reader
// never waits for a writer, and a writer waits up to a few seconds for another one.
//
// Every URL given to the store, whether in a result or asked about, is first normalised with
// normaliseUrl, so that "HTTP://Example.org" and "http://example.org/" are one link; the
// results it gives back carry the normalised form.
//
// A file that is not a database, is damaged, or was written by a later version of the program
// is not used and not deleted: it is set aside under a name of its own (setAsidePath()) and
// an empty store takes its place. Other failures (a folder that cannot be written, a disk
// that is full) are thrown as SqliteError or StoreError.
class LinkHealthStore {
public:
    // The version of the layout this program writes (PRAGMA user_version).
    static constexpr int schemaVersion = 1;

    // The account's store in the program's data folder: $XDG_DATA_HOME/Lorvan/link-health/<hex
    // SHA-256 of the normalised server URL, a line feed and the user name>.sqlite (results an
    // earlier version kept in .../Lorvan/Lorvan/link-health are moved there first). The folder
    // is made readable by its owner only.
    static LinkHealthStore forAccount(const QString &serverUrl, const QString &userName);
    static QString pathForAccount(const QString &serverUrl, const QString &userName);

    // A store at a path of the caller's choosing; the folder must exist.
    explicit LinkHealthStore(const QString &path);

    LinkHealthStore(LinkHealthStore &&other) noexcept = default;
    LinkHealthStore &operator=(LinkHealthStore &&other) noexcept = default;

    const QString &path() const { return m_path; }
    // Where an unusable file found at path() was moved when the store opened; empty if none.
    const QString &setAsidePath() const { return m_setAsidePath; }

    // Keeps the results, all in one transaction; each replaces the one kept for its URL.
    // Of two results for the same URL in the list, the later is kept.
    void record(const QList<StoredLinkHealth> &results);
    // The results kept for these URLs, keyed by the text as given (two texts of one link both
    // find it); URLs without a result are not in the map.
    QHash<QString, StoredLinkHealth> resultsFor(const QList<QString> &urls);
    // Every result kept, in no particular order.
    QList<StoredLinkHealth> all();
    // The normalised URLs whose latest check was at or after `since`: the ones a new check may
    // skip. An invalid time stands for the beginning of time.
    QSet<QString> checkedSince(const QDateTime &since);
    // Drops the results of these URLs (entries deleted). Forgotten results are overwritten in
    // the file, not just unlinked.
    void forget(const QList<QString> &urls);
    // Drops every result, and the space they took.
    void forgetAll();

private:
    QString m_path;
    QString m_setAsidePath;
    SqliteDatabase m_database;
};

} // namespace lorvan
