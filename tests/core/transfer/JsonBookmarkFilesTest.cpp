// Bookmark files in JSON as Pinboard, Firefox and the Chromium-family browsers write them, and
// Firefox's compressed backups: what is read from each, how each is told from the others, and
// what is refused in plain words.
#include "BookmarkFixtures.h"
#include "transfer/BookmarkFileError.h"
#include "transfer/BookmarkFileReader.h"
#include "transfer/ImportPlan.h"
#include "transfer/JsonBookmarks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <lz4.h>

using namespace lorvan;
using lorvan::test::bookmarkFixture;
using lorvan::test::refusalOf;

// Checks how JSON bookmark files, plain or packed as mozLz4, are told apart, read into links,
// planned for import and refused. Each test with a _data partner runs once per row that the
// partner adds, and fetches the row's values by column name, so names and types must agree in
// both. Content comes from fixtures or literals; mozLz4() wraps it when a compressed backup is
// wanted. bookmark() and folder() build the expected links, and describe() prints them when a
// comparison fails. The metatype declarations let QTest columns carry these types.
Q_DECLARE_METATYPE(lorvan::BookmarkFormat)
Q_DECLARE_METATYPE(QList<lorvan::BookmarkLink>)

namespace {

// Firefox's compressed form of a content, as its bookmarkbackups folder holds it: the magic,
// the unpacked size (or another size, to damage it) and one LZ4 block.
QByteArray mozLz4(const QByteArray &content, std::optional<quint32> declaredSize = {})
{
    // LZ4_compressBound gives the largest size a block of this input can reach, so the compression
    // cannot run out of room. The buffer is then truncated to the length really written; the
    // unused tail would otherwise follow the block as garbage.
    QByteArray block(LZ4_compressBound(int(content.size())), Qt::Uninitialized);
    block.truncate(LZ4_compress_default(content.constData(), block.data(), int(content.size()), int(block.size())));
    // The size takes four bytes, little-endian whatever the host's byte order: a declared size of
    // 100 is stored as 64 00 00 00. Only this field changes when declaredSize is given; the block
    // still holds the whole content, so header and block can be made to disagree.
    QByteArray size(4, Qt::Uninitialized);
    qToLittleEndian(declaredSize.value_or(quint32(content.size())), size.data());
    // The length 8 must be given, because the magic ends in a zero byte: without it the array
    // would stop after seven bytes. With the size behind it the header is 12 bytes long, which the
    // rows that cut a backup short rely on.
    return QByteArray("mozLz40\0", 8) + size + block;
}

// The root flag marks a folder that belongs to the browser itself and was not made by the user. It
// takes part in the comparison of links, so a folder with the right name but the wrong flag fails
// a test.
BookmarkFolder folder(const char *name, bool root = false)
{
    return BookmarkFolder{QString::fromUtf8(name), root};
}

// The parameters are ordered by how often rows need them, while the braces below follow the member
// order of BookmarkLink: notes come before tags and folders there. Both orders must be kept in
// step when a member is added. The texts are decoded as UTF-8, since some names hold characters
// such as ’ and —.
BookmarkLink bookmark(const char *name, const char *url, QList<BookmarkFolder> folders = {}, QStringList tags = {},
                      const char *notes = "", const char *refusal = "")
{
    return BookmarkLink{QString::fromUtf8(name),   QString::fromUtf8(url), QString::fromUtf8(notes), tags, folders,
                        QString::fromUtf8(refusal)};
}

// Puts a whole link on one line for failure messages, with the folder path from the outermost
// folder inwards, as in "folders=Bookmarks bar(root)/Work".
QString describe(const BookmarkLink &link)
{
    QStringList folders;
    for (const BookmarkFolder &folder : link.folders)
        folders << folder.name + (folder.browserRoot ? QStringLiteral("(root)") : QString());
    return QStringLiteral("name=%1 url=%2 notes=%3 tags=%4 folders=%5 refusal=%6")
        .arg(link.name, link.url, link.notes, link.tags.join(u','), folders.join(u'/'), link.refusal);
}

// The refusal the reader itself gives to links from a trash folder. It is a QString, so it streams
// into a QString column just like the literals beside it.
const QString inTrash = QStringLiteral("In the browser's trash: deleted there.");

} // namespace

// QTest finds the private slots through the meta-object and calls each _data slot before its test.
// The pairing rests on the name alone: a renamed test without its renamed partner loses its rows.
class JsonBookmarkFilesTest : public QObject {
    Q_OBJECT

private slots:
    void readsEachKind_data();
    void readsEachKind();
    void tellsTheKindFromTheShape_data();
    void tellsTheKindFromTheShape();
    void takesValuesOfUnexpectedTypesAsAbsent_data();
    void takesValuesOfUnexpectedTypesAsAbsent();
    void refusesWhatItCannotReadInPlainWords_data();
    void refusesWhatItCannotReadInPlainWords();
    void linksThatCannotBecomeEntriesSayWhy_data();
    void linksThatCannotBecomeEntriesSayWhy();
    void readsBrowserFilesOnDisk();
    void readsAndCountsAProfilesBookmarksFile();
};

// Each row pairs a file with the links expected from it, in file order. Reading keeps addresses
// that cannot be imported, such as javascript: or ftp:, and gives them no refusal; that is decided
// later by planImport.
void JsonBookmarkFilesTest::readsEachKind_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<BookmarkFormat>("format");
    QTest::addColumn<QList<BookmarkLink>>("links");

    // An empty name stays empty at this stage, and the address is not put in its place. The line
    // break inside the notes is kept too.
    QTest::newRow("Pinboard, after a blank line")
        << bookmarkFixture(QStringLiteral("pinboard-export.json")) << BookmarkFormat::Pinboard
        << QList<BookmarkLink>{
               bookmark("Someone’s bookmarks", "https://pinboard.example/u:someone/", {}, {"reading", "web-dev"},
                        "A note\nover two lines"),
               bookmark("", "https://docs.example/page?a=1&b=2"),
               bookmark("Old archive", "ftp://files.example/old.tar", {}, {"archive"}),
           };

    // These three are shared by both Firefox rows below. Folders such as "Recipes & Food" are
    // built without the flag, because the user made them.
    const BookmarkFolder menu = folder("Bookmarks Menu", true);
    const BookmarkFolder toolbar = folder("Bookmarks Toolbar", true);
    const BookmarkFolder unfiled = folder("Other Bookmarks", true);
    // The query (place:) and the bookmarklet (javascript:) count as links here, while the
    // separator yields none. The fragment "#comments" stays part of its address.
    QTest::newRow("Firefox backup: tags, description, keyword, bookmarklet, separator, mobile")
        << bookmarkFixture(QStringLiteral("firefox-backup.json")) << BookmarkFormat::FirefoxJson
        << QList<BookmarkLink>{
               bookmark("Soup", "https://food.example/soup?a=1&b=2", {menu, folder("Recipes & Food")},
                        {"food", "dinner"}, "Hot, with bread"),
               bookmark("Recent Tags", "place:type=6&sort=14&maxResults=10", {menu}),
               bookmark("Show title", "javascript:alert(document.title)", {toolbar}),
               bookmark("Example", "https://example.com/", {toolbar}),
               bookmark("News", "https://news.example/item#comments", {unfiled}, {"news"}),
               bookmark("Found on the phone", "https://m.example/", {folder("Mobile Bookmarks", true)}),
           };

    // The tags of an old backup are folders of its tags root; its places are no bookmarks.
    const QByteArray old = bookmarkFixture(QStringLiteral("firefox-backup-2011.json"));
    // One list serves both the plain and the compressed row, so unpacking must lead to exactly the
    // same links. "Trains" has two tags because two tag folders name its address; "Untagged" is in
    // none and gets no tags.
    const QList<BookmarkLink> oldLinks = {
        bookmark("Trains", "https://trains.example/", {menu, folder("Travel")}, {"holiday", "work"}, "Timetables"),
        bookmark("Maps", "https://maps.example/", {menu, folder("Travel")}, {"holiday"}),
        bookmark("Mail", "https://mail.example/", {toolbar}, {"work"}),
        bookmark("Untagged", "https://plain.example/", {unfiled}),
    };
    QTest::newRow("Firefox backup of 2011: parent ids, tags root, live bookmark")
        << old << BookmarkFormat::FirefoxJson << oldLinks;
    // Same bytes as the row above, packed with a correct size in the header.
    QTest::newRow("the same, compressed") << mozLz4(old) << BookmarkFormat::FirefoxJson << oldLinks;

    const BookmarkFolder bar = folder("Bookmarks bar", true);
    // A link carries its full path, root first: "Repo — main" lies in Projects, inside Work,
    // inside the bar. The chrome: address is read like any other.
    QTest::newRow("Chrome") << bookmarkFixture(QStringLiteral("chrome-bookmarks.json")) << BookmarkFormat::Chromium
                            << QList<BookmarkLink>{
                                   bookmark("Example", "https://www.example.org/", {bar}),
                                   bookmark("Repo — main", "https://git.example/repo",
                                            {bar, folder("Work"), folder("Projects")}),
                                   bookmark("Mail", "https://mail.example/", {bar, folder("Work")}),
                                   bookmark("Settings", "chrome://settings/", {folder("Other bookmarks", true)}),
                                   bookmark("Mobile site", "https://m.example/", {folder("Mobile bookmarks", true)}),
                               };

    const BookmarkFolder bookmarks = folder("Bookmarks", true);
    const BookmarkFolder trash = folder("Trash", true);
    // Links in the trash are not dropped but come with a refusal already set, and this holds for
    // subfolders too: "Gone too" lies in "Old folder" below the trash. The expected notes cover a
    // description written in the node itself as well.
    QTest::newRow("Vivaldi: descriptions and a trash")
        << bookmarkFixture(QStringLiteral("vivaldi-bookmarks.json")) << BookmarkFormat::Chromium
        << QList<BookmarkLink>{
               bookmark("Weather", "https://weather.example/", {bookmarks, folder("Speed Dial")}, {},
                        "Weather for the week"),
               bookmark("Docs", "https://docs.example/", {bookmarks}, {}, "Written in the node itself"),
               bookmark("Gone", "https://gone.example/", {trash}, {}, "", "In the browser's trash: deleted there."),
               bookmark("Gone too", "https://gone-too.example/", {trash, folder("Old folder")}, {}, "",
                        "In the browser's trash: deleted there."),
           };

    // Uses the same "Bookmarks" root as the Vivaldi row. The escaped blank in "a%20b" must come
    // through neither decoded nor escaped a second time.
    QTest::newRow("Brave") << bookmarkFixture(QStringLiteral("brave-bookmarks.json")) << BookmarkFormat::Chromium
                           << QList<BookmarkLink>{
                                  bookmark("Rewards", "brave://rewards/", {bookmarks}),
                                  bookmark("Flags", "chrome://flags/", {bookmarks}),
                                  bookmark("Search", "https://search.example/?q=a%20b", {bookmarks}),
                              };
}

void JsonBookmarkFilesTest::readsEachKind()
{
    QFETCH(QByteArray, content);
    QFETCH(BookmarkFormat, format);
    QFETCH(QList<BookmarkLink>, links);
    const BookmarkFile file = readBookmarkBytes(content);
    QCOMPARE(file.format, format);
    // This has to come before the loop: QCOMPARE leaves the function on failure, so the loop
    // cannot index past the end of a shorter list. Comparing link by link then shows the first one
    // that differs, with all its fields.
    QCOMPARE(file.links.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i)
        QVERIFY2(file.links[i] == links[i],
                 qPrintable(describe(file.links[i]) + QStringLiteral("\n    wanted ") + describe(links[i])));
}

// Contents cut down to the least that gives a kind away. Most hold no links at all, and they must
// still be read without a refusal, since the test also asks readBookmarkBytes for the format.
void JsonBookmarkFilesTest::tellsTheKindFromTheShape_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<BookmarkFormat>("format");
    QTest::newRow("Lorvan export") << QByteArray(R"({"format":"lorvan-entries","version":1,"entries":[]})")
                                   << BookmarkFormat::LorvanJson;
    // Members of a JSON object have no order, so "format" must be found even when it comes last.
    QTest::newRow("Lorvan export, its members in another order")
        << QByteArray(R"({"entries":[],"version":1,"format":"lorvan-entries"})") << BookmarkFormat::LorvanJson;
    // The three bytes of the mark and the line breaks come before the bracket, so a look at the
    // very first byte would not find the list.
    QTest::newRow("Pinboard, after a byte order mark and blank lines")
        << QByteArray("\xEF\xBB\xBF\r\n\n[{\"href\":\"https://a.example/\"}]") << BookmarkFormat::Pinboard;
    // This row has the type but no "root", the next one the root but no type: either is enough
    // alone.
    QTest::newRow("Firefox, by its type")
        << QByteArray(R"({"type":"text/x-moz-place-container","children":[]})") << BookmarkFormat::FirefoxJson;
    QTest::newRow("Firefox, by its root") << QByteArray(R"({"root":"placesRoot"})") << BookmarkFormat::FirefoxJson;
    // An empty "roots" object is enough.
    QTest::newRow("Chromium") << QByteArray(R"({"version":1,"roots":{}})") << BookmarkFormat::Chromium;
    QTest::newRow("compressed Firefox backup")
        << mozLz4(R"({"type":"text/x-moz-place-container","root":"placesRoot","children":[]})")
        << BookmarkFormat::FirefoxJson;
}

void JsonBookmarkFilesTest::tellsTheKindFromTheShape()
{
    QFETCH(QByteArray, content);
    QFETCH(BookmarkFormat, format);
    // Detection alone and a full read must give the same answer, for compressed content as well.
    QCOMPARE(detectBookmarkFormat(content), format);
    QCOMPARE(readBookmarkBytes(content).format, format);
}

// Files written by other programs' versions vary: a member of another type than the format has
// is taken as absent, as is a node of no known kind, and the rest of the file is still read.
void JsonBookmarkFilesTest::takesValuesOfUnexpectedTypesAsAbsent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<BookmarkLink>>("links");
    // Root "a" has a number for its children and "b" is no object, so neither gives a link. In "c"
    // the 1 and the null are skipped. The first url node still counts as a link, with name and
    // address empty because 7 and ["x"] are not texts; the second keeps both but gets no notes
    // from the Description 4.
    QTest::newRow("Chromium") << QByteArray(
        R"({"roots":{"a":{"type":"folder","children":5},"b":3,"c":{"type":"folder","name":"C","children":[1,null,)"
        R"({"type":"url","name":7,"url":["x"],"meta_info":5,"description":{}},)"
        R"({"type":"url","name":"N","url":"https://n.example/","meta_info":{"Description":4}}]}}})")
                              << QList<BookmarkLink>{bookmark("", "", {folder("C", true)}),
                                                     bookmark("N", "https://n.example/", {folder("C", true)})};
    // The tag folder's title is 3, so a.example gets no tag from it, and its places add no links.
    // "tags":7 and an "annos" that is an object are passed over, as is the annotation value 3 of
    // b.example. The folder "R" has a number as its root, so it counts as a plain folder, and its
    // child is read although it has no type. The last container has an object for children and
    // gives nothing.
    QTest::newRow("Firefox") << QByteArray(
        R"({"root":"placesRoot","children":[{"root":"tagsFolder","children":[1,{"type":"text/x-moz-place-container",)"
        R"("title":3,"children":[{"uri":5},{"type":"text/x-moz-place","uri":"https://a.example/"}]}]},)"
        R"({"type":"text/x-moz-place","uri":"https://a.example/","tags":7,"annos":{"x":1}},)"
        R"({"type":"text/x-moz-place","uri":"https://b.example/","annos":[1,{"name":"bookmarkProperties/description","value":3}]},)"
        R"({"root":5,"title":"R","children":[{"uri":"https://c.example/"}]},{"type":"text/x-moz-place-container","children":{"a":1}}]})")
                             << QList<BookmarkLink>{bookmark("", "https://a.example/"),
                                                    bookmark("", "https://b.example/"),
                                                    bookmark("", "https://c.example/", {folder("R")})};
    // An "href" of the wrong type leaves an item with an empty address, not a refused file. From
    // the list [1,"a","b"] the texts are kept and the number dropped; an object as tags gives
    // none.
    QTest::newRow("Pinboard") << QByteArray(
        R"([{"href":5,"tags":[1,"a","b"]},{"href":"https://x.example/","tags":{"a":1}}])")
                              << QList<BookmarkLink>{bookmark("", "", {}, {"a", "b"}),
                                                     bookmark("", "https://x.example/")};
}

void JsonBookmarkFilesTest::takesValuesOfUnexpectedTypesAsAbsent()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<BookmarkLink>, links);
    const QList<BookmarkLink> read = readBookmarkBytes(content).links;
    QCOMPARE(read.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i)
        QVERIFY2(read[i] == links[i],
                 qPrintable(describe(read[i]) + QStringLiteral("\n    wanted ") + describe(links[i])));
}

// Each message is the beginning of the expected refusal, not always the whole of it, because the
// test compares with startsWith.
void JsonBookmarkFilesTest::refusesWhatItCannotReadInPlainWords_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString unknown = QStringLiteral(
        "The file is JSON, but not a bookmark file Lorvan knows: Lorvan reads its own exports, Firefox's bookmark "
        "backups, the Bookmarks file of Chrome, Chromium, Brave, Edge and Vivaldi, and Pinboard's export.");
    QTest::newRow("an object of another program") << QByteArray(R"({"bookmarks":[{"url":"https://a/"}]})") << unknown;
    // Having a "format" member is not enough: its value has to match too.
    QTest::newRow("another format's name") << QByteArray(R"({"format":"other-entries","entries":[]})") << unknown;
    // An empty list has no item to tell its kind by, so it is not taken for an empty Pinboard
    // export.
    QTest::newRow("an empty list") << QByteArray("[]") << unknown;
    QTest::newRow("a list of addresses") << QByteArray(R"(["https://a.example/"])") << unknown;
    QTest::newRow("a list of objects without href") << QByteArray(R"([{"url":"https://a.example/"}])") << unknown;
    // The first item has an "href", which makes this a Pinboard file; the text after it then
    // refuses the whole file. Items are counted from 1, so index 1 is "Item 2".
    QTest::newRow("a Pinboard item that is no bookmark")
        << QByteArray(R"([{"href":"https://a.example/"},"https://b.example/"])")
        << QStringLiteral("Item 2 of the Pinboard file is not a bookmark.");
    // The expected text stops at the parenthesis, so the test does not depend on the details that
    // follow.
    QTest::newRow("JSON cut short") << QByteArray(R"({"roots":{"bookmark_bar":{"children":[)")
                                    << QStringLiteral("The file is not complete, valid JSON (");

    const QByteArray backup = mozLz4(bookmarkFixture(QStringLiteral("firefox-backup-2011.json")));
    const QString damaged
        = QStringLiteral("The compressed Firefox backup is damaged or cut short: it cannot be unpacked.");
    // Half of the backup keeps the header whole and cuts into the block, so this fails in
    // unpacking.
    QTest::newRow("compressed, cut short") << backup.left(backup.size() / 2) << damaged;
    // Ten bytes are the eight of the magic and two of the four size bytes, so the size itself
    // cannot be read. That has a message of its own.
    QTest::newRow("compressed, cut short in the header")
        << backup.left(10) << QStringLiteral("The compressed Firefox backup ends too early: it looks cut short.");
    // The block is whole, but its header declares 100 bytes, fewer than it unpacks to.
    QTest::newRow("compressed, unpacking to more than its header says")
        << mozLz4(bookmarkFixture(QStringLiteral("firefox-backup-2011.json")), 100) << damaged;
    // The block itself unpacks to the two bytes "{}", so this refusal can rest only on the size
    // the header declares: 0xFFFFFFFF is 4,294,967,295 bytes.
    QTest::newRow("compressed, its header asking for 4 GB")
        << mozLz4("{}", 0xFFFFFFFF)
        << QStringLiteral(
               "The compressed Firefox backup unpacks to more than 50 MB, which is more than Lorvan imports at once.");
    // The smallest size above the limit. It is derived from the constant, but the "50 MB" in the
    // text is not, so both rows need a new text if the limit changes.
    QTest::newRow("compressed, its header asking for 1 byte over 50 MB")
        << mozLz4("{}", quint32(maxBookmarkFileBytes + 1))
        << QStringLiteral(
               "The compressed Firefox backup unpacks to more than 50 MB, which is more than Lorvan imports at once.");
    // Unpacking and parsing both succeed here; the shape is then judged just as in an uncompressed
    // file.
    QTest::newRow("compressed, of another shape") << mozLz4(R"({"windows":[]})") << unknown;
    QTest::newRow("compressed, no JSON") << mozLz4("hello") << QStringLiteral("The file is not complete, valid JSON (");
}

void JsonBookmarkFilesTest::refusesWhatItCannotReadInPlainWords()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString error = refusalOf(content);
    // An empty message would match any refusal, so each row has to give some text.
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

// A link is picked by fixture and address, and its reason is compared in full. The address must be
// spelled as in the file.
void JsonBookmarkFilesTest::linksThatCannotBecomeEntriesSayWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Firefox bookmarklet") << "firefox-backup.json"
                                         << "javascript:alert(document.title)"
                                         << "Not a web address (javascript:).";
    QTest::newRow("Firefox query") << "firefox-backup.json"
                                   << "place:type=6&sort=14&maxResults=10"
                                   << "Not a web address (place:).";
    QTest::newRow("Brave page") << "brave-bookmarks.json"
                                << "brave://rewards/"
                                << "Not a web address (brave:).";
    QTest::newRow("Chrome page") << "brave-bookmarks.json"
                                 << "chrome://flags/"
                                 << "Not a web address (chrome:).";
    // This address is an ordinary https one, so the reason cannot come from its scheme: the
    // refusal set while reading has to reach the plan unchanged.
    QTest::newRow("in Vivaldi's trash") << "vivaldi-bookmarks.json"
                                        << "https://gone.example/" << inTrash;
    QTest::newRow("in a folder of Vivaldi's trash") << "vivaldi-bookmarks.json"
                                                    << "https://gone-too.example/" << inTrash;
    QTest::newRow("Pinboard, FTP") << "pinboard-export.json"
                                   << "ftp://files.example/old.tar"
                                   << "Not a web address (ftp:).";
}

void JsonBookmarkFilesTest::linksThatCannotBecomeEntriesSayWhy()
{
    QFETCH(QString, file);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    const ImportPlan plan
        = planImport(readBookmarkBytes(bookmarkFixture(file)).links, {}, {}, ImportOptions{true, true});
    // A refused link keeps its address in the plan just as the file had it, which is why the
    // search can use the raw one.
    const auto planned = std::find_if(plan.links.begin(), plan.links.end(),
                                      [&url](const PlannedLink &link) { return link.url == url; });
    // Must stay ahead of the lines below, which dereference the iterator: if no link has the
    // address, it is the end of the list.
    QVERIFY(planned != plan.links.end());
    QCOMPARE(planned->decision, LinkDecision::Refused);
    QCOMPARE(planned->reason, reason);
    // The browsers' own folders never become tags, even when folder names do.
    for (const PlannedLink &link : plan.links) {
        // This goes over each link of the plan, not just the one looked up. The names are those of
        // root folders in several browsers, so one list serves all the fixtures.
        for (const QString &root : {"Bookmarks", "Bookmarks bar", "Trash", "Bookmarks Menu", "Bookmarks Toolbar"})
            QVERIFY2(!link.tags.contains(root), qPrintable(link.url + u' ' + link.tags.join(u',')));
    }
}

void JsonBookmarkFilesTest::readsBrowserFilesOnDisk()
{
    // A profile's files by their own names: Bookmarks has no extension, the backup is binary.
    QTemporaryDir folder;
    // Without an extension, the path says nothing about the format. The temporary directory
    // removes itself with the files when the test ends.
    const QString bookmarks = folder.filePath(QStringLiteral("Bookmarks"));
    const QString backup = folder.filePath(QStringLiteral("bookmarks-2011-07-01_4_AbCdEfGhIjKlMnOpQrStUv==.jsonlz4"));
    QFile chromium(bookmarks);
    QVERIFY(chromium.open(QIODevice::WriteOnly));
    chromium.write(bookmarkFixture(QStringLiteral("chrome-bookmarks.json")));
    // Closing flushes the written bytes; readBookmarkFile opens the path on its own and could
    // otherwise find the file empty or cut short.
    chromium.close();
    QFile firefox(backup);
    QVERIFY(firefox.open(QIODevice::WriteOnly));
    firefox.write(mozLz4(bookmarkFixture(QStringLiteral("firefox-backup-2011.json"))));
    firefox.close();

    const BookmarkFile chromiumFile = readBookmarkFile(bookmarks);
    QCOMPARE(chromiumFile.format, BookmarkFormat::Chromium);
    // Five and four are the numbers of links that readsEachKind expects from the same two
    // fixtures.
    QCOMPARE(chromiumFile.links.size(), 5);
    const BookmarkFile firefoxFile = readBookmarkFile(backup);
    QCOMPARE(firefoxFile.format, BookmarkFormat::FirefoxJson);
    QCOMPARE(firefoxFile.links.size(), 4);
}

void JsonBookmarkFilesTest::readsAndCountsAProfilesBookmarksFile()
{
    const QByteArray vivaldi = bookmarkFixture(QStringLiteral("vivaldi-bookmarks.json"));
    // Reading as a profile's file gives the same list as the general reader, links from the trash
    // included.
    QCOMPARE(readChromiumBookmarkFile(vivaldi), readBookmarkBytes(vivaldi).links);
    // Four links are read from this fixture and two of them lie in the trash, which leaves 2.
    QCOMPARE(countChromiumBookmarkFile(vivaldi), 2); // the two in the trash aside
    QCOMPARE(countChromiumBookmarkFile(bookmarkFixture(QStringLiteral("chrome-bookmarks.json"))), 5);
    for (const char *other : {"firefox-backup.json", "pinboard-export.json"}) {
        // QFAIL is reached only if nothing is thrown. A valid bookmark file of another kind has to
        // be refused, not counted as 0.
        try {
            countChromiumBookmarkFile(bookmarkFixture(QString::fromLatin1(other)));
            QFAIL("another kind of file was counted");
        } catch (const BookmarkFileError &error) {
            QCOMPARE(error.text(), QStringLiteral("The file is not the Bookmarks file of a Chromium-family browser."));
        }
    }
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(JsonBookmarkFilesTest)
#include "JsonBookmarkFilesTest.moc"
