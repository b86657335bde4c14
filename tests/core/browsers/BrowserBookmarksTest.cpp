// Reading the bookmarks of a browser profile: Firefox's places.sqlite, made by the test with
// Firefox's tables, also while another connection holds it locked with its latest changes
// still in the write-ahead log; and a Chromium profile's Bookmarks file.
#include "PlacesWriter.h"
#include "browsers/BrowserProfile.h"
#include "transfer/BookmarkFileError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lorvan;
using lorvan::test::PlacesWriter;

namespace {

// The flag is true for the browser's own top folders and false for folders the user made. Each
// expected path begins with one of these four.
const BookmarkFolder menuFolder{QStringLiteral("Bookmarks Menu"), true};
const BookmarkFolder toolbarFolder{QStringLiteral("Bookmarks Toolbar"), true};
const BookmarkFolder otherFolder{QStringLiteral("Other Bookmarks"), true};
const BookmarkFolder mobileFolder{QStringLiteral("Mobile Bookmarks"), true};

BookmarkFolder folder(const char *name)
{
    return BookmarkFolder{QString::fromUtf8(name), false};
}

// Builds an expected link. The parameters run folders, tags, notes, while the struct takes notes,
// tags, folders, so take care when adding one. The struct's last field stays empty.
BookmarkLink bookmark(const char *name, const char *url, QList<BookmarkFolder> folders, QStringList tags = {},
                      const char *notes = "")
{
    return BookmarkLink{QString::fromUtf8(name), QString::fromUtf8(url), QString::fromUtf8(notes), tags, folders, {}};
}

// The family chooses how the profile is read. The name beside it is what error messages show, as
// in "The bookmarks of Firefox could not be read".
BrowserProfile firefoxProfile(const QString &folder)
{
    return BrowserProfile{BrowserFamily::Firefox, QStringLiteral("Firefox"), QStringLiteral("default-release"), folder};
}

QString placesPath(const QTemporaryDir &profile)
{
    return profile.filePath(QStringLiteral("places.sqlite"));
}

// Every file of a folder with its bytes and time of change: what "left unchanged" means.
QMap<QString, std::pair<QByteArray, QDateTime>> snapshotOf(const QString &folder)
{
    QMap<QString, std::pair<QByteArray, QDateTime>> files;
    // Hidden files count too, so a stray one left in the profile would show up as a difference.
    // Subfolders are not looked into.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        // The QVERIFY macros return without a value and cannot be used in a function that returns
        // one, so a failure here ends the whole run.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(info.filePath()));
        // The time is kept beside the bytes, so rewriting a file with the same content is noticed
        // as well.
        files.insert(info.fileName(), {file.readAll(), info.lastModified()});
    }
    return files;
}

// A read that succeeds gives a text that matches no expected message, so the comparison fails and
// says why. Exceptions of other types pass through and fail the test by themselves.
QString errorOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const BookmarkFileError &error) {
        return error.text();
    }
    return QStringLiteral("(read without an error)");
}

// Replaces a file that is already there. An empty array makes an empty file, since zero bytes
// written then equals its size.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Each test makes a profile folder of its own, so none depends on what another wrote. Only the
// folder for temporary files is shared.
class BrowserBookmarksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsFirefoxBookmarksWithFoldersAndTags();
    void readsTheDescriptionsOfOlderProfiles();
    void readsTheLatestChangesOfADatabaseInUse_data();
    void readsTheLatestChangesOfADatabaseInUse();
    void refusesFirefoxDatabasesItCannotRead_data();
    void refusesFirefoxDatabasesItCannotRead();
    void readsAChromiumProfile();
    void refusesAChromiumProfileItCannotRead();
    void cleanupTestCase();

private:
    // Lives as long as the test object, so the folder set in initTestCase() is still there to be
    // searched in cleanupTestCase().
    QTemporaryDir m_temporary;
};

void BrowserBookmarksTest::initTestCase()
{
    // The copies of the databases go to a temporary folder of the test's own, where it can
    // see that none is left behind.
    QVERIFY(m_temporary.isValid());
    // Qt and other code on Unix look up this variable when they need a temporary folder, so it
    // must be set before the first read.
    qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
}

// Fills a profile with each kind of row the reader has to keep, drop or tidy, then compares every
// link in order. The inner block closes the writer, so the database is at rest when it is read.
void BrowserBookmarksTest::readsFirefoxBookmarksWithFoldersAndTags()
{
    QTemporaryDir profile;
    {
        PlacesWriter places(placesPath(profile));
        places.addBookmark(places.menu(), QStringLiteral("https://www.mozilla.org/"), QStringLiteral("Mozilla"));
        const qint64 recipes = places.addFolder(places.menu(), QStringLiteral("Recipes & Food"));
        places.addBookmark(recipes, QStringLiteral("https://bread.example/"), QStringLiteral("Bread"));
        // Neither the separator nor the folder named Empty gives a link, so both are missing from
        // the expected list.
        places.addSeparator(recipes);
        // Made between two bookmarks of Recipes & Food, so its content must appear between them:
        // Bread, then Cheesecake, then Soup.
        const qint64 cakes = places.addFolder(recipes, QStringLiteral("Cakes"));
        places.addBookmark(cakes, QStringLiteral("https://cake.example/cheese"), QStringLiteral("Cheesecake"));
        places.addFolder(recipes, QStringLiteral("Empty"));
        places.addBookmark(recipes, QStringLiteral("https://soup.example/"), QStringLiteral("Soup 🍲"));
        // A bookmark without a title is kept, with an empty name.
        places.addBookmark(places.menu(), QStringLiteral("https://untitled.example/"), QString());
        // White space around a title is trimmed, the no-break space included, which leaves "Spaced
        // out".
        places.addBookmark(places.toolbar(), QStringLiteral("https://news.example/"),
                           QStringLiteral("\u00a0 Spaced out \t"));
        // A saved query is no web address, yet it is listed and counted like other bookmarks.
        places.addBookmark(places.toolbar(), QStringLiteral("place:sort=8&maxResults=10"),
                           QStringLiteral("Most Visited"));
        places.addBookmark(places.unfiled(), QStringLiteral("https://other.example/"), QStringLiteral("Other"));
        // The same address in a second folder makes a second link, not a duplicate to be dropped.
        places.addBookmark(places.unfiled(), QStringLiteral("https://bread.example/"), QStringLiteral("Bread again"));
        places.addBookmark(places.mobile(), QStringLiteral("https://phone.example/"), QStringLiteral("Phone"));
        // Moved about in the browser: their positions are no longer the order they were made in.
        const qint64 moved = places.addFolder(places.mobile(), QStringLiteral("Moved"));
        for (const char *name : {"first", "second", "third"})
            places.addBookmark(moved, QStringLiteral("https://%1.example/").arg(QLatin1String(name)),
                               QString::fromLatin1(name));
        // Turns the order of this one folder round: positions 0, 1, 2 become 2, 1, 0, so it must
        // read as third, second, first. A reader that went by row id would give the old order.
        places.database()
            .prepare("UPDATE moz_bookmarks SET position = 2 - position WHERE parent = ?1")
            .bind(1, moved)
            .run();
        // Tags name places, so every bookmark of a place has them; a tagged place that is no
        // bookmark otherwise is no link.
        places.addTag(QStringLiteral("https://news.example/"), QStringLiteral("reading"));
        // Added as reading, then food, but expected as food, reading: tags come out sorted and not
        // in the order they were given.
        places.addTag(QStringLiteral("https://bread.example/"), QStringLiteral("reading"));
        places.addTag(QStringLiteral("https://bread.example/"), QStringLiteral("food"));
        // Expected as alpha, Zeta. Sorting by character code would put the capital Z first, so
        // this pins an order that ignores case.
        places.addTag(QStringLiteral("https://other.example/"), QStringLiteral("Zeta"));
        places.addTag(QStringLiteral("https://other.example/"), QStringLiteral("alpha"));
        places.addTag(QStringLiteral("https://only-tagged.example/"), QStringLiteral("reading"));
    }
    // Taken after the writer has closed, so any difference found later comes from reading or
    // counting.
    const auto before = snapshotOf(profile.path());

    const BookmarkFile file = readBrowserBookmarks(firefoxProfile(profile.path()));
    QCOMPARE(file.format, BookmarkFormat::FirefoxPlaces);
    // The top folders follow the order menu, toolbar, other, mobile. Within each, links come by
    // position, and a folder's content stands where the folder stands.
    const QList<BookmarkLink> expected = {
        bookmark("Mozilla", "https://www.mozilla.org/", {menuFolder}),
        bookmark("Bread", "https://bread.example/", {menuFolder, folder("Recipes & Food")}, {"food", "reading"}),
        bookmark("Cheesecake", "https://cake.example/cheese", {menuFolder, folder("Recipes & Food"), folder("Cakes")}),
        bookmark("Soup 🍲", "https://soup.example/", {menuFolder, folder("Recipes & Food")}),
        bookmark("", "https://untitled.example/", {menuFolder}),
        bookmark("Spaced out", "https://news.example/", {toolbarFolder}, {"reading"}),
        bookmark("Most Visited", "place:sort=8&maxResults=10", {toolbarFolder}),
        bookmark("Other", "https://other.example/", {otherFolder}, {"alpha", "Zeta"}),
        bookmark("Bread again", "https://bread.example/", {otherFolder}, {"food", "reading"}),
        bookmark("Phone", "https://phone.example/", {mobileFolder}),
        bookmark("third", "https://third.example/", {mobileFolder, folder("Moved")}),
        bookmark("second", "https://second.example/", {mobileFolder, folder("Moved")}),
        bookmark("first", "https://first.example/", {mobileFolder, folder("Moved")}),
    };
    // The sizes are compared first, because the loop below would otherwise index past the end of a
    // shorter result.
    QCOMPARE(file.links.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(file.links[i], expected[i]);
    // Counting must leave out the same rows as reading does: folders, separators and the entries
    // that only carry tags. Here that leaves 13.
    QCOMPARE(countBrowserBookmarks(firefoxProfile(profile.path())), expected.size());
    QVERIFY(snapshotOf(profile.path()) == before);
}

void BrowserBookmarksTest::readsTheDescriptionsOfOlderProfiles()
{
    QTemporaryDir profile;
    {
        PlacesWriter places(placesPath(profile));
        const qint64 described = places.addBookmark(places.menu(), QStringLiteral("https://described.example/"),
                                                    QStringLiteral("Described"));
        places.addBookmark(places.menu(), QStringLiteral("https://plain.example/"), QStringLiteral("Plain"));
        // Describes one of the two bookmarks by its id, so the other must come out with empty
        // notes. The line break, ampersand and quotes must arrive unchanged.
        places.describe(described, QStringLiteral("Line one\nline two & \"more\""));
    }
    const QList<BookmarkLink> expected = {
        bookmark("Described", "https://described.example/", {menuFolder}, {}, "Line one\nline two & \"more\""),
        bookmark("Plain", "https://plain.example/", {menuFolder}),
    };
    QCOMPARE(readBrowserBookmarks(firefoxProfile(profile.path())).links, expected);
}

void BrowserBookmarksTest::readsTheLatestChangesOfADatabaseInUse_data()
{
    QTest::addColumn<QByteArray>("lockingMode");
    // As a running Firefox holds it: locked for itself, or shared with its index of the log
    // in a -shm file beside it.
    QTest::newRow("held locked") << QByteArray("EXCLUSIVE");
    QTest::newRow("shared") << QByteArray("NORMAL");
}

void BrowserBookmarksTest::readsTheLatestChangesOfADatabaseInUse()
{
    QFETCH(QByteArray, lockingMode);
    QTemporaryDir profile;
    {
        // This first writer closes at the end of the block, so Old is in the database file itself
        // before the log is used at all.
        PlacesWriter places(placesPath(profile));
        places.addBookmark(places.menu(), QStringLiteral("https://old.example/"), QStringLiteral("Old"));
    }
    // In WAL mode, the latest bookmarks only in the log (no checkpoint copies them into the
    // database).
    PlacesWriter browser(placesPath(profile),
                         "PRAGMA locking_mode = " + lockingMode.toStdString()
                             + "; PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
    // One transaction puts the folder, the bookmark and the tag into the log together at the
    // commit.
    browser.database().execute("BEGIN");
    const qint64 fresh = browser.addFolder(browser.toolbar(), QStringLiteral("Fresh"));
    browser.addBookmark(fresh, QStringLiteral("https://new.example/"), QStringLiteral("New"));
    browser.addTag(QStringLiteral("https://new.example/"), QStringLiteral("latest"));
    browser.database().execute("COMMIT");
    // Shows that the set-up worked: the new rows really wait in the log. Without this the test
    // could pass with nothing in it to find.
    QVERIFY(QFileInfo(placesPath(profile) + QStringLiteral("-wal")).size() > 0);
    if (lockingMode == "EXCLUSIVE") {
        // The database is really held: another connection cannot read it.
        SqliteDatabase other(placesPath(profile), SqliteDatabase::Access::ReadOnly);
        // SQLite reports the lock only when the statement touches the file, so the query has to be
        // run. This connection closes at the end of the block, before the snapshot.
        QVERIFY_THROWS_EXCEPTION(SqliteError, other.prepare("SELECT COUNT(*) FROM moz_bookmarks").step());
    } else {
        // The exclusive row has no such file to check: with the lock mode set before WAL, SQLite
        // keeps the index of the log in its own memory.
        QVERIFY(QFileInfo::exists(placesPath(profile) + QStringLiteral("-shm")));
    }
    const auto before = snapshotOf(profile.path());

    // Old comes from the database file and New only from the log. A reader that ignored the log
    // would return the first link alone.
    const QList<BookmarkLink> expected = {
        bookmark("Old", "https://old.example/", {menuFolder}),
        bookmark("New", "https://new.example/", {toolbarFolder, folder("Fresh")}, {"latest"}),
    };
    QCOMPARE(readBrowserBookmarks(firefoxProfile(profile.path())).links, expected);
    QCOMPARE(countBrowserBookmarks(firefoxProfile(profile.path())), expected.size());
    // Covers the log and its index too, as they lie in the same folder. Reading must not
    // checkpoint the log or change the index.
    QVERIFY(snapshotOf(profile.path()) == before);
    QVERIFY(!QFileInfo::exists(placesPath(profile) + QStringLiteral("-journal")));

    // The browser goes on as if nothing happened.
    browser.addBookmark(browser.menu(), QStringLiteral("https://later.example/"), QStringLiteral("Later"));
    // The writer's connection has stayed open through both reads, so this shows it can still write
    // and query afterwards.
    SqliteStatement count = browser.database().prepare("SELECT COUNT(*) FROM moz_bookmarks WHERE type = 1");
    QVERIFY(count.step());
    QCOMPARE(count.columnInt(0), 4); // three bookmarks and a tag
}

// The bytes are either written to the file as they are, or are a keyword for which the test builds
// a database: "damaged", "other columns" or "other".
void BrowserBookmarksTest::refusesFirefoxDatabasesItCannotRead_data()
{
    QTest::addColumn<QByteArray>("places"); // null: no file at all
    QTest::addColumn<QString>("error");

    const QString cannot = QStringLiteral("The bookmarks of Firefox could not be read: ");
    // A null array stands for no file and the empty one further down for a file of no bytes. The
    // two must stay distinct, as they lead to different messages.
    QTest::newRow("missing") << QByteArray() << cannot + QStringLiteral("the profile has no places.sqlite.");
    // 64 KiB without the header that marks a SQLite file, so it is refused as soon as it is read
    // as a database.
    QByteArray garbage(64 * 1024, 'x');
    QTest::newRow("not a database") << garbage << cannot + QStringLiteral("places.sqlite is damaged.");
    // A database whose pages were overwritten past its header.
    QTest::newRow("damaged database") << QByteArray("damaged") << cannot + QStringLiteral("places.sqlite is damaged.");
    // SQLite takes a file of no bytes for a new database without tables, so the message speaks of
    // missing bookmarks and not of damage.
    QTest::newRow("empty file") << QByteArray("")
                                << cannot + QStringLiteral("places.sqlite holds no bookmarks of Firefox.");
    // The two table names are right but their columns are not, which must be told apart from a
    // database that lacks the tables.
    QTest::newRow("tables of other columns")
        << QByteArray("other columns")
        << cannot + QStringLiteral("places.sqlite is not laid out as Firefox lays it out.");
    QTest::newRow("another database") << QByteArray("other")
                                      << cannot + QStringLiteral("places.sqlite holds no bookmarks of Firefox.");
}

void BrowserBookmarksTest::refusesFirefoxDatabasesItCannotRead()
{
    QFETCH(QByteArray, places);
    QFETCH(QString, error);
    QTemporaryDir profile;
    const QString path = placesPath(profile);
    // Keywords are tested before the general case, which would otherwise write the word itself
    // into the file.
    if (places == "damaged") {
        {
            PlacesWriter fixture(path);
            // Enough rows to spread over several pages, so that there is content to overwrite
            // behind the first one.
            for (int i = 0; i < 200; ++i)
                fixture.addBookmark(fixture.menu(), QStringLiteral("https://%1.example/").arg(i), QStringLiteral("x"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The first 4096 bytes, with the header, stay as they are, and bytes 4096 to 20479 are
        // overwritten. The file still looks like a database until its pages are read.
        QVERIFY(file.seek(4096));
        file.write(QByteArray(16 * 1024, '\xA5'));
    } else if (places == "other columns") {
        // The unnamed connection closes at the end of the statement, so nothing holds the file
        // when it is read below.
        SqliteDatabase(path, SqliteDatabase::Access::Create)
            .execute("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, address TEXT);"
                     "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, place INTEGER, name TEXT)");
    } else if (places == "other") {
        SqliteDatabase(path, SqliteDatabase::Access::Create).execute("CREATE TABLE notes (id INTEGER, text TEXT)");
    } else if (!places.isNull()) {
        writeFile(path, places);
    }
    const BrowserProfile firefox = firefoxProfile(profile.path());
    // Reading and counting must refuse the same file with the same words.
    QCOMPARE(errorOf([&] { readBrowserBookmarks(firefox); }), error);
    QCOMPARE(errorOf([&] { countBrowserBookmarks(firefox); }), error);
}

void BrowserBookmarksTest::readsAChromiumProfile()
{
    QTemporaryDir profile;
    // Holds a link and a folder with a link in the bar, one link under other, none under synced,
    // and one in the trash. Four links in all.
    writeFile(profile.filePath(QStringLiteral("Bookmarks")), R"({
   "checksum": "00000000000000000000000000000000",
   "roots": {
      "bookmark_bar": {"children": [
         {"date_added": "13300000000000000", "guid": "00000000-0000-4000-8000-000000000001", "id": "5",
          "name": "Example", "type": "url", "url": "https://example.com/"},
         {"children": [
            {"date_added": "13300000000000001", "guid": "00000000-0000-4000-8000-000000000002", "id": "7",
             "name": "Inside", "type": "url", "url": "https://inside.example/"}],
          "date_added": "13300000000000000", "date_modified": "0", "guid": "00000000-0000-4000-8000-000000000003",
          "id": "6", "name": "Reading", "type": "folder"}],
         "date_added": "13300000000000000", "date_modified": "0", "guid": "0bc5d13f-2cba-5d74-951f-3f233fe6c908",
         "id": "1", "name": "Bookmarks bar", "type": "folder"},
      "other": {"children": [
         {"date_added": "13300000000000002", "guid": "00000000-0000-4000-8000-000000000004", "id": "8",
          "name": "Elsewhere", "type": "url", "url": "https://elsewhere.example/"}],
         "date_added": "13300000000000000", "date_modified": "0", "guid": "82b081ec-3dd3-529c-8475-ab6c344590dd",
         "id": "2", "name": "Other bookmarks", "type": "folder"},
      "synced": {"children": [], "date_added": "13300000000000000", "date_modified": "0",
         "guid": "4cf2e351-0e85-532b-bb37-df045d8f8d0f", "id": "3", "name": "Mobile bookmarks", "type": "folder"},
      "trash": {"children": [
         {"date_added": "13300000000000003", "guid": "00000000-0000-4000-8000-000000000005", "id": "9",
          "name": "Deleted", "type": "url", "url": "https://deleted.example/"}],
         "date_added": "13300000000000000", "date_modified": "0", "guid": "00000000-0000-4000-8000-000000000006",
         "id": "4", "name": "Trash", "type": "folder"}
   },
   "version": 1
})");
    // The family alone says that this is a Bookmarks file of JSON, whatever the name of the
    // browser.
    const BrowserProfile chrome{BrowserFamily::Chromium, QStringLiteral("Vivaldi"), QStringLiteral("Person 1"),
                                profile.path()};
    const BookmarkFile file = readBrowserBookmarks(chrome);
    QCOMPARE(file.format, BookmarkFormat::Chromium);
    QStringList read;
    for (const BookmarkLink &link : file.links)
        read << link.name + u' ' + link.url;
    // Links come root by root, and a folder's content comes in its place, so Inside follows
    // Example and precedes Elsewhere.
    QCOMPARE(
        read,
        (QStringList{QStringLiteral("Example https://example.com/"), QStringLiteral("Inside https://inside.example/"),
                     QStringLiteral("Elsewhere https://elsewhere.example/"),
                     QStringLiteral("Deleted https://deleted.example/")}));
    // Only the innermost folder is checked here, which shows that the nested link kept its path.
    QCOMPARE(file.links[1].folders.last(), folder("Reading"));
    // What the browser keeps in its trash the preview shows, refused, but the count leaves out.
    QVERIFY(!file.links[3].refusal.isEmpty());
    // Counts Example, Inside and Elsewhere, one fewer than the four links read.
    QCOMPARE(countBrowserBookmarks(chrome), 3);
}

void BrowserBookmarksTest::refusesAChromiumProfileItCannotRead()
{
    QTemporaryDir profile;
    const BrowserProfile brave{BrowserFamily::Chromium, QStringLiteral("Brave"), QStringLiteral("Work"),
                               profile.path()};
    const QString missing = errorOf([&] { readBrowserBookmarks(brave); });
    // Only the start is compared, because the message goes on after these words. The browser's own
    // name must appear, not that of its family.
    QVERIFY2(missing.startsWith(QStringLiteral("The bookmarks of Brave could not be read. The file cannot be opened")),
             qPrintable(missing));
    // The length is given because the first byte is zero: without it the literal would count as an
    // empty string and the file would hold nothing.
    writeFile(profile.filePath(QStringLiteral("Bookmarks")), QByteArray("\0\1\2", 3));
    // Goes through the count, while the missing file above goes through the read, so each of the
    // two calls is seen to refuse a Chromium profile.
    QCOMPARE(errorOf([&] { countBrowserBookmarks(brave); }),
             QStringLiteral("The bookmarks of Brave could not be read. The file is not a text file, so it holds no "
                            "bookmarks."));
}

// Runs after the last test, so it covers the reads that were refused as well as those that
// succeeded. The pattern has to match the names the reader gives its copies, or the check finds
// nothing to object to.
void BrowserBookmarksTest::cleanupTestCase()
{
    const QStringList copies = QDir(m_temporary.path()).entryList({QStringLiteral("lorvan-places-*")});
    QCOMPARE(copies, QStringList());
}

QTEST_GUILESS_MAIN(BrowserBookmarksTest)
#include "BrowserBookmarksTest.moc"
