// Importing from every kind of source a user brings, in the real window against a real
// lorvan-server: each file format chosen in the chooser, and the browser profiles found on
// the machine offered beside "Choose a file…"; previewed, imported, and the server then holds
// exactly what the report says.

#include "AppHarness.h"
#include "BrowserProfiles.h"
#include "FreshAccount.h"
#include "JobReportValue.h"
#include "PlacesWriter.h"
#include "ScreenActions.h"
#include "ServerProcess.h"
#include "TaskRunner.h"

#include "bloc/entries/EntriesBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

#include <lz4.h>

#include <map>
#include <set>

// Pulls the statically linked QML module into this executable; without a reference to it the
// linker may drop the plugin.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using HeldTags = std::map<QString, std::set<QString>>; // URL -> tag names
// Lets the map travel through addColumn and QFETCH, which store values as QVariant. The alias also
// keeps the map's comma out of the macro's argument list.
Q_DECLARE_METATYPE(HeldTags)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The limit for steps that wait on reading a source or on a job, well above the default of the
// QTRY macros.
constexpr int waitMs = 60000;

// Reads the account back through a repository and HTTP client of its own, sharing just the session
// with the window, so the answer comes from the server and not from what the screens hold. Entries
// with the same URL fall together under one key, their tags merged.
HeldTags held(const std::shared_ptr<MemorySessionStore> &store)
{
    ApiRepository repository(store, std::make_shared<HttpClient>());
    HeldTags tags;
    for (const Entry &entry : runToEnd(repository.getEntries())) {
        // Indexing creates the key even for an entry without tags, so an untagged link appears
        // with an empty set instead of being missing.
        auto &names = tags[entry.url];
        for (const Tag &tag : entry.tags)
            names.insert(tag.name);
    }
    return tags;
}

// Creates the missing parent folders first. A failed open or a short write ends the whole run
// through qFatal, since a test on a half-written source would mean nothing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Fetches the singleton instance that belongs to this window's engine, so a change made on it
// reaches the screens of that harness.
BrowserProfiles *profilesOf(AppHarness &app)
{
    const int type = qmlTypeId("Lorvan", 1, 0, "BrowserProfiles");
    return app.engine()->singletonInstance<BrowserProfiles *>(type);
}

// Firefox's compressed backup: a magic, the size, one LZ4 block.
QByteArray mozLz4(const QByteArray &json)
{
    // Sized for the worst case, where the data does not shrink. The compressor returns the length
    // really used, and the rest is cut off at the end.
    QByteArray block(LZ4_compressBound(int(json.size())), '\0');
    const int written = LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size()));
    // The length is given because the magic ends in a null byte, which a constructor reading up to
    // the terminator would lose.
    QByteArray file("mozLz40\0", 8);
    const quint32 size = quint32(json.size());
    // Writes the uncompressed size as four bytes, lowest first: 300, which is 0x012C, becomes 2C
    // 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        file += char((size >> shift) & 0xff);
    return file + block.left(written);
}

// One web link, tagged and inside the user's folder "Recipes", and one javascript: link that has
// to be refused. The plain and the compressed backup rows share it, so both formats must give the
// same reading.
const QByteArray firefoxBackup
    = "{\"guid\":\"root________\",\"title\":\"\",\"type\":\"text/x-moz-place-container\",\"root\":\"placesRoot\",\n"
      " \"children\":[{\"guid\":\"toolbar_____\",\"title\":\"toolbar\",\"type\":\"text/"
      "x-moz-place-container\",\"root\":\"toolbarFolder\",\n"
      "   \"children\":[{\"title\":\"Recipes\",\"type\":\"text/x-moz-place-container\",\"children\":[\n"
      "     "
      "{\"title\":\"Soup\",\"type\":\"text/x-moz-place\",\"uri\":\"https://soup.example/\",\"tags\":\"food,hot\",\n"
      "      \"annos\":[{\"name\":\"bookmarkProperties/description\",\"value\":\"Every winter\"}]},\n"
      "     {\"title\":\"Bookmarklet\",\"type\":\"text/x-moz-place\",\"uri\":\"javascript:void(0)\"\n"
      "}]\n"
      "}]\n"
      "}]\n"
      "}";

} // namespace

// One server runs for the whole class, while each row asks for a fresh account, so what the server
// holds at the end of a row comes from that row's import alone.
class SourceImportScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachFileFormatImportsWhatItHolds_data();
    void eachFileFormatImportsWhatItHolds();
    void aBrowserProfileImportsWithoutAFile_data();
    void aBrowserProfileImportsWithoutAFile();

private:
    ServerProcess m_server;
    // Known only after the server has started, because the port is asked from it.
    QString m_url;
};

void SourceImportScreensTest::initTestCase()
{
    // When this fails, Qt Test does not go on to the test functions, so they need no check of the
    // server themselves.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

// Each row is a file as the user would have it, under a name typical of its format, with the tags
// the server must hold for each link afterwards.
void SourceImportScreensTest::eachFileFormatImportsWhatItHolds_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("foldersAsTags");
    QTest::addColumn<QString>("details"); // the start of what the preview says of the reading
    // Links in the file that must not be imported; added to the expected ones they give the total
    // the preview shows.
    QTest::addColumn<int>("refused");
    QTest::addColumn<HeldTags>("expected");

    // With the folder option on, the headings count as folders: the first link gets "Unread"
    // beside its two own tags, and the second, whose tag list is empty, gets "Read Archive" alone.
    // "long read" stays one tag, as commas part the tags here.
    QTest::newRow("Pocket HTML")
        << "ril_export.html"
        << QByteArray("<!DOCTYPE html>\n<html><head><title>Pocket Export</title></head><body>\n"
                      "<h1>Unread</h1>\n<ul>\n"
                      "<li><a href=\"https://a.example/?x=1&y=2\" time_added=\"1700000000\" "
                      "tags=\"news,long read\">It\\'s new</a></li>\n</ul>\n"
                      "<h1>Read Archive</h1>\n<ul>\n"
                      "<li><a href=\"https://b.example/\" time_added=\"1600000000\" tags=\"\">Old</a></li>\n"
                      "</ul></body></html>\n")
        << true << QString() << 0
        << HeldTags{{"https://a.example/?x=1&y=2", {"news", "long read", "Unread"}},
                    {"https://b.example/", {"Read Archive"}}};
    // Covers a quoted title that runs over two lines, a comma inside a quoted URL, and tags parted
    // by a bar. The blank in the first URL comes back from the server as %20.
    QTest::newRow("Pocket CSV") << "part_000000.csv"
                                << QByteArray(
                                       "title,url,time_added,tags,status\r\n"
                                       "\"Two\r\nlines\",https://c.example/a b,1700000000,work|to read,unread\r\n"
                                       "Plain,\"https://d.example/?q=1,2\",1700000001,,archive\r\n")
                                << false << QStringLiteral("Columns:") << 0
                                << HeldTags{{"https://c.example/a%20b", {"work", "to read"}},
                                            {"https://d.example/?q=1,2", {}}};
    // Blanks part the tags in this format, so "one two" gives two tags. The line break before the
    // bracket must not keep the format from being recognised.
    QTest::newRow("Pinboard JSON") << "pinboard_export.json"
                                   << QByteArray(
                                          "\n[{\"href\":\"https://e.example/\",\"description\":\"E\",\"extended\":"
                                          "\"notes\",\"tags\":\"one two\"}]")
                                   << false << QString() << 0 << HeldTags{{"https://e.example/", {"one", "two"}}};
    // The folder "Recipes" joins the link's own tags, while the toolbar that contains it does not.
    // The javascript: link is the one refused, so the preview says 2 links.
    QTest::newRow("Firefox backup") << "bookmarks-2026-12-01.json" << firefoxBackup << true << QString() << 1
                                    << HeldTags{{"https://soup.example/", {"food", "hot", "Recipes"}}};
    // The same bookmarks with the folder option left off, so "Recipes" is not among the tags.
    QTest::newRow("Firefox compressed backup")
        << "bookmarks-2026-12-01_3_abc.jsonlz4" << mozLz4(firefoxBackup) << false << QString() << 1
        << HeldTags{{"https://soup.example/", {"food", "hot"}}};
    // Three links and one of them imported: the chrome: address and the link in the trash are the
    // two refused. "Tools" becomes a tag, the browser's own "Bookmarks bar" does not.
    QTest::newRow("Chromium Bookmarks")
        << "Bookmarks"
        << QByteArray("{\"checksum\":\"0\",\"roots\":{\n"
                      "            \"bookmark_bar\":{\"type\":\"folder\",\"name\":\"Bookmarks bar\",\"children\":[\n"
                      "              "
                      "{\"type\":\"folder\",\"name\":\"Tools\",\"children\":[{\"type\":\"url\",\"name\":\"F\",\"url\":"
                      "\"https://f.example/\"}]},\n"
                      "              {\"type\":\"url\",\"name\":\"Settings\",\"url\":\"chrome://settings/\"}]},\n"
                      "            \"other\":{\"type\":\"folder\",\"name\":\"Other bookmarks\",\"children\":[]},\n"
                      "            \"synced\":{\"type\":\"folder\",\"name\":\"Mobile bookmarks\",\"children\":[]},\n"
                      "            "
                      "\"trash\":{\"type\":\"folder\",\"name\":\"Trash\",\"children\":[{\"type\":\"url\",\"name\":"
                      "\"Gone\",\"url\":\"https://g.example/\"}]}},\n"
                      "            \"version\":1}")
        << true << QString() << 2 << HeldTags{{"https://f.example/", {"Tools"}}};
}

// Takes one file through the chooser, the preview and the import, then checks the result three
// times over: the numbers in the preview, the counts in the report, and the entries on the server.
void SourceImportScreensTest::eachFileFormatImportsWhatItHolds()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, foldersAsTags);
    QFETCH(QString, details);
    QFETCH(int, refused);
    QFETCH(HeldTags, expected);
    // Declared before the harness, so it is destroyed after it and the file stays on disk as long
    // as the window lives.
    QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    writeFile(file, content);
    auto store = freshAccount(m_url);

    AppHarness app(store, 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    // No browser on this machine: the chooser opens at once, as it always did.
    QTest::keyClick(app.window(), Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    QVERIFY2(app.chooseFile(file), "no file chooser opened");

    // The start button appears with the preview, so from here on the file has been read and the
    // texts below can be compared at once.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    QCOMPARE(textOf(app, QStringLiteral("previewFile")), fileName);
    // For the Chromium row this is 1 + 2, shown as "3 links"; the Pinboard row has 1 + 0 and so
    // checks the singular.
    const int links = int(expected.size()) + refused;
    QCOMPARE(textOf(app, QStringLiteral("previewLinks")),
             links == 1 ? QStringLiteral("1 link") : QStringLiteral("%1 links").arg(links));
    QCOMPARE(textOf(app, QStringLiteral("previewRefused")), QStringLiteral("%1 refused").arg(refused));
    // A row without details expects the item to be absent, not merely blank.
    if (details.isEmpty())
        QVERIFY(!app.find(QStringLiteral("previewDetails")));
    else
        QVERIFY2(textOf(app, QStringLiteral("previewDetails")).startsWith(details),
                 qPrintable(textOf(app, QStringLiteral("previewDetails"))));
    if (foldersAsTags) {
        app.click(app.find(QStringLiteral("folderNamesAsTags")));
        // The import must not be started before the box has taken the click, or it could run
        // without the folder names.
        QTRY_VERIFY(app.find(QStringLiteral("folderNamesAsTags"))->property("checked").toBool());
    }
    app.click(app.find(QStringLiteral("startImport")));

    // The button to the report is the sign that the job has ended.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    app.click(app.find(QStringLiteral("viewReport")));
    QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
    const auto report = app.find(QStringLiteral("JobReportPage"))->property("_report").value<JobReportValue>();
    QCOMPARE(report.done(), int(expected.size()));
    QCOMPARE(report.refused(), refused);
    // With the two counts above already fixed, this sum leaves nothing for skipped, failed or not
    // attempted: each of them must be zero.
    QCOMPARE(report.done() + report.skipped() + report.refused() + report.failed() + report.notAttempted(), links);
    // Whatever the report lists must say why it is listed; on failure the URL is printed.
    for (const ReportItemValue &item : report.items())
        QVERIFY2(!item.reason().isEmpty(), qPrintable(item.url()));
    // Compares whole maps, so a link too many on the server fails as well as a missing one or a
    // wrong tag.
    QCOMPARE(held(store), expected);
}

// The same import at two window widths, once with the keyboard and once with the pointer, so both
// ways of choosing a profile are walked.
void SourceImportScreensTest::aBrowserProfileImportsWithoutAFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("narrow, keyboard") << 400 << true;
    QTest::newRow("wide, pointer") << 1024 << false;
}

// Lays out a home folder with two Firefox profiles and a Chromium one, points the program at it,
// and imports the readable Firefox profile without a file being chosen.
void SourceImportScreensTest::aBrowserProfileImportsWithoutAFile()
{
    QFETCH(int, width);
    QFETCH(bool, byKeyboard);
    QTemporaryDir home;
    // Firefox, with a tagged bookmark in a folder of the toolbar.
    const QString firefox = home.filePath(QStringLiteral(".mozilla/firefox"));
    // The folder has to exist before the database is written into it, as SQLite does not create
    // missing folders.
    QDir().mkpath(firefox + QStringLiteral("/abcd1234.default-release"));
    PlacesWriter places(firefox + QStringLiteral("/abcd1234.default-release/places.sqlite"));
    // The returned id is the parent under which the next bookmark is filed.
    const qint64 reading = places.addFolder(places.toolbar(), QStringLiteral("Reading"));
    places.addBookmark(reading, QStringLiteral("https://essay.example/"), QStringLiteral("Essay"));
    places.addBookmark(places.menu(), QStringLiteral("https://menu.example/"), QStringLiteral("Menu link"));
    // Tags belong to the URL, not to one bookmark, so this is given once although the URL is
    // bookmarked twice.
    places.addTag(QStringLiteral("https://essay.example/"), QStringLiteral("long read"));
    // Bookmarked a second time, in "Other bookmarks" (read after the toolbar): a repeat within the profile.
    places.addBookmark(places.unfiled(), QStringLiteral("https://essay.example/"), QStringLiteral("Essay again"));
    // A second Firefox profile whose database is damaged: offered, greyed, with the reason.
    writeFile(firefox + QStringLiteral("/profiles.ini"),
              "[General]\nStartWithLastProfile=1\n\n"
              "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd1234.default-release\nDefault=1\n\n"
              "[Profile1]\nName=old\nIsRelative=1\nPath=old.profile\n");
    // These bytes lack the header that an SQLite file begins with, so the file exists but cannot
    // be read as a database.
    writeFile(firefox + QStringLiteral("/old.profile/places.sqlite"), QByteArray(4096, 'x'));
    // A Chromium profile beside it, which is offered too.
    writeFile(home.filePath(QStringLiteral(".config/chromium/Default/Bookmarks")),
              "{\"roots\":{\"bookmark_bar\":{\"type\":\"folder\",\"name\":\"Bookmarks bar\",\"children\":["
              "{\"type\":\"url\",\"name\":\"C\",\"url\":\"https://chromium.example/\"}]},"
              "\"other\":{\"type\":\"folder\",\"name\":\"Other bookmarks\",\"children\":[]}},\"version\":1}");
    auto store = freshAccount(m_url);

    AppHarness app(store, width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    // Has to come after the harness, whose engine owns the singleton, and before the import page
    // opens, so that the page lists the profiles made above and not those of the machine running
    // the test.
    profilesOf(app)->setHome(home.path());
    QTest::keyClick(app.window(), Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();

    // The profiles are offered beside "Choose a file…", with their counts; no chooser opens.
    QTRY_VERIFY_WITH_TIMEOUT(app.findByText(QStringLiteral("Chromium · Default · 1 bookmark")), waitMs);
    // Three counts both bookmarks of the essay and the one in the menu; the repeat is only singled
    // out later, in the preview.
    QTRY_VERIFY_WITH_TIMEOUT(app.findByText(QStringLiteral("Firefox · default-release · 3 bookmarks")), waitMs);
    QCOMPARE(textOf(app, QStringLiteral("chooseFile")), QStringLiteral("Choose a file…"));
    QVERIFY(!app.find(QStringLiteral("fileChooser")));

    // A screen reader hears each profile as an item of the list named by its line; the one
    // that cannot be read is unavailable and says why.
    QQuickItem *firefoxRow = app.findByText(QStringLiteral("Firefox · default-release · 3 bookmarks"));
    // Asks the accessibility layer itself, which is what a screen reader gets, instead of reading
    // the item's QML properties.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(firefoxRow);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::ListItem);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Firefox · default-release · 3 bookmarks"));
    QTRY_VERIFY_WITH_TIMEOUT(app.findByText(QStringLiteral("Firefox · old")), waitMs);
    QQuickItem *damaged = app.findByText(QStringLiteral("Firefox · old"));
    // The row must be there yet refuse input, so that the user learns about the profile without
    // being able to start on it.
    QVERIFY(!damaged->isEnabled());
    QVERIFY2(QAccessible::queryAccessibleInterface(damaged)
                 ->text(QAccessible::Description)
                 .contains(QStringLiteral("damaged")),
             qPrintable(QAccessible::queryAccessibleInterface(damaged)->text(QAccessible::Description)));

    if (byKeyboard) {
        // The screen opens on "Choose a file…"; Tab goes on to the first profile.
        QTRY_VERIFY(app.activeFocusItem() == app.find(QStringLiteral("chooseFile")));
        app.pressKey(Qt::Key_Tab);
        // The focus has to land on the very row found above, which also fixes the order: the
        // readable Firefox profile comes first in the list.
        QTRY_COMPARE(app.activeFocusItem(), firefoxRow);
        app.pressKey(Qt::Key_Return);
    } else {
        app.click(firefoxRow);
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    QCOMPARE(textOf(app, QStringLiteral("previewFile")), QString::fromUtf8("Firefox · default-release"));
    // The three bookmarks are split here: two new, none already held by the fresh account, and one
    // repeated.
    QCOMPARE(textOf(app, QStringLiteral("previewNew")), QStringLiteral("2 new"));
    QCOMPARE(textOf(app, QStringLiteral("previewDuplicates")), QStringLiteral("0 already in your collection"));
    QCOMPARE(textOf(app, QStringLiteral("previewRepeated")), QStringLiteral("1 repeated in the profile"));
    // The browser's own folders never become tags; the user's own do, with the option.
    app.click(app.find(QStringLiteral("folderNamesAsTags")));
    // Retried, because the list of tags changes some time after the click. "long read" is the
    // link's own tag and "Reading" its folder.
    QTRY_COMPARE(accessibleText(app.find(QStringLiteral("previewTags")), QAccessible::Name),
                 QString::fromUtf8("2 tags to be created: “long read”, “Reading”"));
    app.click(app.find(QStringLiteral("startImport")));

    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    // Read before the report is opened, while the job bar is still on the screen.
    QCOMPARE(textOf(app, QStringLiteral("jobBarMessage")),
             QStringLiteral("Import: 2 of 3 created: 1 skipped: repeated in the profile."));
    const JobReportValue report = reportAfterJob(app, waitMs);
    // The two created links are not listed as items; only the skipped one is.
    QCOMPARE(report.items().size(), 1);
    // Names the bookmark that won. The toolbar is read first, so that is "Essay", and "Essay
    // again" is the one skipped.
    QCOMPARE(report.items().at(0).reason(), QStringLiteral("Appears earlier in the profile as \"Essay\"."));
    // The link from the menu has neither a tag nor a folder of the user's, so it arrives with an
    // empty set.
    QCOMPARE(held(store),
             (HeldTags{{"https://essay.example/", {"long read", "Reading"}}, {"https://menu.example/", {}}}));
}

// QTEST_MAIN sets up the application object that a window needs. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SourceImportScreensTest)
#include "SourceImportScreensTest.moc"
