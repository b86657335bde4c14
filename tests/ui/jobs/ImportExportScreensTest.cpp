// Import and export as a user meets them: the drawer item or the shortcut, the file chooser
// (its choice set as a desktop chooser would hand it over), the preview with its options, the
// job bar with its progress and Cancel, the report with Copy and Save, the question before
// the window closes mid-job, and the export read back. Against a real lorvan-server.

#include "AppHarness.h"
#include "FreshAccount.h"
#include "JobReportValue.h"
#include "QuickItemSearch.h"
#include "ScreenActions.h"
#include "ServerProcess.h"
#include "TaskRunner.h"
#include "UiSetup.h"

#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"
#include "transfer/BookmarkFileReader.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>

#include <algorithm>
#include <set>

// A statically linked QML plugin is dropped by the linker unless something refers to it, and this
// macro is that reference. It and the metatype declaration stand at file scope because neither
// macro works inside a namespace. The metatype lets BookmarkFormat travel as a test data column.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)
Q_DECLARE_METATYPE(lorvan::BookmarkFormat)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The limit for waits on reading a file, on the server or on a whole job, which can outlast the
// default of the QTRY macros. They return as soon as their condition holds, so a passing run does
// not spend this time.
constexpr int waitMs = 60000;

// Asks the server through a client of its own instead of reading the app's state, so a test can
// compare what the app claims with what was stored. It needs a store whose session is still valid,
// which is why the sign-out test passes a copy.
QList<Entry> heldEntries(const std::shared_ptr<MemorySessionStore> &store)
{
    ApiRepository repository(store, std::make_shared<HttpClient>());
    return runToEnd(repository.getEntries());
}

// Returns a value, so QVERIFY, which returns without one, cannot be used here; an unopened file or
// a short write aborts the run instead. The QFile closes as the function ends, so the app reads
// the complete bytes.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Walks up the visual parents. An item counts as inside itself, and a null item or a null ancestor
// gives false.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// QVERIFY2 returns from the function it stands in, so this helper is void. A failure is recorded
// here, and the calling test goes on to its next check.
void chooseFile(AppHarness &app, const QString &path)
{
    QVERIFY2(app.chooseFile(path), "no file chooser opened");
}

// Opens a screen by its drawer item and waits until it is shown.
void openFromDrawer(AppHarness &app, const QString &item, const QString &screen)
{
    app.openDrawer();
    app.click(app.findByText(item));
    // The page appears through the event loop after the click, so its presence is waited for, not
    // checked once.
    QTRY_VERIFY(app.find(screen));
    app.waitForScreens();
}

// Ctrl+I, then the file in the chooser.
void importByShortcut(AppHarness &app, const QString &file)
{
    QTest::keyClick(app.window(), Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    // Nothing is clicked between the page and the chooser: opening the import page brings up the
    // chooser by itself, from the shortcut as from the drawer.
    chooseFile(app, file);
}

// Shaped like a browser export: unclosed <DT> and <p>, an entity, a browser root folder.
const QByteArray browserExport = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                                 "<TITLE>Bookmarks</TITLE>\n"
                                 "<H1>Bookmarks</H1>\n"
                                 "<DL><p>\n"
                                 "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n"
                                 "<DL><p>\n"
                                 "<DT><H3>Reading</H3>\n"
                                 "<DL><p>\n"
                                 "<DT><A HREF=\"https://docs.example/guide\" TAGS=\"docs\">The guide &amp; more</A>\n"
                                 "<DD>Read twice\n"
                                 "<DT><A HREF=\"https://already.example/\">Already there</A>\n"
                                 "<DT><A HREF=\"javascript:alert(1)\">A bookmarklet</A>\n"
                                 "<DT><A HREF=\"https://anchors.example/page#part\">With a fragment</A>\n"
                                 "</DL><p>\n"
                                 "</DL><p>\n"
                                 "<DT><A HREF=\"https://news.example/\">News</A>\n"
                                 "</DL><p>\n";

} // namespace

// Each test signs in a fresh account on the one shared server, prepares its entries and files,
// then drives the real window through AppHarness and compares what is shown with what the server
// holds. Because accounts are not shared, entry counts can be exact and the tests do not depend on
// each other's order. Q_OBJECT in a .cpp file is why the generated moc file is included at the
// end.
class ImportExportScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others. A slot ending in _data supplies the rows for
    // the test of the same name, which then runs once per row.
    void initTestCase();
    void importThroughPreviewToReport_data();
    void importThroughPreviewToReport();
    void thePreviewTellsRepeatsFromTheCollection_data();
    void thePreviewTellsRepeatsFromTheCollection();
    void aBadFileEndsInAPlainMessageAndNothingSent_data();
    void aBadFileEndsInAPlainMessageAndNothingSent();
    void closingTheWindowMidJobAsksThenStopsAndShowsTheReport();
    void signingOutMidJobAsksFirst();
    void exportIsReadBack_data();
    void exportIsReadBack();
    void exportOfOnlyTheShownEntries();

private:
    // Lives as long as the test object, so one server process serves all the tests and their rows.
    ServerProcess m_server;
    // Empty until initTestCase has run, since the port is known after the server has started.
    QString m_url;
};

void ImportExportScreensTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs against an empty
    // address.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

// Both widths run the whole path, so every control it uses must be reachable in the narrow layout
// as well as the wide one.
void ImportExportScreensTest::importThroughPreviewToReport_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 400;
    QTest::newRow("wide") << 1024;
}

void ImportExportScreensTest::importThroughPreviewToReport()
{
    QFETCH(int, width);
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("bookmarks.html"), browserExport);
    auto store = freshAccount(m_url);
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Mine"), QStringLiteral("https://ALREADY.example"), {}, {}}));
    }

    AppHarness app(store, width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    openFromDrawer(app, QStringLiteral("Import…"), QStringLiteral("ImportPage"));
    chooseFile(app, file);

    // The preview, before anything is sent.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("previewLinks")), waitMs);
    // The five links split as 2 new (the guide and News), 1 duplicate (already.example) and 2
    // refused (the javascript: address and the one with "#part"): 2 + 1 + 2 = 5.
    QCOMPARE(textOf(app, QStringLiteral("previewLinks")), QStringLiteral("5 links"));
    QCOMPARE(textOf(app, QStringLiteral("previewNew")), QStringLiteral("2 new"));
    QCOMPARE(textOf(app, QStringLiteral("previewDuplicates")), QStringLiteral("1 already in your collection"));
    QCOMPARE(textOf(app, QStringLiteral("previewRefused")), QStringLiteral("2 refused"));
    QCOMPARE(textOf(app, QStringLiteral("previewTags")), QString::fromUtf8("1 tag to be created: “docs”"));
    // Still just "Mine": building the preview has created nothing on the server.
    QCOMPARE(heldEntries(store).size(), 1);

    // Both options: the fragment link becomes new, the folder becomes a tag (never the
    // browser's own "Bookmarks bar").
    app.click(app.find(QStringLiteral("dropFragments")));
    // Without its "#part" the anchors.example link moves from refused to new, so new goes from 2
    // to 3, and refused, checked below, from 2 to 1.
    QTRY_COMPARE(textOf(app, QStringLiteral("previewNew")), QStringLiteral("3 new"));
    app.click(app.find(QStringLiteral("folderNamesAsTags")));
    QTRY_COMPARE(textOf(app, QStringLiteral("previewTags")),
                 QString::fromUtf8("2 tags to be created: “docs”, “Reading”"));
    QCOMPARE(textOf(app, QStringLiteral("previewRefused")), QStringLiteral("1 refused"));

    app.click(app.find(QStringLiteral("startImport")));
    // The page leaves as soon as the import starts. The job goes on without it, and the bar offers
    // the report once it has ended.
    QTRY_VERIFY(!app.find(QStringLiteral("ImportPage")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    // Created are the guide, the link without its fragment and News. The bookmarklet is the one
    // refused, and already.example the one skipped.
    QCOMPARE(textOf(app, QStringLiteral("jobBarMessage")),
             QStringLiteral("Import: 3 of 5 created: 1 refused, 1 skipped: already in your collection."));

    // The server and the list hold the new entries, with their tags.
    QTRY_COMPARE(app.registry().get<EntriesBloc>()->state().index(), EntriesState(EntriesStateData{}).index());
    // The index check above has to pass first, because std::get throws when the variant holds
    // another state. Four entries are "Mine" and the three created.
    QTRY_COMPARE(std::get<EntriesStateData>(app.registry().get<EntriesBloc>()->state()).entries.size(), 4);
    std::map<QString, std::set<QString>> tagsByUrl;
    for (const Entry &entry : heldEntries(store)) {
        for (const Tag &tag : entry.tags)
            tagsByUrl[entry.url].insert(tag.name);
        // Looking up the address adds an empty set for an entry without tags. Without this line
        // "Mine" and News would be missing and the size below would be 2 instead of 4.
        tagsByUrl[entry.url];
    }
    QCOMPARE(tagsByUrl.size(), size_t(4));
    // "docs" comes from the link's own TAGS attribute and "Reading" from the folder around it.
    // News stands outside that folder, so its set is empty.
    QCOMPARE(tagsByUrl[QStringLiteral("https://docs.example/guide")], (std::set<QString>{"docs", "Reading"}));
    QCOMPARE(tagsByUrl[QStringLiteral("https://anchors.example/page")], std::set<QString>{"Reading"});
    QCOMPARE(tagsByUrl[QStringLiteral("https://news.example/")], std::set<QString>{});

    // The report: counts that add up, every link not created with its reason.
    app.click(app.find(QStringLiteral("viewReport")));
    QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();
    const auto report = app.find(QStringLiteral("JobReportPage"))->property("_report").value<JobReportValue>();
    // The five outcomes divide the links among them with no link counted twice: 3 + 1 + 1 + 0 + 0
    // = 5.
    QCOMPARE(report.done() + report.skipped() + report.refused() + report.failed() + report.notAttempted(), 5);
    const QList<ReportItemValue> items = report.items();
    // The report lists the links that were not created, in file order, so the duplicate comes
    // before the bookmarklet.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).url(), QStringLiteral("https://already.example/"));
    QCOMPARE(items.at(1).url(), QStringLiteral("javascript:alert(1)"));
    QVERIFY(!items.at(1).reason().isEmpty());

    app.click(app.find(QStringLiteral("copyReport")));
    const QString copied = QGuiApplication::clipboard()->text();
    // The copied text opens with a title line and the summary that the bar showed after "Import:
    // ".
    QVERIFY2(copied.startsWith(
                 QStringLiteral("Import report\n3 of 5 created: 1 refused, 1 skipped: already in your collection.\n")),
             qPrintable(copied));
    // Each row holds outcome, name and address separated by tabs. The last tab checked here is the
    // one before the reason.
    QVERIFY(copied.contains(QStringLiteral("Refused\tA bookmarklet\tjavascript:alert(1)\t")));

    app.click(app.find(QStringLiteral("saveReport")));
    const QString saved = folder.filePath(QStringLiteral("report.txt"));
    // The same helper answers a save chooser, so the path may name a file that does not exist yet.
    chooseFile(app, saved);
    QFile savedFile(saved);
    QTRY_VERIFY(savedFile.exists());
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    // Saving and copying must give the same text, byte for byte once decoded as UTF-8.
    QCOMPARE(QString::fromUtf8(savedFile.readAll()), copied);

    // Closing the report puts the job away: the bar goes.
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("JobReportPage")));
    QTRY_VERIFY(!app.find(QStringLiteral("jobBar")));
}

void ImportExportScreensTest::thePreviewTellsRepeatsFromTheCollection_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 400;
    QTest::newRow("wide") << 1024;
}

// A link saved twice in the file is not "already in the collection", and a refused address
// shows the "#" that refused it, also at the narrowest width.
void ImportExportScreensTest::thePreviewTellsRepeatsFromTheCollection()
{
    QFETCH(int, width);
    // Long and without a space to break at, with the "#" near the end, so a text that is cut
    // instead of wrapped would lose the very character that explains the refusal.
    const QString longAddress
        = QStringLiteral("https://anchors.example/a/rather/long/path/to/the/page/that/goes/on#the-refused-part");
    QTemporaryDir folder;
    // Four links with one outcome each: already.example is a duplicate, the first twice.example is
    // new, the second is the same address with its host in capitals, and the long one is refused.
    // The tag "second" belongs to the skipped copy and must not be announced.
    const QString file
        = writeFile(folder, QStringLiteral("twice.html"),
                    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                    "<DT><A HREF=\"https://already.example/\">Already there</A>\n"
                    "<DT><A HREF=\"https://twice.example/\" TAGS=\"first,"
                    "reading-list-for-the-long-weekend,read-later,things to read this summer\">Saved once</A>\n"
                    "<DT><A HREF=\"https://TWICE.example\" TAGS=\"second\">Saved twice</A>\n"
                    "<DT><A HREF=\""
                        + longAddress.toUtf8() + "\">Long</A>\n</DL><p>\n");
    auto store = freshAccount(m_url);
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Mine"), QStringLiteral("https://already.example/"), {}, {}}));
    }
    AppHarness app(store, width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    importByShortcut(app, file);

    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    // The whole refused address is shown, wrapped rather than cut: its "#" is in view.
    QQuickItem *address = app.findVisible(
        [&longAddress](QQuickItem *item) { return item->property("text").toString() == longAddress; });
    QVERIFY(address);
    // The text property keeps the full address even when the display cuts it, so finding the item
    // is not enough and the truncated flag has to be checked as well.
    QVERIFY(!address->property("truncated").toBool());

    // One new, one in the collection, one repeated and one refused make up the 4 links. Counting
    // the repeat as "already in your collection" would give 2 there and no repeated line.
    QCOMPARE(textOf(app, QStringLiteral("previewLinks")), QStringLiteral("4 links"));
    QCOMPARE(textOf(app, QStringLiteral("previewNew")), QStringLiteral("1 new"));
    QCOMPARE(textOf(app, QStringLiteral("previewDuplicates")), QStringLiteral("1 already in your collection"));
    QCOMPARE(textOf(app, QStringLiteral("previewRepeated")), QStringLiteral("1 repeated in the file"));
    QCOMPARE(textOf(app, QStringLiteral("previewRefused")), QStringLiteral("1 refused"));
    // The first copy is the one imported, with its tags, each read out exactly.
    QQuickItem *tags = app.find(QStringLiteral("previewTags"));
    // The long name does not fit the rest of the first line at the narrowest width.
    const QStringList names{"first", "reading-list-for-the-long-weekend", "read-later", "things to read this summer"};
    // The accessible name must hold the plain tag names, because the shown text may use
    // non-breaking characters in their place.
    QCOMPARE(accessibleText(tags, QAccessible::Name),
             QString::fromUtf8("4 tags to be created: “") + names.join(QString::fromUtf8("”, “"))
                 + QString::fromUtf8("”"));
    // A line that wraps never splits a tag's name, nor starts with the dot that ends a count.
    // Laid out as the text item lays it out; a hyphen or space shown as a non-breaking one is
    // found too.
    const QString shown = tags->property("text").toString();
    // The layout needs the item's own font, width and wrap mode. With any of them different, the
    // lines would break elsewhere than on screen and the check would say nothing about what the
    // user sees.
    QTextLayout layout(shown, tags->property("font").value<QFont>());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    // Each line gets its width before the next is created, since the width decides how much text
    // the line takes. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(tags->width());
    layout.endLayout();
    // Each replacement swaps one character for one, so a position found in this plain copy is also
    // the position in the laid-out text.
    const QString plain = QString(shown).replace(QChar(0x2011), u'-').replace(QChar(0x00a0), u' ');
    for (const QString &name : names) {
        // Searching with the quotes keeps a name from matching inside another. Adding 1 steps past
        // the opening quote: with the quote at index 22, "first" runs from 23 to 23 + 5 - 1 = 27.
        // A name not found gives -1 + 1 = 0, which the next check rejects.
        const int first = int(plain.indexOf(u'\u201c' + name + u'\u201d')) + 1;
        QVERIFY2(first > 0, qPrintable(name));
        // A name is whole when its first and last characters lie on the same line.
        QVERIFY2(layout.lineForTextPosition(first).lineNumber()
                     == layout.lineForTextPosition(first + int(name.size()) - 1).lineNumber(),
                 qPrintable(name + QStringLiteral(" is split")));
    }
    const QList<QQuickItem *> counts = shownItems(app.window()->contentItem(), [](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("preview"));
    });
    const QList<QQuickItem *> dots = shownItems(app.window()->contentItem(), [](QQuickItem *item) {
        return item->property("text").toString() == QString(QChar(0x00b7));
    });
    // Fixing the number also keeps the loop below from passing because no dot was found at all.
    QCOMPARE(dots.size(), 3);
    for (QQuickItem *dot : dots) {
        const QPointF at = dot->mapToScene({0, 0});
        // A dot is well placed when some preview item has the same top edge in the scene and
        // starts further left. A dot that wrapped to the start of a line has no such item.
        QVERIFY2(std::any_of(counts.cbegin(), counts.cend(),
                             [&at](QQuickItem *count) {
                                 const QPointF from = count->mapToScene({0, 0});
                                 return qFuzzyCompare(from.y(), at.y()) && from.x() < at.x();
                             }),
                 "a line of the counts starts with a dot");
    }

    app.click(app.find(QStringLiteral("startImport")));
    // The bar and the report tell the repeats from the links the collection had, as the preview did.
    const QString summary
        = QStringLiteral("1 of 4 created: 1 refused, 2 skipped: 1 already in your collection, 1 repeated in the file.");
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    // With two kinds of skipped links the summary gives a number for each. With a single kind, as
    // in the test above, it names the reason alone.
    QCOMPARE(textOf(app, QStringLiteral("jobBarMessage")), "Import: " + summary);
    const JobReportValue report = reportAfterJob(app, waitMs);
    QCOMPARE(textOf(app, QStringLiteral("reportSummary")), summary);
    QCOMPARE(report.done(), 1);
    QCOMPARE(report.skipped(), 2);
    QStringList reasons;
    for (const ReportItemValue &item : report.items())
        reasons << item.reason();
    // In file order, with the created "Saved once" left out. The duplicate is named after the
    // entry in the collection, "Mine", not after the file's "Already there", while the repeat is
    // named after the earlier copy in the file.
    QCOMPARE(reasons,
             (QStringList{QStringLiteral("Already in your collection as \"Mine\"."),
                          QStringLiteral("Appears earlier in the file as \"Saved once\"."),
                          QStringLiteral("Its address has a #fragment, which the entry form does not accept.")}));
    const QList<Entry> entries = heldEntries(store);
    // "Mine" and "Saved once": the second copy did not become an entry of its own.
    QCOMPARE(entries.size(), 2);
}

// Three ways to hold no bookmarks: no bytes, bytes that are not text, and text without a link.
void ImportExportScreensTest::aBadFileEndsInAPlainMessageAndNothingSent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the bytes contain NULs. Without it the array would end at the
    // first one, after 8 bytes instead of 20.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    QTest::newRow("prose") << QByteArray("Dear diary, today I bookmarked nothing at all.\n");
}

void ImportExportScreensTest::aBadFileEndsInAPlainMessageAndNothingSent()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("not-bookmarks.html"), content);
    auto store = freshAccount(m_url);
    AppHarness app(store, 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    importByShortcut(app, file);
    // The button's new label is the sign that reading has ended in a failure, so the message is
    // read after this wait.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("chooseFile")), QStringLiteral("Choose another file…"),
                              waitMs);
    const QString message = textOf(app, QStringLiteral("importMessage"));
    // The prompt shown before a file is chosen does not count as a message, so a page that did not
    // react to the file fails here.
    QVERIFY2(!message.isEmpty() && !message.startsWith(QStringLiteral("Choose a bookmark file")), qPrintable(message));
    QVERIFY(!app.find(QStringLiteral("previewLinks")));
    QVERIFY(heldEntries(store).isEmpty());

    // Leaving puts the failure away: no bar is left behind.
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("ImportPage")));
    // Checked without waiting: the bar must already be gone when the page is.
    QVERIFY(!app.find(QStringLiteral("jobBar")));
}

void ImportExportScreensTest::closingTheWindowMidJobAsksThenStopsAndShowsTheReport()
{
    QTemporaryDir folder;
    QByteArray lines;
    // Enough links to keep the job running while the test opens and answers the questions. The
    // check on notAttempted further down fails if the job finished first.
    const int links = 3000;
    for (int i = 1; i <= links; ++i)
        lines += "https://site.example/page-" + QByteArray::number(i) + '\n';
    const QString file = writeFile(folder, QStringLiteral("links.txt"), lines);
    auto store = freshAccount(m_url);

    AppHarness app(store, 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    // Ctrl+I, then the chooser.
    importByShortcut(app, file);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    QCOMPARE(textOf(app, QStringLiteral("startImport")), QStringLiteral("Import 3,000 links"));
    app.click(app.find(QStringLiteral("startImport")));

    // Running: the bar shows the progress, and the user can still browse.
    QTRY_VERIFY(app.find(QStringLiteral("jobProgress")));
    // The number of links appears with its thousands separator, as on the import button.
    QTRY_VERIFY(textOf(app, QStringLiteral("jobBarMessage")).contains(QStringLiteral(" of 3,000")));
    QVERIFY(app.findByText(QStringLiteral("Tags")));

    // Closing the window asks first and keeps it open.
    QCloseEvent closing;
    // sendEvent returns after the window has handled the event, so the accepted flag can be read
    // at once. A close event starts out accepted, so false means the app refused it.
    QCoreApplication::sendEvent(app.window(), &closing);
    QVERIFY(!closing.isAccepted());
    QTRY_VERIFY(app.find(QStringLiteral("askBeforeClosing")) || app.findByText(QStringLiteral("Stop")));
    QVERIFY(app.window()->isVisible());
    // A hasty Enter keeps the job running; asked again, "Stop" stops it.
    QTRY_VERIFY(app.findByText(QStringLiteral("Keep running")));
    // Return goes to whatever has the focus, so the key is not sent until "Keep running" has it.
    QTRY_VERIFY(app.findByText(QStringLiteral("Keep running"))->hasActiveFocus());
    app.pressKey(Qt::Key_Return);
    QTRY_VERIFY(!app.findByText(QStringLiteral("Keep running")));
    QVERIFY(app.find(QStringLiteral("jobProgress")));
    QVERIFY(!app.find(QStringLiteral("JobReportPage")));
    // A new event is needed, because the first one keeps the refusal it was given.
    QCloseEvent closingAgain;
    QCoreApplication::sendEvent(app.window(), &closingAgain);
    QVERIFY(!closingAgain.isAccepted());
    QTRY_VERIFY(app.findByText(QStringLiteral("Stop")));
    app.click(app.findByText(QStringLiteral("Stop")));

    // Stopped: the report opens by itself, and it matches what the server holds.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("JobReportPage")), waitMs);
    const auto report = app.find(QStringLiteral("JobReportPage"))->property("_report").value<JobReportValue>();
    const int done = report.done();
    QVERIFY2(report.summary().endsWith(QStringLiteral(" The job was cancelled.")), qPrintable(report.summary()));
    QVERIFY2(report.notAttempted() > 0, "the job ended before it could be stopped");
    // All the addresses differ and the account was empty, so no link can be skipped or refused,
    // and these three outcomes cover all 3,000.
    QCOMPARE(done + report.notAttempted() + report.failed(), links);
    // The report lists each link that was not created, so a run that created 40 would list 2,960.
    QCOMPARE(report.items().size(), links - done);
    // A request under way at the moment of stopping must be counted by how it ended, or this
    // number and the server's would differ by one.
    QCOMPARE(heldEntries(store).size(), done);

    // Nothing runs now: the window closes without asking.
    QCloseEvent again;
    QCoreApplication::sendEvent(app.window(), &again);
    QVERIFY(again.isAccepted());
}

namespace {

// Starts an import of `links` new links from the drop of a file onto the window, through the
// preview; answers when the job bar shows it running.
void startImportByDrop(AppHarness &app, const QTemporaryDir &folder, int links)
{
    // Plain text with one address per line is importable too. The addresses are distinct, so every
    // line is a new link.
    QByteArray lines;
    for (int i = 1; i <= links; ++i)
        lines += "https://dropped.example/page-" + QByteArray::number(i) + '\n';
    const QString file = writeFile(folder, QStringLiteral("dropped.txt"), lines);
    // The drag events hold a pointer to this object without owning it, so it has to outlive both
    // of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint centre(app.window()->width() / 2, app.window()->height() / 2);
    // The enter event goes first, as on a desktop: Qt Quick hands a drop to the items that took
    // the drag when it entered.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &drop);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    app.waitForScreens();
    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY(app.find(QStringLiteral("jobProgress")));
    app.waitForScreens();
}

} // namespace

void ImportExportScreensTest::signingOutMidJobAsksFirst()
{
    auto store = freshAccount(m_url);
    // The app's session goes with the sign-out; the server is read with a copy of it.
    auto reader = std::make_shared<MemorySessionStore>();
    // The copy is made before the app can sign out, and it needs all three values, since each is
    // dereferenced without a check.
    for (SessionKey key : {SessionKey::Url, SessionKey::Username, SessionKey::Token})
        reader->setValue(key, *store->value(key));
    QTemporaryDir folder;
    AppHarness app(store, 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    startImportByDrop(app, folder, 3000);

    // "Keep running" leaves everything as it was; it is the default, which a hasty Enter takes.
    for (const bool byEnter : {true, false}) {
        app.click(app.findByText(QStringLiteral("Logout")));
        QTRY_VERIFY(app.findByText(QStringLiteral("Keep running")));
        if (byEnter)
            app.pressKey(Qt::Key_Return);
        else
            app.click(app.findByText(QStringLiteral("Keep running")));
        QTRY_VERIFY(!app.findByText(QStringLiteral("Keep running")));
        QVERIFY(app.find(QStringLiteral("mainLayout")));
        QVERIFY(app.find(QStringLiteral("jobProgress")));
        // The question alone must not dispatch the logout, so the recorded events are searched as
        // well as the screen.
        QVERIFY(!app.events().contains(QStringLiteral("AuthenticationBlocEventLogout")));
    }

    // "Sign out" stops the job, signs out, and shows the report so far over the login page.
    app.click(app.findByText(QStringLiteral("Logout")));
    QTRY_VERIFY(app.findByText(QStringLiteral("Sign out")));
    app.click(app.findByText(QStringLiteral("Sign out")));
    QTRY_VERIFY(app.events().contains(QStringLiteral("AuthenticationBlocEventLogout")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("JobReportPage")), waitMs);
    const auto report = app.find(QStringLiteral("JobReportPage"))->property("_report").value<JobReportValue>();
    QVERIFY2(report.notAttempted() > 0, "the job ended before it could be stopped");
    // As in the window test, the links are all new, so created, not attempted and failed add up to
    // the whole.
    QCOMPARE(report.done() + report.notAttempted() + report.failed(), 3000);
    QCOMPARE(report.items().size(), 3000 - report.done());
    // Read through the copied session, because the app's own store was emptied by the sign-out.
    // The account itself still holds what was created.
    QCOMPARE(heldEntries(reader).size(), report.done());
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
}

void ImportExportScreensTest::exportIsReadBack_data()
{
    // "json" says whether the JSON option is clicked, "typedName" what is entered in the chooser,
    // and "written" the format expected in the file. The last row leaves the option on Netscape
    // and types a .json name, and the name wins.
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<BookmarkFormat>("written");
    QTest::newRow("netscape") << false << QStringLiteral("mine") << BookmarkFormat::Netscape;
    QTest::newRow("json") << true << QStringLiteral("mine") << BookmarkFormat::LorvanJson;
    QTest::newRow("extension decides") << false << QStringLiteral("mine.json") << BookmarkFormat::LorvanJson;
}

void ImportExportScreensTest::exportIsReadBack()
{
    QFETCH(bool, json);
    QFETCH(QString, typedName);
    QFETCH(BookmarkFormat, written);
    auto store = freshAccount(m_url);
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        // The tag is created first because the entry refers to the tag as the server returned it.
        const Tag work = runToEnd(repository.createNewTag(NewTag{QStringLiteral("work")}));
        // The name has quotes, angle brackets, an ampersand and an emoji, which must survive the
        // escaping of both formats and the reading back.
        runToEnd(repository.createNewEntry(NewEntry{QStringLiteral("Quotes \"<&>\" 🙂"),
                                                    QStringLiteral("https://a.example/"),
                                                    QStringLiteral("notes & more"),
                                                    {work}}));
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Plain"), QStringLiteral("https://b.example/x"), {}, {}}));
    }
    QTemporaryDir folder;

    AppHarness app(store, 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    openFromDrawer(app, QStringLiteral("Export…"), QStringLiteral("ExportPage"));
    if (json)
        app.click(app.find(QStringLiteral("formatJson")));
    app.click(app.find(QStringLiteral("chooseExportFile")));
    // A save chooser, whose shown filter lets the proposed file of the chosen format be seen.
    QTRY_VERIFY(app.find(QStringLiteral("fileChooser")));
    const auto *dialog = app.find(QStringLiteral("fileChooser"))->property("dialog").value<QObject *>();
    QCOMPARE(dialog->property("acceptLabel").toString(), QStringLiteral("Save"));
    // value(0) gives an empty string when there are no filters, so that case fails the check
    // instead of reading past the list. In the last row the filter is still the HTML one, since
    // the option decides it before a name is typed.
    QVERIFY(dialog->property("nameFilters").toStringList().value(0).contains(json ? "*.json" : "*.html"));
    chooseFile(app, folder.filePath(typedName));

    // The app adds the extension of the chosen format when the name has none: "mine" becomes
    // "mine.html" or "mine.json", while "mine.json" stays as typed.
    const QString path = folder.filePath(typedName.endsWith(".json")
                                             ? typedName
                                             : typedName + (json ? QStringLiteral(".json") : QStringLiteral(".html")));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")),
                              QStringLiteral("Exported 2 entries to %1.").arg(path), waitMs);
    // Read after the message has appeared, which reports the finished export, and with the app's
    // own import reader, so the format is detected from the file.
    const BookmarkFile read = readBookmarkFile(path);
    QCOMPARE(read.format, written);
    // Keyed by address, so the test does not depend on the order in which the entries were
    // written.
    std::map<QString, std::pair<QString, QStringList>> byUrl;
    for (const BookmarkLink &link : read.links)
        byUrl[link.url] = {link.name, link.tags};
    QCOMPARE(byUrl.size(), size_t(2));
    QCOMPARE(byUrl[QStringLiteral("https://a.example/")].first, QString::fromUtf8("Quotes \"<&>\" 🙂"));
    QCOMPARE(byUrl[QStringLiteral("https://a.example/")].second, QStringList{QStringLiteral("work")});
    QCOMPARE(byUrl[QStringLiteral("https://b.example/x")].first, QStringLiteral("Plain"));
}

void ImportExportScreensTest::exportOfOnlyTheShownEntries()
{
    auto store = freshAccount(m_url);
    {
        // The search for "alpha" matches the first and third entries, which differ in case. The
        // tag "work" is on one matching and one other entry, so choosing by tag would give a
        // different pair.
        ApiRepository repository(store, std::make_shared<HttpClient>());
        const Tag work = runToEnd(repository.createNewTag(NewTag{QStringLiteral("work")}));
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Alpha one"), QStringLiteral("https://a.example/1"), {}, {work}}));
        runToEnd(
            repository.createNewEntry(NewEntry{QStringLiteral("Beta"), QStringLiteral("https://b.example/"), {}, {}}));
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("alpha two"), QStringLiteral("https://a.example/2"), {}, {}}));
        runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Gamma"), QStringLiteral("https://c.example/"), {}, {work}}));
    }
    QTemporaryDir folder;

    AppHarness app(store, 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    // Without a filter there is nothing but the whole collection to choose.
    openFromDrawer(app, QStringLiteral("Export…"), QStringLiteral("ExportPage"));
    // Finding a format option shows that the page's choices are there, so the missing one below is
    // truly not offered and not just late.
    QVERIFY(app.find(QStringLiteral("formatNetscape")));
    QVERIFY(!app.find(QStringLiteral("exportOnlyShown")));
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("ExportPage")));
    app.waitForScreens();

    QQuickItem *listPage = app.find(QStringLiteral("EntryListPage"));
    QVERIFY(listPage);
    auto *shown = listPage->property("filteredEntries").value<QObject *>();
    QVERIFY(shown);
    // The name alone is not enough: the field must also lie inside the list page, so one with the
    // same name elsewhere is not taken.
    QQuickItem *search = app.findVisible([listPage](QQuickItem *item) {
        return item->objectName() == QStringLiteral("search") && isInside(item, listPage);
    });
    QVERIFY(search);
    // Through the list page's own shortcut to the search field, as a keyboard user would.
    QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
    // The focus may rest on an item within the search field, so being inside it is enough.
    QTRY_VERIFY(app.activeFocusItem() && isInside(app.activeFocusItem(), search));
    // The string_view leaves out the terminating NUL, which a loop over the bare literal would
    // send as a sixth key.
    for (const char key : std::string_view("alpha"))
        QTest::keyClick(app.window(), key);
    QCOMPARE(search->property("text").toString(), QStringLiteral("alpha"));
    // The filter has to take effect before the export page opens, because the label checked below
    // carries this count.
    QTRY_COMPARE(shown->property("count").toInt(), 2);

    openFromDrawer(app, QStringLiteral("Export…"), QStringLiteral("ExportPage"));
    QQuickItem *whole = app.find(QStringLiteral("exportWholeCollection"));
    QQuickItem *onlyShown = app.find(QStringLiteral("exportOnlyShown"));
    QVERIFY(whole && onlyShown);
    // An active filter does not change the default: the whole collection stays selected until the
    // user chooses otherwise.
    QVERIFY(whole->property("checked").toBool());
    QCOMPARE(onlyShown->property("text").toString(), QStringLiteral("Only the 2 entries shown now"));
    app.click(onlyShown);
    QVERIFY(onlyShown->property("checked").toBool());
    QVERIFY(app.find(QStringLiteral("formatNetscape"))->property("checked").toBool());
    app.click(app.find(QStringLiteral("chooseExportFile")));
    chooseFile(app, folder.filePath(QStringLiteral("shown")));

    const QString path = folder.filePath(QStringLiteral("shown.html"));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")),
                              QStringLiteral("Exported 2 entries to %1.").arg(path), waitMs);
    std::set<QString> urls;
    for (const BookmarkLink &link : readBookmarkFile(path).links)
        urls.insert(link.url);
    // The addresses are compared as well as the count, because a wrong pair of entries would also
    // give "Exported 2 entries".
    QCOMPARE(urls, (std::set<QString>{QStringLiteral("https://a.example/1"), QStringLiteral("https://a.example/2")}));
}

int main(int argc, char *argv[])
{
    // Has to come before the application object, which picks its platform while it is constructed.
    // Offscreen lets the test run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    // Declared after the application, so it is destroyed first and its server process goes while
    // the application still exists.
    ImportExportScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImportExportScreensTest.moc"
