#include "storage/LinkHealthStore.h"

#include "domain/UrlNormalisation.h"
#include "errors/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <limits>

namespace lorvan {

namespace {

// Long enough for another store's transaction of a few thousand results to end.
constexpr int busyTimeoutMilliseconds = 5000;

constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The layout of version 1. A time is kept as milliseconds since 1970 in UTC, which sorts and
// compares as a plain integer.
constexpr const char *createVersion1 = R"sql(
    BEGIN IMMEDIATE;
    CREATE TABLE IF NOT EXISTS results (
        url TEXT PRIMARY KEY NOT NULL,
        class TEXT NOT NULL CHECK (class IN ('ok', 'moved', 'gone', 'failing', 'unsure')),
        http_status INTEGER NOT NULL,
        final_url TEXT NOT NULL,
        reason TEXT NOT NULL,
        checked_at INTEGER NOT NULL
    ) WITHOUT ROWID;
    CREATE INDEX IF NOT EXISTS results_by_time ON results (checked_at);
    PRAGMA user_version = 1;
    COMMIT;
)sql";

constexpr const char *resultColumns = "url, class, http_status, final_url, reason, checked_at";

// A transaction that is rolled back unless it was committed, so that a failure half-way
// leaves the file as it was.
class StoreTransaction {
public:
    StoreTransaction(SqliteDatabase &database, const char *begin)
        : m_database(database)
    {
        m_database.execute(begin);
    }
    StoreTransaction(const StoreTransaction &) = delete;
    StoreTransaction &operator=(const StoreTransaction &) = delete;
    ~StoreTransaction()
    {
        if (m_open) {
            try {
                m_database.execute("ROLLBACK");
            } catch (const SqliteError &) {
                // SQLite has already rolled back after some failures; nothing is left open.
            }
        }
    }
    void commit()
    {
        m_database.execute("COMMIT");
        m_open = false;
    }

private:
    SqliteDatabase &m_database;
    bool m_open = true;
};

// SQLite makes a new file readable by everyone; this one is made readable by its owner first.
void createPrivately(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnlyFile) && !QFileInfo::exists(path))
        throw StoreError(
            QStringLiteral("Could not create %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void makePrivateFolder(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path, ownerOnlyFolder);
    // Also when an older folder was made readable by others.
    if (!QFile::setPermissions(path, ownerOnlyFolder))
        throw StoreError(QStringLiteral("Could not make the folder %1").arg(QDir::toNativeSeparators(path)));
}

SqliteDatabase openConnection(const QString &path)
{
    createPrivately(path);
    SqliteDatabase database(path, SqliteDatabase::Access::Create);
    database.setBusyTimeout(busyTimeoutMilliseconds);
    return database;
}

qint64 singleNumber(SqliteDatabase &database, std::string_view sql)
{
    SqliteStatement statement = database.prepare(sql);
    return statement.step() ? statement.columnInt(0) : 0;
}

// Null when the file can be used as it is; else the word its copy is set aside under.
const char *problemWith(SqliteDatabase &database)
{
    try {
        // SQLite reads nothing of the file before the first statement: this is where a file
        // that is not a database shows itself.
        const qint64 version = singleNumber(database, "PRAGMA user_version");
        if (version > LinkHealthStore::schemaVersion)
            return "newer";
        if (version == 0) {
            // A new file is empty; one with tables but no version is not ours.
            return singleNumber(database, "SELECT COUNT(*) FROM sqlite_master") == 0 ? nullptr : "damaged";
        }
        // Versions between 1 and schemaVersion are migrated here once there are several.
        if (!database.hasTable(u"results"))
            return "damaged";
        SqliteStatement check = database.prepare("PRAGMA quick_check(1)");
        if (!check.step() || check.columnText(0) != u"ok")
            return "damaged";
        return nullptr;
    } catch (const SqliteError &error) {
        if (error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB)
            return "damaged";
        throw; // locked, unreadable, out of space: not the file's fault, so it stays where it is
    }
}

// Moves the file, with its write-ahead log, to "<name>.<problem>-<UTC time>" beside it, and
// gives that name. The log's shared-memory index is rebuilt from the log, so it just goes.
QString setAside(const QString &path, const char *problem)
{
    const QString stem = QStringLiteral("%1.%2-%3")
                             .arg(path, QString::fromLatin1(problem),
                                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QLatin1String("-wal")); ++n)
        target = QStringLiteral("%1-%2").arg(stem).arg(n);
    if (!QFile::rename(path, target))
        throw StoreError(
            QStringLiteral("Could not move aside the unusable file %1").arg(QDir::toNativeSeparators(path)));
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-journal")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, target + suffix);
    }
    QFile::remove(path + QLatin1String("-shm"));
    return target;
}

void prepareForUse(SqliteDatabase &database)
{
    // Write-ahead logging: a view reading results never waits for the job writing them, and a
    // commit only appends to the log, without waiting for the disk, which keeps the job's many
    // small commits cheap. NORMAL synchronisation can lose the last commits on a power cut but
    // never damages the file; a lost result only means that link is checked again.
    // Secure deletion overwrites what is forgotten instead of leaving it in free pages.
    // A cache of 16 MB holds most of the pages of a store of 100,000 links: with SQLite's
    // default of 2 MB, recording or looking up that many links in no particular order reads
    // the same pages again and again, and takes up to two and a half times as long.
    database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                     "PRAGMA secure_delete = ON; PRAGMA cache_size = -16384");
    if (singleNumber(database, "PRAGMA user_version") == 0)
        database.execute(createVersion1);
}

SqliteDatabase openUsable(const QString &path, QString &setAsidePath)
{
    const char *problem = nullptr;
    {
        SqliteDatabase database = openConnection(path);
        problem = problemWith(database);
        if (!problem) {
            prepareForUse(database);
            return database;
        }
    } // closed before its file is moved
    setAsidePath = setAside(path, problem);
    SqliteDatabase database = openConnection(path);
    prepareForUse(database);
    return database;
}

// A store's file and the files SQLite keeps beside it share the store's name.
QString storeNameOf(const QString &fileName)
{
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-journal"), QLatin1String("-shm")}) {
        if (fileName.endsWith(suffix))
            return fileName.chopped(suffix.size());
    }
    return fileName;
}

// Earlier versions kept the results in <data>/Lorvan/Lorvan/link-health. What is found there
// moves to `folder`, each store with the files SQLite keeps beside it, unless `folder`
// already has a store of that name, which is newer and is kept (the old one then stays where
// it was). The old folders go once they are empty. A file that cannot be moved stays too.
void moveOutOfDoubledFolder(const QString &dataFolder, const QString &folder)
{
    QDir old(QDir(dataFolder).filePath(QStringLiteral("Lorvan/link-health")));
    if (!old.exists())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, ownerOnlyFolder);
    const QDir current(folder);
    const QStringList names = old.entryList(QDir::Files | QDir::Hidden);
    QSet<QString> kept;
    for (const QString &name : names) {
        if (current.exists(storeNameOf(name)))
            kept.insert(storeNameOf(name));
    }
    for (const QString &name : names) {
        if (!kept.contains(storeNameOf(name)) && !current.exists(name))
            QFile::rename(old.filePath(name), current.filePath(name));
    }
    old.rmdir(old.path());
    old.cdUp();
    old.rmdir(old.path());
}

StoredLinkHealth resultInRow(const SqliteStatement &row)
{
    return StoredLinkHealth{
        row.columnText(0),     storedLinkClassNamed(row.columnText(1)).value_or(StoredLinkClass::Unsure),
        int(row.columnInt(2)), row.columnText(3),
        row.columnText(4),     QDateTime::fromMSecsSinceEpoch(row.columnInt(5), Qt::UTC)};
}

} // namespace

QString LinkHealthStore::pathForAccount(const QString &serverUrl, const QString &userName)
{
    // Not AppDataLocation: the program's organisation and the program itself are both named
    // Lorvan, which makes that <data>/Lorvan/Lorvan.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        throw StoreError(QStringLiteral("This system has no folder for the program's data"));
    const QString folder = QDir(data).filePath(QStringLiteral("Lorvan"));
    const QString stores = QDir(folder).filePath(QStringLiteral("link-health"));
    moveOutOfDoubledFolder(folder, stores);
    const QByteArray account = (normaliseUrl(serverUrl) + u'\n' + userName).toUtf8();
    const QByteArray name = QCryptographicHash::hash(account, QCryptographicHash::Sha256).toHex();
    return QDir(stores).filePath(QStringLiteral("%1.sqlite").arg(QString::fromLatin1(name)));
}

LinkHealthStore LinkHealthStore::forAccount(const QString &serverUrl, const QString &userName)
{
    const QString path = pathForAccount(serverUrl, userName);
    makePrivateFolder(QFileInfo(path).absolutePath());
    return LinkHealthStore(path);
}

LinkHealthStore::LinkHealthStore(const QString &path)
    : m_path(path)
    , m_database(openUsable(path, m_setAsidePath))
{
}

void LinkHealthStore::record(const QList<StoredLinkHealth> &results)
{
    StoreTransaction transaction(m_database, "BEGIN IMMEDIATE");
    SqliteStatement insert
        = m_database.prepare("INSERT OR REPLACE INTO results (url, class, http_status, final_url, reason, checked_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const StoredLinkHealth &result : results) {
        if (!result.checkedAt.isValid())
            throw StoreError(QStringLiteral("The check of %1 has no time").arg(result.url));
        insert.bind(1, normaliseUrl(result.url))
            .bind(2, storedLinkClassName(result.linkClass))
            .bind(3, qint64(result.httpStatus))
            .bind(4, result.finalUrl)
            .bind(5, result.reason)
            .bind(6, result.checkedAt.toMSecsSinceEpoch());
        insert.run();
        insert.reset();
    }
    transaction.commit();
}

QHash<QString, StoredLinkHealth> LinkHealthStore::resultsFor(const QList<QString> &urls)
{
    QHash<QString, StoredLinkHealth> found;
    // One read transaction: the answers all come from the same moment, and SQLite takes its
    // read lock once instead of once for each URL.
    StoreTransaction transaction(m_database, "BEGIN");
    SqliteStatement select
        = m_database.prepare(std::string("SELECT ") + resultColumns + " FROM results WHERE url = ?1");
    for (const QString &url : urls) {
        select.bind(1, normaliseUrl(url));
        if (select.step())
            found.insert(url, resultInRow(select));
        select.reset();
    }
    transaction.commit();
    return found;
}

QList<StoredLinkHealth> LinkHealthStore::all()
{
    QList<StoredLinkHealth> results;
    results.reserve(singleNumber(m_database, "SELECT COUNT(*) FROM results"));
    SqliteStatement select = m_database.prepare(std::string("SELECT ") + resultColumns + " FROM results");
    while (select.step())
        results.append(resultInRow(select));
    return results;
}

QSet<QString> LinkHealthStore::checkedSince(const QDateTime &since)
{
    QSet<QString> urls;
    SqliteStatement select = m_database.prepare("SELECT url FROM results WHERE checked_at >= ?1");
    select.bind(1, since.isValid() ? since.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    while (select.step())
        urls.insert(select.columnText(0));
    return urls;
}

void LinkHealthStore::forget(const QList<QString> &urls)
{
    StoreTransaction transaction(m_database, "BEGIN IMMEDIATE");
    SqliteStatement remove = m_database.prepare("DELETE FROM results WHERE url = ?1");
    for (const QString &url : urls) {
        remove.bind(1, normaliseUrl(url));
        remove.run();
        remove.reset();
    }
    transaction.commit();
    // The log still holds the pages as they were before; emptying it drops those copies. A
    // reader of another store can hold the log back, and then it is emptied next time.
    m_database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void LinkHealthStore::forgetAll()
{
    m_database.execute("DELETE FROM results");
    // Rebuilt without the free pages, the file shrinks back to its bare tables.
    m_database.execute("VACUUM; PRAGMA wal_checkpoint(TRUNCATE)");
}

} // namespace lorvan
