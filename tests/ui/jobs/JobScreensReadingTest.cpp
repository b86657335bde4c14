// What a screen reader and a keyboard user meet on the job screens, read through QAccessible
// in the real window: the import preview's counts and tags, the report's counts, the export
// screen's sentence, a disabled Import button, the drawer's focus and its "Import…" item;
// and what the report's Copy puts on the clipboard. Against a real lorvan-server.

#include "AppHarness.h"
#include "FreshAccount.h"
#include "QuickItemSearch.h"
#include "ServerProcess.h"
#include "UiSetup.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

// Drives the real window with clicks, keys and drops, then compares what the accessibility
// interfaces, item properties and clipboard give back. The tests share one server process, started
// in initTestCase, but each makes its own account and its own AppHarness, so nothing imported in
// one is met in another. A test first waits for mainLayout and the lists, since the screens are
// found by object name and must exist before they are driven. Files reach the import preview
// either by a drop on the window or through the drawer and the import page. From there startImport
// leads to the job, its report and the report's copied text.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Milliseconds, so one minute, for the steps that wait on reading a file or on a running import.
// The plain QTRY_ checks keep Qt's own, shorter limit.
constexpr int waitMs = 60000;

// A missing item gives a text naming it, which differs from the "(no item)" of readOut. Comparing
// the two for an item that is not there therefore fails, where two empty strings would have
// matched.
QString textOf(AppHarness &app, const QString &objectName)
{
    QQuickItem *item = app.find(objectName);
    return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(objectName);
}

// What a screen reader is told of the item: its accessible name, or a note that it is not on
// the accessibility bus at all.
QString readOut(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(no item)");
    // The interface belongs to Qt's accessibility cache, so it is used here and never deleted.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    return face ? face->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

// Every name on the accessibility bus of the window, walked from the window's interface.
QStringList namesOnTheBus(AppHarness &app)
{
    QStringList names;
    // A std::function, because the lambda has to call itself by name, which a plain auto lambda
    // cannot do. An invisible element ends the walk for its whole subtree, so names below a hidden
    // page are not collected.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *face) {
        if (!face || face->state().invisible)
            return;
        // Parents come before their children, and empty names are kept too; the list is meant for
        // looking up whole names, not for counting.
        names << face->text(QAccessible::Name);
        for (int i = 0; i < face->childCount(); ++i)
            walk(face->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(app.window()));
    return names;
}

// Drops a bookmark file onto the window and waits for its preview.
void dropForPreview(AppHarness &app, const QString &file)
{
    // The drag events hold only a pointer to this data. It can live on the stack because sendEvent
    // returns after delivery, before the function ends.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint centre(app.window()->width() / 2, app.window()->height() / 2);
    // The enter event has to come first: Qt Quick hands a drop only to an item that has already
    // accepted the drag.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &drop);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    app.waitForScreens();
}

// The drawer's own item of this text (the page under it may have a button of the same name).
QQuickItem *drawerItem(AppHarness &app, const QString &text)
{
    QQuickItem *drawer = app.find(QStringLiteral("MainDrawer"));
    // With the drawer closed there is nothing to search, and the result is null just as for an
    // unknown text. The button class is matched by its name in the meta-object, which needs no
    // private Qt header.
    const QList<QQuickItem *> found = drawer
        ? shownItems(drawer,
                     [&text](QQuickItem *item) {
                         return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
                     })
        : QList<QQuickItem *>();
    return found.isEmpty() ? nullptr : found.first();
}

// The folder must outlive each use of the returned path, as QTemporaryDir deletes its contents
// when destroyed. A short write counts as a failure like a failed open, and either one aborts the
// whole run, not just the current test. The QFile closes on return, so the bytes are on disk when
// the caller passes the path on.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Four folders, one link each; one folder's name has a comma in it.
const QByteArray foldersExport
    = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
      "<DT><H3>Recipes</H3>\n<DL><p>\n<DT><A HREF=\"https://r.example/\">R</A>\n</DL><p>\n"
      "<DT><H3>Work stuff</H3>\n<DL><p>\n<DT><A HREF=\"https://w.example/\">W</A>\n</DL><p>\n"
      "<DT><H3>Reading, later</H3>\n<DL><p>\n<DT><A HREF=\"https://l.example/\">L</A>\n</DL><p>\n"
      "<DT><H3>Travel</H3>\n<DL><p>\n<DT><A HREF=\"https://t.example/\">T</A>\n</DL><p>\n"
      "</DL><p>\n";

} // namespace

class JobScreensReadingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importChosenInTheDrawerClosesIt();
    void drawerItemsShowTheKeyboardFocus_data();
    void drawerItemsShowTheKeyboardFocus();
    void previewReportAndExportAreRead();
    void aDisabledImportIsReadAsDisabled();
    void tagsToCreateCanBeToldApart();
    void copiedReportBeginsWithTitleAndCounts();

private:
    // Lives as long as the test object, so one process serves all the tests, data rows included.
    ServerProcess m_server;
    QString m_url;
};

void JobScreensReadingTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // The port is asked for only after a successful start. When the check above fails, Qt Test
    // runs none of the tests, so none sees an empty m_url.
    m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

void JobScreensReadingTest::importChosenInTheDrawerClosesIt()
{
    // Declared before the harness, and so destroyed after it: the file is still there while the
    // window is being torn down. The other tests that write a file keep the same order.
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("one.txt"), "https://one.example/\n");
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    app.openDrawer();
    app.click(drawerItem(app, QStringLiteral("Import…")));
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    QVERIFY(app.chooseFile(file));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY(!app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    // While the import goes on, and after, the page is not covered by the drawer.
    QTRY_VERIFY(app.find(QStringLiteral("jobBar")));
    // Checked once, without retrying, because a retry would also pass a drawer that closes only
    // some time after the job bar has appeared.
    QVERIFY(!app.find(QStringLiteral("MainDrawer")));
}

void JobScreensReadingTest::drawerItemsShowTheKeyboardFocus_data()
{
    // The test body runs once per row, each time with a new account and window.
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 400;
    QTest::newRow("wide") << 1024;
}

void JobScreensReadingTest::drawerItemsShowTheKeyboardFocus()
{
    QFETCH(int, width);
    AppHarness app(freshAccount(m_url), width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    // The menu button reached by Tab, then pressed with Space.
    QQuickItem *menu = app.findByText(QStringLiteral("Open navigation menu"));
    QVERIFY(menu);
    // The reason matters more than the focus: Qt Quick Controls sets visualFocus only for focus
    // that came by keyboard, so another reason would not stand for a Tab press.
    menu->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(app.window(), Qt::Key_Space);
    QTRY_VERIFY(app.find(QStringLiteral("MainDrawer")));
    // Finding the drawer is not enough, since positions inside it are measured below; the test
    // goes on only when _progress has reached 1.0.
    QTRY_COMPARE(app.find(QStringLiteral("MainDrawer"))->property("_progress").toDouble(), 1.0);

    // The order is part of the check. Profile must receive the focus from opening the drawer
    // alone, and the Tab at the end of the first round must then bring it to Logout.
    for (const QString &name : {QStringLiteral("Profile"), QStringLiteral("Logout")}) {
        QQuickItem *item = drawerItem(app, name);
        QVERIFY(item);
        QTRY_VERIFY2(item->hasActiveFocus(), qPrintable(name));
        QVERIFY2(item->property("visualFocus").toBool(), qPrintable(name + " has the focus but does not show it"));
        // Its ring is drawn whole, not clipped by the drawer's list.
        const QList<QQuickItem *> rings = shownItems(item, [](QQuickItem *candidate) {
            // The ring is recognised by a property called shown that is true; isValid passes over
            // items without such a property.
            return candidate->property("shown").isValid() && candidate->property("shown").toBool();
        });
        QVERIFY2(!rings.isEmpty(), qPrintable(name + " shows no focus ring"));
        // Any ancestor may clip, not only the nearest, so the walk goes up to the root. The ring
        // is mapped into each clipper's coordinates and must lie wholly inside: one starting at x
        // = -2 in a clipper that starts at 0 would fail.
        for (QQuickItem *clipper = item->parentItem(); clipper; clipper = clipper->parentItem()) {
            if (!clipper->clip())
                continue;
            const QRectF ring = rings.first()->mapRectToItem(clipper, rings.first()->boundingRect());
            QVERIFY2(clipper->boundingRect().contains(ring), qPrintable(name + "'s focus ring is clipped"));
        }
        QTest::keyClick(app.window(), Qt::Key_Tab);
    }
}

void JobScreensReadingTest::previewReportAndExportAreRead()
{
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("two.html"),
                                   "<DL><p>\n<DT><A HREF=\"https://a.example/\" TAGS=\"alpha,beta\">A</A>\n"
                                   "<DT><A HREF=\"https://b.example/\">B</A>\n</DL><p>\n");
    AppHarness app(freshAccount(m_url), 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    dropForPreview(app, file);

    // The spoken name is compared with the item's own text, not with a fixed sentence, so the
    // wording can change without touching this test.
    for (const QString &name : {QStringLiteral("previewLinks"), QStringLiteral("previewTags")})
        QCOMPARE(readOut(app.find(name)), textOf(app, name));

    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    app.click(app.find(QStringLiteral("viewReport")));
    QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();
    const QStringList names = namesOnTheBus(app);
    // Both links are new to an empty account, hence 2 created of 2, and the zero counts must be
    // read out as well. The list lookup matches whole names, so label and number have to form one
    // name: "Created:" and "2" as separate elements would not do.
    for (const char *count : {"Created: 2", "Skipped: 0", "Refused: 0", "Failed: 0", "Not attempted: 0", "Total: 2"})
        QVERIFY2(names.contains(QString::fromUtf8(count)), qPrintable(names.join(QStringLiteral(" | "))));
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();

    app.openDrawer();
    app.click(drawerItem(app, QStringLiteral("Export…")));
    QTRY_VERIFY(app.find(QStringLiteral("ExportPage")));
    app.waitForScreens();
    QCOMPARE(readOut(app.find(QStringLiteral("exportScope"))), textOf(app, QStringLiteral("exportScope")));
}

void JobScreensReadingTest::aDisabledImportIsReadAsDisabled()
{
    QTemporaryDir folder;
    // The only link has a javascript: address, which is refused, so the count on the button falls
    // to 0 and there is nothing to import.
    const QString file = writeFile(folder, QStringLiteral("refused.html"),
                                   "<DL><p>\n<DT><A HREF=\"javascript:alert(1)\">Bookmarklet</A>\n</DL><p>\n");
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    dropForPreview(app, file);

    QQuickItem *start = app.find(QStringLiteral("startImport"));
    QCOMPARE(start->property("text").toString(), QStringLiteral("Import 0 links"));
    QVERIFY(!start->isEnabled());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(start);
    QVERIFY(face);
    QVERIFY2(face->state().disabled, "a disabled button is announced as enabled");
    // The counterpart: Cancel must not be reported as disabled, which shows that the state belongs
    // to the one button and not to the whole page.
    QAccessibleInterface *cancel = QAccessible::queryAccessibleInterface(app.find(QStringLiteral("cancelImport")));
    QVERIFY(cancel);
    QVERIFY(!cancel->state().disabled);
}

// Read as a bare comma list, the four names would sound like five, because "Reading, later" has a
// comma of its own. The quotation marks around each name keep them apart. The comparison retries,
// as the sentence changes only after the option is clicked.
void JobScreensReadingTest::tagsToCreateCanBeToldApart()
{
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("folders.html"), foldersExport);
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    dropForPreview(app, file);
    app.click(app.find(QStringLiteral("folderNamesAsTags")));
    // As read out: the names as they are (shown with non-breaking spaces).
    QTRY_COMPARE(readOut(app.find(QStringLiteral("previewTags"))),
                 QString::fromUtf8("4 tags to be created: “Recipes”, “Work stuff”, “Reading, later”, “Travel”"));
}

void JobScreensReadingTest::copiedReportBeginsWithTitleAndCounts()
{
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("mixed.html"),
                                   "<DL><p>\n<DT><A HREF=\"https://a.example/\">A</A>\n"
                                   "<DT><A HREF=\"javascript:alert(1)\">Bookmarklet</A>\n</DL><p>\n");
    AppHarness app(freshAccount(m_url), 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    dropForPreview(app, file);
    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    app.click(app.find(QStringLiteral("viewReport")));
    QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();
    app.click(app.find(QStringLiteral("copyReport")));
    // Read straight after the click, with no waiting, so the copy must be done by the time the
    // click returns.
    const QString copied = QGuiApplication::clipboard()->text();
    // One link is created and the javascript: one refused, so the counts 1 + 0 + 1 + 0 + 0 add up
    // to the total of 2. Only the beginning is compared, since the lines for single items follow
    // it.
    QVERIFY2(copied.startsWith(QStringLiteral("Import report\n"
                                              "1 of 2 created: 1 refused.\n"
                                              "\n"
                                              "Created: 1\n"
                                              "Skipped: 0\n"
                                              "Refused: 1\n"
                                              "Failed: 0\n"
                                              "Not attempted: 0\n"
                                              "Total: 2\n"
                                              "\n")),
             qPrintable(copied));
    // The leading line break proves that the item starts a line of its own. Outcome, name and
    // address are separated by tabs; the wording after the last tab is left open.
    QVERIFY2(copied.contains(QStringLiteral("\nRefused\tBookmarklet\tjavascript:alert(1)\t")), qPrintable(copied));
}

int main(int argc, char *argv[])
{
    // Must come before the application object, whose constructor loads the platform plugin. This,
    // and the setup call after it, are why main is written out here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    JobScreensReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JobScreensReadingTest.moc"
