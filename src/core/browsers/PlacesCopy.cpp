#include "browsers/PlacesCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>

namespace lorvan {

namespace {

// The database and the files SQLite keeps beside it while it is written.
constexpr std::array placesFiles = {"places.sqlite", "places.sqlite-wal", "places.sqlite-journal"};

// What tells whether a file changed while it was copied.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    bool operator==(const FileStamp &) const = default;
};

std::array<FileStamp, placesFiles.size()> stampsOf(const QDir &profile)
{
    std::array<FileStamp, placesFiles.size()> stamps;
    for (std::size_t i = 0; i < placesFiles.size(); ++i) {
        const QFileInfo info(profile.filePath(QString::fromLatin1(placesFiles[i])));
        if (info.isFile())
            stamps[i] = FileStamp{true, info.size(), info.lastModified()};
    }
    return stamps;
}

// Copies the files that exist; answers whether none changed meanwhile. Throws Error when one
// cannot be copied.
bool copyPlacesFiles(const QDir &profile, const QDir &copy)
{
    const auto before = stampsOf(profile);
    for (std::size_t i = 0; i < placesFiles.size(); ++i) {
        const QString name = QString::fromLatin1(placesFiles[i]);
        QFile::remove(copy.filePath(name));
        if (!before[i].exists)
            continue;
        QFile source(profile.filePath(name));
        if (!source.copy(copy.filePath(name)))
            throw Error(QStringLiteral("%1 cannot be copied (%2)").arg(name, source.errorString()));
        // Kept writable whatever the profile's files are, so that SQLite can apply the log.
        QFile::setPermissions(copy.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return stampsOf(profile) == before;
}

} // namespace

PlacesCopy::PlacesCopy(const QString &profileFolder)
    : m_folder(QDir::tempPath() + QStringLiteral("/lorvan-places-XXXXXX"))
    , m_database([&] {
        const QDir profile(profileFolder);
        if (!QFileInfo(profile.filePath(QStringLiteral("places.sqlite"))).isFile())
            throw Error(QStringLiteral("the profile has no places.sqlite"));
        if (!m_folder.isValid())
            throw Error(QStringLiteral("no temporary folder could be made for a copy of them (%1)")
                            .arg(m_folder.errorString()));
        // A browser writing while the files are copied could leave a database and a log that
        // do not fit together; such a copy is made again. Firefox writes seldom enough that
        // a second copy is nearly always still.
        const QDir copy(m_folder.path());
        for (int attempt = 0; attempt < 3 && !copyPlacesFiles(profile, copy); ++attempt) { }
        return open(copy.filePath(QStringLiteral("places.sqlite")));
    }())
{
}

SqliteDatabase PlacesCopy::open(const QString &path)
{
    try {
        SqliteDatabase database(path, SqliteDatabase::Access::ReadWrite);
        if (!database.hasTable(u"moz_bookmarks") || !database.hasTable(u"moz_places"))
            throw Error(QStringLiteral("places.sqlite holds no bookmarks of Firefox"));
        return database;
    } catch (const SqliteError &error) {
        if (error.code() == SQLITE_NOTADB || error.code() == SQLITE_CORRUPT)
            throw Error(QStringLiteral("places.sqlite is damaged"));
        throw;
    }
}

} // namespace lorvan
