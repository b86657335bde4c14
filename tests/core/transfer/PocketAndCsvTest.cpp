// Exports of reading-list services: Pocket's HTML page and the tables (CSV with a header row)
// that Pocket, Raindrop.io, Instapaper and others write. What is read from each, what the
// preview says about the columns, and what is refused as a whole.
#include "BookmarkFixtures.h"
#include "transfer/BookmarkFileError.h"
#include "transfer/BookmarkFileReader.h"
#include "transfer/ImportPlan.h"

#include <QFile>
#include <QTest>

using namespace lorvan;
using lorvan::test::bookmarkFixture;
using lorvan::test::refusalOf;

// Reads Pocket's HTML export and CSV tables through readBookmarkBytes and compares the links, the
// sentence about the columns and the refusals. Whole exports come from fixtures, while the tricky
// and the broken tables are written out as bytes in the rows. The _data slots fill the rows that
// the test of the same name fetches by column name. One test goes a step further and passes the
// links to planImport, where names, addresses and tags take their final form.
Q_DECLARE_METATYPE(lorvan::BookmarkLink)

namespace {

// Builds a path, outermost folder first. None is marked as a browser's own folder, so these names
// may become tags in an import. An empty list gives a link without a folder.
QList<BookmarkFolder> folders(QStringList names)
{
    QList<BookmarkFolder> list;
    for (const QString &name : names)
        list.append(BookmarkFolder{name, false});
    return list;
}

// Takes tags and folders before the notes, unlike the members of BookmarkLink, which the braces
// fill by position. The refusal is left empty, so a link that the reader refuses would not compare
// equal.
BookmarkLink bookmark(const QString &name, const QString &url, QStringList tags = {}, QStringList folderNames = {},
                      const QString &notes = {})
{
    return BookmarkLink{name, url, notes, tags, folders(folderNames), {}};
}

} // namespace

// Slots ending in _data are run by QTest before their partner; the tests without one run once.
class PocketAndCsvTest : public QObject {
    Q_OBJECT

private slots:
    void readsAPocketExport();
    void importsAPocketExportWithItsSectionsAsTags();
    void refusesAPocketExportCutShortOrNestedDeep();
    void readsTablesOfServices_data();
    void readsTablesOfServices();
    void namesAFewOfManyUnusedColumns();
    void readsTrickyTables_data();
    void readsTrickyTables();
    void refusesBadTablesInPlainWords_data();
    void refusesBadTablesInPlainWords();
};

void PocketAndCsvTest::readsAPocketExport()
{
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture(QStringLiteral("pocket-export.html")));
    QCOMPARE(file.format, BookmarkFormat::Pocket);
    // The links are expected as the file has them: the blanks around "Blog post", the missing
    // title and the unescaped "a page|b" all stay. The section a link stands in becomes its only
    // folder.
    const QList<BookmarkLink> expected = {
        // A raw "&" before a name that is no entity in an attribute stays as it is, as in a browser.
        bookmark(QStringLiteral("It's R&D & a \"scoop\""),
                 QStringLiteral("https://news.example/story?id=7&ref=home&copy=1&lang=en"),
                 {QStringLiteral("news"), QStringLiteral("long read")}, {QStringLiteral("Unread")}),
        bookmark(QStringLiteral("  Blog post  "), QStringLiteral("https://blog.example/post"), {},
                 {QStringLiteral("Unread")}),
        bookmark(QString(), QStringLiteral("https://untitled.example/"), {}, {QStringLiteral("Unread")}),
        bookmark(QStringLiteral("Guide"), QStringLiteral("https://docs.example/guide"),
                 {QStringLiteral("docs"), QStringLiteral("tools")}, {QStringLiteral("Read Archive")}),
        bookmark(QStringLiteral("Café crème"), QStringLiteral("https://wiki.example/a page|b"),
                 {QStringLiteral("wiki")}, {QStringLiteral("Read Archive")}),
    };
    QCOMPARE(file.links, expected);
}

void PocketAndCsvTest::importsAPocketExportWithItsSectionsAsTags()
{
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture(QStringLiteral("pocket-export.html")));
    // Works on the links of readsAPocketExport, so the changes checked below come from the
    // planning and not from the reading.
    const ImportPlan plan = planImport(file.links, {}, {}, ImportOptions{true, false});
    QCOMPARE(plan.count(LinkDecision::New), 5);
    // The blanks around the name, still there after reading, are trimmed here.
    QCOMPARE(plan.links[1].name, QStringLiteral("Blog post"));
    // A link without a title gets its address as its name.
    QCOMPARE(plan.links[2].name, QStringLiteral("https://untitled.example/"));
    // The section's name comes after the link's own tags.
    QCOMPARE(plan.links[3].tags,
             (QStringList{QStringLiteral("docs"), QStringLiteral("tools"), QStringLiteral("Read Archive")}));
    // Characters not allowed in an address are escaped: the blank becomes %20 and the bar %7C.
    QCOMPARE(plan.links[4].url, QStringLiteral("https://wiki.example/a%20page%7Cb"));
    // Tags are listed in the order of their first use and without repeats. The first link brings
    // "news", "long read" and then its section "Unread"; the next two links are also in "Unread"
    // and add nothing.
    QCOMPARE(plan.tagsToCreate,
             (QStringList{QStringLiteral("news"), QStringLiteral("long read"), QStringLiteral("Unread"),
                          QStringLiteral("docs"), QStringLiteral("tools"), QStringLiteral("Read Archive"),
                          QStringLiteral("wiki")}));
}

void PocketAndCsvTest::refusesAPocketExportCutShortOrNestedDeep()
{
    const QByteArray whole = bookmarkFixture(QStringLiteral("pocket-export.html"));
    // The cut falls just before the title "Guide", after complete links have gone by. Those do not
    // save the file: it is refused as a whole, so no partial list gets imported unnoticed.
    QCOMPARE(refusalOf(whole.left(whole.indexOf("Guide"))),
             QStringLiteral("The file ends too early: it looks cut short. Export it again from Pocket."));
    // Lists nested 100,000 deep would keep the parser busy for minutes.
    QCOMPARE(
        refusalOf("<html><head><title>Pocket Export</title></head><body>" + QByteArray("<ul><li>").repeated(100000)),
        QStringLiteral("The file nests its lists more than 1000 levels deep, which no Pocket export does."));
}

// The details are the sentence about the columns, which names the used ones in the order of the
// header and the unused ones after them.
void PocketAndCsvTest::readsTablesOfServices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<BookmarkLink>>("links");
    QTest::addColumn<QString>("details");
    // The separator found for the tags is part of the sentence. A title that merely repeats the
    // address is kept as the name.
    QTest::newRow("Pocket: tags separated by bars, CRLF")
        << QStringLiteral("pocket-export.csv")
        << QList<BookmarkLink>{
               bookmark(QStringLiteral("Reading list tips"), QStringLiteral("https://tips.example/reading"),
                        {QStringLiteral("reading"), QStringLiteral("tips")}),
               bookmark(QStringLiteral("A title, with a comma"), QStringLiteral("https://a.example/?q=1")),
               bookmark(QStringLiteral("https://untitled.example/"), QStringLiteral("https://untitled.example/"),
                        {QStringLiteral("one"), QStringLiteral("two words")}),
           }
        << QStringLiteral("Columns: “title” → name, “url” → address, “tags” → tags (separated by |); not "
                          "used: “time_added”, “status”.");
    // Two columns feed the notes, joined by an empty line: the note "Try the soup first.\nThen the
    // bread." is followed by "\n\n" and the excerpt. Where only one of them has text, as in the
    // second link, no empty line is added. The nested folder comes out as the path "Work",
    // "Tools".
    QTest::newRow("Raindrop.io: notes from two columns, nested folders, tags separated by commas")
        << QStringLiteral("raindrop-export.csv")
        << QList<BookmarkLink>{
               bookmark(QStringLiteral("Weekend recipes"), QStringLiteral("https://food.example/weekend"),
                        {QStringLiteral("food"), QStringLiteral("weekend")}, {QStringLiteral("Cooking")},
                        QStringLiteral("Try the soup first.\nThen the bread.\n\nSimple dishes for two days")),
               bookmark(QStringLiteral("The \"best\" editor"), QStringLiteral("https://code.example/editors?a=1,2"),
                        {QStringLiteral("editors")}, {QStringLiteral("Work"), QStringLiteral("Tools")},
                        QStringLiteral("A long argument")),
               bookmark(QStringLiteral("Nothing to add"), QStringLiteral("https://plain.example/")),
           }
        << QStringLiteral("Columns: “title” → name, “note” → notes, “excerpt” → notes, “url” → address, "
                          "“folder” → folder, “tags” → tags (separated by commas); not used: “id”, "
                          "“created”, “cover”, “highlights”, “favorite”.");
    // Headers are recognised in any case, but the sentence quotes them as the file spells them:
    // “URL”, not “url”.
    QTest::newRow("Instapaper: headers in capitals, the selection as notes")
        << QStringLiteral("instapaper-export.csv")
        << QList<BookmarkLink>{
               bookmark(QStringLiteral("On time"), QStringLiteral("https://essay.example/on-time"), {},
                        {QStringLiteral("Unread")}, QStringLiteral("The one sentence I kept.")),
               bookmark(QStringLiteral("An archived essay"), QStringLiteral("https://essay.example/archived"), {},
                        {QStringLiteral("Archive")}),
               bookmark(QStringLiteral("Starred, with a comma"), QStringLiteral("https://essay.example/starred"), {},
                        {QStringLiteral("Starred")}),
           }
        << QStringLiteral("Columns: “URL” → address, “Title” → name, “Selection” → notes, “Folder” → "
                          "folder; not used: “Timestamp”.");
    // Instapaper writes each link's tags as a JSON list in one cell, non-ASCII letters escaped.
    QTest::newRow("Instapaper: tags as JSON lists")
        << QStringLiteral("instapaper-tags-export.csv")
        << QList<BookmarkLink>{
               bookmark(QStringLiteral("Reading a model's mind"), QStringLiteral("https://essay.example/interp"),
                        {QStringLiteral("ai"), QStringLiteral("interp")}, {QStringLiteral("Unread")}),
               bookmark(QStringLiteral("No tags here"), QStringLiteral("https://essay.example/plain"), {},
                        {QStringLiteral("Archive")}),
               bookmark(QStringLiteral("Café crème, with a comma"), QStringLiteral("https://essay.example/cafe"),
                        {QStringLiteral("café"), QStringLiteral("ai"), QStringLiteral("x|y")},
                        {QStringLiteral("Unread")}),
               bookmark(QStringLiteral("Older row"), QStringLiteral("https://essay.example/none"), {},
                        {QStringLiteral("Starred")}),
           }
        << QStringLiteral("Columns: “URL” → address, “Title” → name, “Selection” → notes, “Folder” → "
                          "folder, “Tags” → tags (as JSON lists); not used: “Timestamp”.");
}

void PocketAndCsvTest::readsTablesOfServices()
{
    QFETCH(QString, name);
    QFETCH(QList<BookmarkLink>, links);
    QFETCH(QString, details);
    const BookmarkFile file = readBookmarkBytes(bookmarkFixture(name));
    QCOMPARE(file.format, BookmarkFormat::Csv);
    QCOMPARE(file.links, links);
    // Compared character by character, curly quotes and arrows included, so any change of wording
    // has to be made in the rows as well.
    QCOMPARE(file.details, details);
}

void PocketAndCsvTest::namesAFewOfManyUnusedColumns()
{
    // Makes a header of 31 columns: "url" and then c1 to c30, which have no use. The sentence
    // names the first eight of these and counts the rest: 30 - 8 = 22. This keeps it short however
    // wide a table is.
    QByteArray header = "url";
    for (int column = 1; column <= 30; ++column)
        header += ",c" + QByteArray::number(column);
    // The row has one field for 31 columns, which is no error: missing fields count as empty.
    const BookmarkFile file = readBookmarkBytes(header + "\nhttps://a.example/\n");
    QCOMPARE(file.details,
             QStringLiteral("Columns: “url” → address; not used: “c1”, “c2”, “c3”, “c4”, "
                            "“c5”, “c6”, “c7”, “c8”, and 22 more."));
}

// Small tables, each for one rule of the CSV reading. Header names have synonyms, so the rows use
// "url", "link" and "href" for the address in turn.
void PocketAndCsvTest::readsTrickyTables_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<BookmarkLink>>("links");
    const QString a = QStringLiteral("https://a.example/");
    const QString b = QStringLiteral("https://b.example/");
    // If the mark were left in place, it would become part of the first header and the "url"
    // column would not be recognised.
    QTest::newRow("byte order mark and CRLF")
        << QByteArray("\xEF\xBB\xBFurl,title\r\nhttps://a.example/,A\r\nhttps://b.example/,B\r\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a), bookmark(QStringLiteral("B"), b)};
    // The "sep=," line has to be passed over, or it would be taken for the header, which then has
    // no address column.
    QTest::newRow("spreadsheet's separator line before the header")
        << QByteArray("sep=,\r\nURL,Title\r\nhttps://a.example/,A\r\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a)};
    // Inside quotes a line break belongs to the field and two quotes stand for one. The last row
    // has no line end and must still be read; its quoted empty title gives an empty name.
    QTest::newRow("line breaks and doubled quotes inside quotes")
        << QByteArray("title,url\n\"Two\nlines, \"\"quoted\"\"\",https://a.example/\n\"\",https://b.example/")
        << QList<BookmarkLink>{bookmark(QStringLiteral("Two\nlines, \"quoted\""), a), bookmark(QString(), b)};
    // The comma inside the quotes does not split the field, so the address stays whole.
    QTest::newRow("comma in a quoted address")
        << QByteArray("link,name\n\"https://a.example/?x=1,2\",A\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), QStringLiteral("https://a.example/?x=1,2"))};
    // The row with only an address gets an empty name and no tags. Blank lines and the row ",,"
    // have nothing in them and give no link, not one with an empty address.
    QTest::newRow("short row, blank lines, empty rows")
        << QByteArray("url,title,tags\n\nhttps://a.example/\n,,\nhttps://b.example/,B,x\n\n")
        << QList<BookmarkLink>{bookmark(QString(), a), bookmark(QStringLiteral("B"), b, {QStringLiteral("x")})};
    // " Tags " and "HREF" are matched after trimming and without regard to case. The tags are
    // trimmed as well: "x, y" gives "x" and "y".
    QTest::newRow("headers in any case, with blanks, any order")
        << QByteArray(" Tags , Name ,HREF\n\"x, y\",A,https://a.example/\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a, {QStringLiteral("x"), QStringLiteral("y")})};
    // What "description" means depends on the other columns: with no title it is the name, and
    // "extended" gives the notes. The next row has a title, so there the description becomes the
    // notes.
    QTest::newRow("description as the name where there is no title")
        << QByteArray("href,description,extended,labels\nhttps://a.example/,A,More,t\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a, {QStringLiteral("t")}, {}, QStringLiteral("More"))};
    QTest::newRow("description as notes beside a title")
        << QByteArray("url,title,description\nhttps://a.example/,A,About it\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a, {}, {}, QStringLiteral("About it"))};
    // Because "p|q" has a bar, commas separate nothing in this file, and "x,y" stays one tag. A
    // bar inside a JSON list does not count for this: in the next row "x|y" is one name of a list,
    // and "p, q" is still split at the comma.
    QTest::newRow("a bar in one row decides for the whole file")
        << QByteArray("url,tags\nhttps://a.example/,\"x,y\"\nhttps://b.example/,p|q\n")
        << QList<BookmarkLink>{bookmark(QString(), a, {QStringLiteral("x,y")}),
                               bookmark(QString(), b, {QStringLiteral("p"), QStringLiteral("q")})};
    // Only a valid JSON list of texts gives names of its own; anything else that merely looks
    // like one is split as any other cell.
    QTest::newRow("a JSON list among cells separated by commas")
        << QByteArray("url,tags\nhttps://a.example/,\"[\"\"x|y\"\", \"\"z\"\"]\"\nhttps://b.example/,\"p, q\"\n")
        << QList<BookmarkLink>{bookmark(QString(), a, {QStringLiteral("x|y"), QStringLiteral("z")}),
                               bookmark(QString(), b, {QStringLiteral("p"), QStringLiteral("q")})};
    // "[ai, interp]" is not valid JSON, as its words have no quotes. The other cell is valid but
    // holds the number 2, so it is no list of texts. Both are split at the comma, brackets and
    // quotes left in the tags.
    QTest::newRow("cells that only look like JSON lists")
        << QByteArray("url,tags\nhttps://a.example/,\"[ai, interp]\"\nhttps://b.example/,\"[\"\"x\"\", 2]\"\n")
        << QList<BookmarkLink>{bookmark(QString(), a, {QStringLiteral("[ai"), QStringLiteral("interp]")}),
                               bookmark(QString(), b, {QStringLiteral("[\"x\""), QStringLiteral("2]")})};
    // A quote opens a quoted field only at its start, so the one in 15" is an ordinary character.
    // The blank between the closing quote and the comma is dropped, where other text would refuse
    // the file.
    QTest::newRow("a quote inside an unquoted field and blanks after a closing quote")
        << QByteArray("url,title,collection\nhttps://a.example/,\"A\" ,15\" screens\n")
        << QList<BookmarkLink>{bookmark(QStringLiteral("A"), a, {}, {QStringLiteral("15\" screens")})};
    // The path is split at the slashes, its parts are trimmed and the empty ones left out: "
    // /Reading/ /Later/" gives "Reading" and "Later". The third field has no header above it and
    // is ignored.
    QTest::newRow("folder paths and a row longer than the header")
        << QByteArray("url,folder\nhttps://a.example/, /Reading/ /Later/,extra\n")
        << QList<BookmarkLink>{bookmark(QString(), a, {}, {QStringLiteral("Reading"), QStringLiteral("Later")})};
}

void PocketAndCsvTest::readsTrickyTables()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<BookmarkLink>, links);
    // Checked on its own first, so a table mistaken for another kind fails here and not through a
    // puzzling list of links.
    QCOMPARE(detectBookmarkFormat(content), BookmarkFormat::Csv);
    QCOMPARE(readBookmarkBytes(content).links, links);
}

// One bad row refuses the whole table; the good rows before it are not returned.
void PocketAndCsvTest::refusesBadTablesInPlainWords_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The header is row 1 and the blank line counts as row 3, so the open quote is in row 4. That
    // is the row where the quote begins, although the field runs on to the end of the file.
    QTest::newRow("quote never closed") << QByteArray(
        "url,title\r\nhttps://a.example/,A\r\n\r\nhttps://b.example/,\"B\r\nhttps://c.example/,C\r\n")
                                        << QStringLiteral("Row 4 of the table has a quote that is never closed.");
    // Rows are counted, not lines: the quoted address contains a line break, so the faulty "A"B
    // stands on the third line but still in row 2.
    QTest::newRow("text after a closing quote")
        << QByteArray("url,title\n\"https://a.example/\nx\",\"A\"B\n")
        << QStringLiteral("Row 2 of the table has text after the closing quote of a field.");
    QTest::newRow("header only") << QByteArray("url,title\n") << QStringLiteral("The file holds no links.");
    // In UTF-8 the byte E9 has to be followed by two continuation bytes, and here a line end
    // follows.
    QTest::newRow("Latin-1") << QByteArray("url,title\nhttps://a.example/,caf\xe9\n")
                             << QStringLiteral("The file is not valid UTF-8 text.");
    // C3 begins a character of two bytes and the file ends after the first, so the check has to
    // cover an unfinished character at the very end too.
    QTest::newRow("character cut short at the end")
        << QByteArray("url,title\nhttps://a.example/,caf\xc3") << QStringLiteral("The file is not valid UTF-8 text.");
    // Without an address column the content is not taken for a table at all, so it gets the
    // general message and not one about a row.
    QTest::newRow("header without an address column")
        << QByteArray("title,tags\nA,x\nB,y\n")
        << QStringLiteral("The file is not a bookmark file: neither a browser export, a Lorvan export, nor a list "
                          "of links, one per line.");
}

void PocketAndCsvTest::refusesBadTablesInPlainWords()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // The whole message has to match here, row number included; a matching beginning is not
    // enough.
    QCOMPARE(refusalOf(content), message);
}

// Needs no display, as it runs without a GUI application. The moc file has to be included after
// the class, since the class is defined in this source file.
QTEST_GUILESS_MAIN(PocketAndCsvTest)
#include "PocketAndCsvTest.moc"
