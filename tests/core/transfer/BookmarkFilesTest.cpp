// Bookmark files as browsers and Lorvan write them: what is read from them, what is refused
// as a whole, and what survives being written and read again.
#include "BookmarkFixtures.h"
#include "LongText.h"
#include "transfer/BookmarkFileError.h"
#include "transfer/BookmarkFileReader.h"
#include "transfer/BookmarkFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using lorvan::test::bookmarkFixture;
using lorvan::test::megabyteOfNotes;
using lorvan::test::refusalOf;

Q_DECLARE_METATYPE(lorvan::BookmarkFormat)

namespace {

BookmarkFolder folder(const char *name, bool root = false)
{
    return BookmarkFolder{QString::fromUtf8(name), root};
}

BookmarkLink bookmark(const char *name, const char *url, QList<BookmarkFolder> folders = {}, QStringList tags = {},
                      const char *notes = "")
{
    return BookmarkLink{QString::fromUtf8(name), QString::fromUtf8(url), QString::fromUtf8(notes), tags, folders, {}};
}

} // namespace

class BookmarkFilesTest : public QObject {
    Q_OBJECT

private slots:
    void readsAFirefoxExport();
    void readsAChromeExport();
    void decodesTheDeclaredCharset();
    void readsPastHugeIconsAndUnclosedTags();
    void readsPlainLists();
    void readsLorvanJson();
    void detectsTheFormatFromContent_data();
    void detectsTheFormatFromContent();
    void refusesBadFilesInPlainWords_data();
    void refusesBadFilesInPlainWords();
    void refusesFilesOverTheLimitBeforeReading();
    void writtenFilesReadBackUnchanged_data();
    void writtenFilesReadBackUnchanged();
    void writesFilesOnDisk();
};

void BookmarkFilesTest::readsAFirefoxExport()
{
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture("firefox-export.html"));
    QCOMPARE(file.format, BookmarkFormat::Netscape);
    const BookmarkFolder toolbar = folder("Bookmarks Toolbar", true);
    const BookmarkFolder recipes = folder("Recipes & Food");
    const QList<BookmarkLink> expected = {
        bookmark("Recent Tags", "place:type=6&sort=14&maxResults=10"),
        bookmark("Get Help", "https://support.mozilla.org/products/firefox", {folder("Mozilla Firefox")}),
        bookmark("Example & Co <home>", "https://Example.COM:443", {toolbar}, {"reading", "news"},
                 "Notes with \"quotes\" & more 🙂"),
        bookmark("Soup", "https://food.example/soup?a=1&b=2", {toolbar, recipes}),
        bookmark("Bookmarklet", "javascript:void(document.title)", {toolbar, recipes}),
        bookmark("", "https://food.example/empty", {toolbar, recipes}),
        bookmark("Example again", "https://example.com/", {folder("Other Bookmarks", true)}),
        bookmark("With fragment", "https://news.example/item#comments", {folder("Other Bookmarks", true)}),
    };
    QCOMPARE(file.links, expected);
}

void BookmarkFilesTest::readsAChromeExport()
{
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture("chrome-export.html"));
    const BookmarkFolder bar = folder("Bookmarks bar", true);
    const BookmarkFolder other = folder("Other bookmarks", true);
    const QList<BookmarkLink> expected = {
        bookmark("Example", "https://www.example.org/", {bar}),
        bookmark("Repo — main", "https://git.example/repo", {bar, folder("Work"), folder("Projects")}),
        bookmark("Mail", "https://mail.example/", {bar, folder("Work")}),
        bookmark("Settings", "chrome://settings/", {other}),
        bookmark("Example, once more", "https://WWW.Example.org", {other}),
        bookmark("Data link", "data:text/html,hello", {other}),
        bookmark("Mobile site", "https://m.example/", {folder("Mobile bookmarks", true)}),
    };
    QCOMPARE(file.links, expected);
}

void BookmarkFilesTest::decodesTheDeclaredCharset()
{
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture("windows-1252.html"));
    QCOMPARE(file.links, QList<BookmarkLink>{bookmark("Café € – crème", "https://café.example/", {}, {}, "Préféré")});
    // A charset named in a title in the list is the title's business, not the file's.
    const BookmarkFile titled = readBookmarkBytes(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"https://a/\">charset=koi8-r caf\xc3\xa9</A></DL>");
    QCOMPARE(titled.links.value(0).name, QString::fromUtf8("charset=koi8-r café"));
}

void BookmarkFilesTest::readsPastHugeIconsAndUnclosedTags()
{
    // A 4 MB icon in one attribute, <DT> and <p> never closed, attributes in any case and quoting.
    const QByteArray icon = "data:image/png;base64," + QByteArray(4 * 1024 * 1024, 'A');
    const QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><a href='https://a.example/' icon=\""
        + icon
        + "\" tags=x>A</a>\n<DT><H3>F</H3>\n<DL><p>\n<DT><A "
          "HREF=https://b.example/>B</A>\n<DD>two\nlines\n</DL><p>\n</DL>";
    const BookmarkFile file = readBookmarkBytes(html);
    const QList<BookmarkLink> expected = {
        bookmark("A", "https://a.example/", {}, {"x"}),
        bookmark("B", "https://b.example/", {folder("F")}, {}, "two\nlines"),
    };
    QCOMPARE(file.links, expected);
}

void BookmarkFilesTest::readsPlainLists()
{
    // Blank lines and "#" comments are no links, and do not count against the list.
    const BookmarkFile file
        = readBookmarkBytes("# Saved links\nhttps://a.example/\r\n\n  http://b.example/x?y=1  \n  # "
                            "read later, maybe\nnot an address\n#\nhttps://c.example/\n");
    QCOMPARE(file.format, BookmarkFormat::PlainText);
    const QList<BookmarkLink> expected = {
        bookmark("https://a.example/", "https://a.example/"),
        bookmark("http://b.example/x?y=1", "http://b.example/x?y=1"),
        bookmark("not an address", "not an address"),
        bookmark("https://c.example/", "https://c.example/"),
    };
    QCOMPARE(file.links, expected);
}

void BookmarkFilesTest::readsLorvanJson()
{
    const BookmarkFile file
        = readBookmarkBytes(R"({"format":"lorvan-entries","version":1,"entries":[)"
                            R"({"name":"A","url":"https://a.example/","notes":"n","tags":["x","y","x"]},)"
                            R"({"name":"B","url":"https://b.example/","notes":null,"tags":[]}]})");
    QCOMPARE(file.format, BookmarkFormat::LorvanJson);
    const QList<BookmarkLink> expected = {
        bookmark("A", "https://a.example/", {}, {"x", "y"}, "n"),
        bookmark("B", "https://b.example/"),
    };
    QCOMPARE(file.links, expected);
}

void BookmarkFilesTest::detectsTheFormatFromContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<BookmarkFormat>("format");
    QTest::newRow("Netscape doctype") << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><DL></DL>")
                                      << BookmarkFormat::Netscape;
    QTest::newRow("doctype in lower case after a BOM and blanks")
        << QByteArray("\xEF\xBB\xBF\n  <!doctype netscape-bookmark-file-1><DL></DL>") << BookmarkFormat::Netscape;
    QTest::newRow("list without a doctype")
        << QByteArray("<html><DL><DT><A HREF=\"https://a/\">a</A></DL></html>") << BookmarkFormat::Netscape;
    QTest::newRow("UTF-16 with a BOM") << QByteArray("\xFF\xFE<\0D\0L\0>\0") << BookmarkFormat::Netscape;
    QTest::newRow("JSON object") << QByteArray(" {\"format\":\"lorvan-entries\"}") << BookmarkFormat::LorvanJson;
    QTest::newRow("URLs") << QByteArray("https://a.example/\n") << BookmarkFormat::PlainText;
    QTest::newRow("URLs with a comma") << QByteArray("https://a.example/?a=1,url\n") << BookmarkFormat::PlainText;
    QTest::newRow("Pocket's page") << QByteArray(
        "<!DOCTYPE html>\n<html><head>\n<TITLE> Pocket Export </TITLE>\n</head>"
        "<body><h1>Unread</h1><ul></ul></body></html>")
                                   << BookmarkFormat::Pocket;
    QTest::newRow("table with an address column")
        << QByteArray("title,url,tags\nA,https://a.example/,x\n") << BookmarkFormat::Csv;
    QTest::newRow("table after a BOM, quoted header in capitals")
        << QByteArray("\xEF\xBB\xBF\"Title\",\" HREF \"\r\nA,https://a.example/\r\n") << BookmarkFormat::Csv;
    QTest::newRow("table without an address column") << QByteArray("title,tags\nA,x\n") << BookmarkFormat::PlainText;
}

void BookmarkFilesTest::detectsTheFormatFromContent()
{
    QFETCH(QByteArray, content);
    QFETCH(BookmarkFormat, format);
    QCOMPARE(detectBookmarkFormat(content), format);
}

void BookmarkFilesTest::refusesBadFilesInPlainWords_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray firefox = bookmarkFixture("firefox-export.html");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("The file is empty.");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << QStringLiteral("The file is not a text file, so it holds no bookmarks.");
    QTest::newRow("browser export cut short")
        << firefox.left(firefox.size() / 2)
        << QStringLiteral("The file ends too early: it looks cut short. Export it again from the browser.");
    QTest::newRow("cut inside a tag") << firefox.left(
        firefox.indexOf("ICON=")
        + 40) << QStringLiteral("The file ends too early: it looks cut short. Export it again from the browser.");
    QTest::newRow("web page") << QByteArray("<!DOCTYPE html><html><body><p>Hello</p></body></html>")
                              << QStringLiteral("The file is a web page or other markup, not a bookmark file.");
    QTest::newRow("web page with another title")
        << QByteArray("<html><head><title>Pocket Export tips</title></head><body><ul><li><a "
                      "href=\"https://a/\">a</a></ul></body></html>")
        << QStringLiteral("The file is a web page or other markup, not a bookmark file.");
    QTest::newRow("doctype but no list") << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><TITLE>x</TITLE>")
                                         << QStringLiteral("The file holds no list of bookmarks.");
    QTest::newRow("prose") << QByteArray("Dear diary,\ntoday I saw https://a.example/ and more.\nThe end.\n")
                           << QStringLiteral("The file is not a bookmark file: neither a browser export, a Lorvan "
                                             "export, nor a list of links, one per line.");
    QTest::newRow("declared UTF-8, written in Latin-1")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><META CONTENT=\"text/html; charset=UTF-8\"><DL><DT><A "
                      "HREF=\"https://a/\">caf\xe9</A></DL>")
        << QStringLiteral(
               "The file is not valid UTF-8 text: it may be in another character set than the one it names.");
    QTest::newRow("unknown charset")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><META CONTENT=\"text/html; charset=x-martian\"><DL></DL>")
        << QStringLiteral("The file is written in the character set \"x-martian\", which Lorvan cannot read.");
    QTest::newRow("plain list in Latin-1")
        << QByteArray("https://caf\xe9.example/\n") << QStringLiteral("The file is not valid UTF-8 text.");
    QTest::newRow("folders nested 100,000 deep")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>") + QByteArray("<DL><p><DT><H3>f</H3>").repeated(100000)
        << QStringLiteral("The file nests its folders more than 1000 levels deep, which no browser export does.");
    QTest::newRow("other JSON") << QByteArray("{\"bookmarks\":[]}")
                                << QStringLiteral("The file is JSON, but not a bookmark file Lorvan knows: ");
    QTest::newRow("JSON cut short") << QByteArray(
        "{\"format\":\"lorvan-entries\",\"version\":1,\"entries\":[{\"name\":\"a\",\"url\":\"htt")
                                    << QStringLiteral("The file is not complete, valid JSON");
    QTest::newRow("newer version") << QByteArray("{\"format\":\"lorvan-entries\",\"version\":2,\"entries\":[]}")
                                   << QStringLiteral(
                                          "The file is a Lorvan export of another version than this Lorvan reads (1).");
    QTest::newRow("entry without url") << QByteArray("{\"format\":\"lorvan-entries\",\"version\":1,\"entries\":[{"
                                                     "\"name\":\"a\",\"url\":\"https://a/\"},{\"name\":\"b\"}]}")
                                       << QStringLiteral("Entry 2 of the file has no url.");
    QTest::newRow("tag that is no text") << QByteArray("{\"format\":\"lorvan-entries\",\"version\":1,\"entries\":[{"
                                                       "\"name\":\"a\",\"url\":\"https://a/\",\"tags\":[1]}]}")
                                         << QStringLiteral("Entry 1 of the file has a tag name that is not a text.");
}

void BookmarkFilesTest::refusesBadFilesInPlainWords()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString error = refusalOf(content);
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void BookmarkFilesTest::refusesFilesOverTheLimitBeforeReading()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(maxBookmarkFileBytes + 1));
    file.close();
    const QString expected
        = QStringLiteral("The file is larger than 50 MB, which is more than Lorvan imports at once.");
    try {
        readBookmarkFile(path);
        QFAIL("a file over the limit was read");
    } catch (const BookmarkFileError &error) {
        QCOMPARE(error.text(), expected);
    }
    QCOMPARE(refusalOf(QByteArray(maxBookmarkFileBytes + 1, 'a')), expected);
    try {
        readBookmarkFile(folder.filePath(QStringLiteral("missing.html")));
        QFAIL("a missing file was read");
    } catch (const BookmarkFileError &error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("The file cannot be opened: ")), qPrintable(error.text()));
    }
}

void BookmarkFilesTest::writtenFilesReadBackUnchanged_data()
{
    QTest::addColumn<BookmarkFormat>("format");
    QTest::newRow("Netscape") << BookmarkFormat::Netscape;
    QTest::newRow("Lorvan JSON") << BookmarkFormat::LorvanJson;
}

void BookmarkFilesTest::writtenFilesReadBackUnchanged()
{
    QFETCH(BookmarkFormat, format);
    QStringList manyTags;
    for (int i = 0; i < 40; ++i)
        manyTags << QStringLiteral("tag %1 ü").arg(i);
    const QList<ExportedEntry> entries = {
        {QStringLiteral("Say \"cheese\" & <b>grin</b> 'now'"),
         QStringLiteral("https://a.example/?q=1&r=<2>"),
         QStringLiteral("Notes: \"quoted\" <i>&amp;</i> ' \r\n  indented\ttab\n"),
         {QStringLiteral("x&y"), QStringLiteral("<z>")}},
        {QString::fromUtf8("日本語 🙂 Ωmega"), QStringLiteral("https://b.example/%E6%97%A5"), megabyteOfNotes(),
         manyTags},
        {QStringLiteral("  blanks around  "), QStringLiteral("https://c.example/"), QString(), {}},
        {QStringLiteral("line\nbreak"),
         QStringLiteral("http://d.example:8080/p#frag"),
         QStringLiteral("\n\nleading lines"),
         {}},
    };
    const BookmarkFile read = readBookmarkBytes(writeBookmarks(format, entries));
    QCOMPARE(read.format, format);
    QCOMPARE(read.links.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(read.links[i].name, entries[i].name);
        QCOMPARE(read.links[i].url, entries[i].url);
        QCOMPARE(read.links[i].notes, entries[i].notes);
        QCOMPARE(read.links[i].tags, entries[i].tags);
        QVERIFY(read.links[i].folders.isEmpty());
    }
}

void BookmarkFilesTest::writesFilesOnDisk()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.html"));
    const QList<ExportedEntry> entries
        = {{QStringLiteral("A"), QStringLiteral("https://a.example/"), QStringLiteral("n"), {QStringLiteral("t")}}};
    writeBookmarkFile(path, BookmarkFormat::Netscape, entries);
    const BookmarkFile read = readBookmarkFile(path);
    QCOMPARE(read.links, QList<BookmarkLink>{bookmark("A", "https://a.example/", {}, {"t"}, "n")});
    try {
        writeBookmarkFile(folder.filePath(QStringLiteral("no/such/folder/out.html")), BookmarkFormat::Netscape,
                          entries);
        QFAIL("a file was written into a missing folder");
    } catch (const BookmarkFileError &error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("The file could not be written: ")), qPrintable(error.text()));
    }
}

QTEST_GUILESS_MAIN(BookmarkFilesTest)
#include "BookmarkFilesTest.moc"
