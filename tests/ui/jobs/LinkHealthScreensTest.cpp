// Link health as a user meets it, against a real lorvan-server and a local site for the
// links: the view turned on (its button where the row has room, the drawer's item where it has
// not), a check started from it, the groups and each card's reason and time, the moved links
// mended from the contextual bar's menu and what the server then holds, and the results
// forgotten. Then the check's choice of the entries shown.

#include "AppHarness.h"
#include "FreshAccount.h"
#include "QuickItemSearch.h"
#include "ScreenActions.h"
#include "ServerProcess.h"
#include "SnackBarQueue.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 60000;

// A site answering as the links' real sites would: one page fine, one gone, two moved for
// good (301 and 308) to pages that are there, one behind a sign-in.
void serveTheLinks(TestHttpServer &site)
{
    for (const QByteArray &method : {QByteArray("HEAD"), QByteArray("GET")}) {
        for (const QByteArray &path : {QByteArray("/fine"), QByteArray("/new-a"), QByteArray("/new-b")})
            site.on(method, path, ScriptedAnswer::text(200, "text/html", ""));
        site.on(method, "/gone", ScriptedAnswer::text(404, "text/html", ""));
        site.on(method, "/locked", ScriptedAnswer::text(401, "text/html", ""));
        ScriptedAnswer movedA = ScriptedAnswer::text(301, "text/html", "");
        movedA.headers = {{"Location", site.baseUrl().toUtf8() + "/new-a"}};
        site.on(method, "/moved-a", movedA);
        ScriptedAnswer movedB = ScriptedAnswer::text(308, "text/html", "");
        movedB.headers = {{"Location", "/new-b"}};
        site.on(method, "/moved-b", movedB);
    }
}

std::shared_ptr<MemorySessionStore> accountWithLinks(const QString &serverUrl, const QString &site)
{
    auto store = freshAccount(serverUrl);
    ApiRepository repository(store, std::make_shared<HttpClient>());
    const Tag work = runToEnd(repository.createNewTag(NewTag{QStringLiteral("work")}));
    const auto add = [&](const char *name, const char *path, const QString &notes, QList<Tag> tags) {
        runToEnd(repository.createNewEntry(NewEntry{QString::fromUtf8(name), site + QLatin1String(path), notes, tags}));
    };
    add("Fine page", "/fine", {}, {});
    add("Gone page", "/gone", {}, {});
    add("Moved A", "/moved-a", QStringLiteral("Keep these notes."), {work});
    add("Moved B", "/moved-b", {}, {});
    add("Locked page", "/locked", {}, {});
    return store;
}

// The group headings of the grid in view, top to bottom.
QStringList headingsInView(AppHarness &app)
{
    QList<QQuickItem *> found = shownItems(app.window()->contentItem(), [](QQuickItem *item) {
        return item->objectName() == QLatin1String("groupHeading");
    });
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    QStringList texts;
    for (QQuickItem *item : found)
        texts << item->property("text").toString();
    return texts;
}

// Every group heading of the grid, the view scrolled from its top to its end as a user would
// scroll (a narrow window shows a few rows at a time), and back to the top.
QStringList headings(AppHarness &app)
{
    QQuickItem *grid = app.find(QStringLiteral("entryGrid"));
    if (!grid)
        return {QStringLiteral("(no grid)")};
    QStringList seen;
    const qreal step = grid->height() / 2;
    QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
    for (;;) {
        for (const QString &heading : headingsInView(app)) {
            if (!seen.contains(heading))
                seen << heading;
        }
        const qreal end = grid->property("contentHeight").toReal() + grid->property("originY").toReal()
            + grid->property("bottomMargin").toReal() - grid->height();
        const qreal at = grid->property("contentY").toReal();
        if (at >= end - 1)
            break;
        grid->setProperty("contentY", std::min(at + step, end));
        QCoreApplication::processEvents();
    }
    QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
    return seen;
}

// Closes the report, and the job bar if it stays, so that the next job's bar is the one read.
void closeReport(AppHarness &app)
{
    app.click(app.findByText(QStringLiteral("Back")));
    QTRY_VERIFY(!app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();
    if (QQuickItem *close = app.find(QStringLiteral("closeJobBar")))
        app.click(close);
    QTRY_VERIFY(!app.find(QStringLiteral("viewReport")));
}

QQuickItem *entryCard(AppHarness &app, const char *name)
{
    return card(app, "EntryListCard", "entry", QString::fromUtf8(name));
}

// The text of the card's line of this objectName ("subtitle", "checkedWhen").
QString lineOf(QQuickItem *card, const char *line)
{
    const QList<QQuickItem *> found
        = shownItems(card, [&](QQuickItem *item) { return item->objectName() == QLatin1String(line); });
    return found.isEmpty() ? QStringLiteral("(no %1)").arg(QLatin1String(line))
                           : found.first()->property("text").toString();
}

// "Check links…" from the drawer, as a user starts a check; answers whether its question opened.
bool askForACheck(AppHarness &app)
{
    app.openDrawer();
    app.click(app.find(QStringLiteral("drawerCheckLinks")));
    return QTest::qWaitFor([&app] { return openDialog(app, QStringLiteral("checkLinksDialog")) != nullptr; });
}

} // namespace

class LinkHealthScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
    }

    void checkLookAndMend_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide, by pointer") << 1024;
        QTest::newRow("narrow, the menu by keyboard") << 400;
    }

    void checkLookAndMend()
    {
        QFETCH(int, width);
        const bool narrow = width < 600;
        TestHttpServer site;
        serveTheLinks(site);
        const auto store = accountWithLinks(m_url, site.baseUrl());
        AppHarness app(store, width);
        app.waitForLists();
        QTRY_VERIFY(entryCard(app, "Fine page"));

        // The view: its button where the row has room; where it has not, the drawer's item,
        // and the button shows while the view is on, to turn it off.
        if (narrow) {
            QVERIFY(!app.find(QStringLiteral("linkHealth")));
            app.openDrawer();
            app.click(app.find(QStringLiteral("drawerLinkHealth")));
            QTRY_VERIFY(!app.find(QStringLiteral("MainDrawer")));
        } else {
            app.click(app.find(QStringLiteral("linkHealth")));
        }
        QTRY_VERIFY(app.find(QStringLiteral("linkHealth")));
        QVERIFY(app.find(QStringLiteral("linkHealth"))->property("checked").toBool());
        QTRY_COMPARE(headings(app), QStringList{QStringLiteral("Not checked")});
        QCOMPARE(lineOf(entryCard(app, "Gone page"), "checkedWhen"), QStringLiteral("Never checked"));

        // A check of every link, from the view's own button.
        app.click(app.find(QStringLiteral("checkLinks")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("checkLinksDialog")));
        // Every entry is shown: there is nothing to choose between, and the dialog says what it checks.
        QVERIFY(!app.find(QStringLiteral("checkOnlyShown")));
        QTRY_COMPARE(openDialog(app, QStringLiteral("checkLinksDialog"))->property("title").toString(),
                     QStringLiteral("Check 5 links"));
        QCOMPARE(textOf(app, QStringLiteral("checkScope")),
                 QStringLiteral("The links of the whole collection (5 entries)."));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.total(), 5);
        QCOMPARE(report.done(), 5);
        QCOMPARE(sumOf(report), 5);
        // The links to look at are listed with what was found, under the items not done.
        QCOMPARE(report.notesFrom(), 0);
        QStringList found;
        for (const ReportItemValue &row : report.rows())
            found << row.name() + u' ' + row.outcome();
        QCOMPARE(found, (QStringList{"Gone page Broken", "Moved A Moved", "Moved B Moved", "Locked page Unsure"}));
        closeReport(app);

        // The groups in their order, the fine link out of the view, each card with its reason
        // and time, also for a screen reader.
        QTRY_COMPARE(headings(app), (QStringList{"Broken", "Moved", "Unsure"}));
        QVERIFY(!entryCard(app, "Fine page"));
        QQuickItem *gone = entryCard(app, "Gone page");
        QCOMPARE(lineOf(gone, "subtitle"), QStringLiteral("The server answered 404: the page is gone."));
        QVERIFY2(lineOf(gone, "checkedWhen").startsWith(QStringLiteral("Checked today at ")),
                 qPrintable(lineOf(gone, "checkedWhen")));
        QVERIFY(accessibleText(gone, QAccessible::Description).startsWith(QStringLiteral("The server answered 404")));
        // The narrow card has no room for the new address's scheme; the description has it all.
        QCOMPARE(lineOf(entryCard(app, "Moved B"), "subtitle"),
                 QStringLiteral("Moved for good to %1/new-b")
                     .arg(narrow ? QUrl(site.baseUrl()).authority() : site.baseUrl()));
        QVERIFY(accessibleText(entryCard(app, "Moved B"), QAccessible::Description)
                    .startsWith(QStringLiteral("Moved for good to %1/new-b. Checked today at ").arg(site.baseUrl())));

        // A link that did not move cannot be mended, and the menu says why.
        ctrlClick(app, entryCard(app, "Gone page"));
        QTRY_VERIFY(app.find(QStringLiteral("bulkMore")));
        app.click(app.find(QStringLiteral("bulkMore")));
        QQuickItem *useNew = settledItem(app, QStringLiteral("bulkUseNewAddress"));
        QVERIFY(useNew);
        QVERIFY(!useNew->isEnabled());
        QCOMPARE(accessibleText(useNew, QAccessible::Description),
                 QStringLiteral("None of the picked links moved for good"));
        QCOMPARE(textOf(app, QStringLiteral("bulkCheckLinks")), QStringLiteral("Check again"));
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(QStringLiteral("bulkMoreMenu")));
        ctrlClick(app, entryCard(app, "Gone page"));
        QTRY_VERIFY(!app.find(QStringLiteral("selectionBar")));

        // The two moved ones picked and mended.
        ctrlClick(app, entryCard(app, "Moved A"));
        ctrlClick(app, entryCard(app, "Moved B"));
        QTRY_COMPARE(textOf(app, QStringLiteral("selectionCount")), QStringLiteral("2 selected"));
        app.click(app.find(QStringLiteral("bulkMore")));
        QTRY_VERIFY(app.find(QStringLiteral("bulkUseNewAddress")));
        QTRY_VERIFY(app.find(QStringLiteral("bulkUseNewAddress"))->isEnabled());
        if (narrow) {
            // Export…, Check again, then the mend.
            QVERIFY(app.find(QStringLiteral("bulkExportItem")));
            for (int i = 0; i < 3; ++i)
                app.pressKey(Qt::Key_Down);
            QTRY_VERIFY(app.find(QStringLiteral("bulkUseNewAddress"))->property("highlighted").toBool());
            app.pressKey(Qt::Key_Return);
        } else {
            // Export… is a button of the bar here: the keyboard meets no hidden item first.
            QVERIFY(!app.find(QStringLiteral("bulkExportItem")));
            app.pressKey(Qt::Key_Down);
            QTRY_VERIFY(app.find(QStringLiteral("bulkCheckLinks"))->property("highlighted").toBool());
            app.click(settledItem(app, QStringLiteral("bulkUseNewAddress")));
        }
        // Entries are changed on the server only once the user says so.
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmNewAddresses")));
        QCOMPARE(openDialog(app, QStringLiteral("confirmNewAddresses"))->property("title").toString(),
                 QStringLiteral("Change the address of 2 entries?"));
        answerDialog(app, QStringLiteral("confirmNewAddresses"), QStringLiteral("confirm"));
        report = reportAfterJob(app, waitMs);
        QCOMPARE(report.total(), 2);
        QCOMPARE(report.done(), 2);
        QCOMPARE(sumOf(report), 2);
        closeReport(app);

        // The server holds the new addresses, with the names, notes and tags as they were.
        ApiRepository repository(store, std::make_shared<HttpClient>());
        QHash<QString, Entry> held;
        for (const Entry &entry : runToEnd(repository.getEntries()))
            held.insert(entry.name, entry);
        QCOMPARE(held.size(), 5);
        QCOMPARE(held[QStringLiteral("Moved A")].url, site.baseUrl() + QStringLiteral("/new-a"));
        QCOMPARE(held[QStringLiteral("Moved A")].notes.value_or(QString()), QStringLiteral("Keep these notes."));
        QCOMPARE(held[QStringLiteral("Moved A")].tags.size(), 1);
        QCOMPARE(held[QStringLiteral("Moved A")].tags.first().name, QStringLiteral("work"));
        QCOMPARE(held[QStringLiteral("Moved B")].url, site.baseUrl() + QStringLiteral("/new-b"));
        QCOMPARE(held[QStringLiteral("Gone page")].url, site.baseUrl() + QStringLiteral("/gone"));
        // The mended links are known fine: they leave the view.
        QTRY_COMPARE(headings(app), (QStringList{"Broken", "Unsure"}));

        // Forgetting the results: every link is unchecked again.
        app.openDrawer();
        app.click(app.find(QStringLiteral("drawerForgetResults")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("confirmForgetResults")));
        answerDialog(app, QStringLiteral("confirmForgetResults"), QStringLiteral("confirm"));
        QTRY_COMPARE(headings(app), QStringList{QStringLiteral("Not checked")});
        QTRY_VERIFY(entryCard(app, "Fine page"));
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // In a narrow window a moved link's card keeps the new address's host and the end of its
    // path on its one line; the whole address is in the tooltip, and the description reads
    // each line as a sentence of its own.
    void aMovedAddressFitsANarrowCard()
    {
        TestHttpServer site;
        const QByteArray newPath = "/archive/2024/reading-list/new/0";
        for (const QByteArray &method : {QByteArray("HEAD"), QByteArray("GET")}) {
            for (const QByteArray &path : {newPath, QByteArray("/fine")})
                site.on(method, path, ScriptedAnswer::text(200, "text/html", ""));
            ScriptedAnswer moved = ScriptedAnswer::text(301, "text/html", "");
            moved.headers = {{"Location", site.baseUrl().toUtf8() + newPath}};
            site.on(method, "/old", moved);
        }
        auto store = freshAccount(m_url);
        {
            ApiRepository repository(store, std::make_shared<HttpClient>());
            for (const char *path : {"/old", "/fine"})
                runToEnd(repository.createNewEntry(NewEntry{
                    QString::fromLatin1(path).mid(1) + QStringLiteral(" page"), site.baseUrl() + path, {}, {}}));
        }
        AppHarness app(store, 400);
        app.waitForLists();
        app.openDrawer();
        app.click(app.find(QStringLiteral("drawerLinkHealth")));
        QTRY_VERIFY(!app.find(QStringLiteral("MainDrawer")));
        QTRY_VERIFY(app.find(QStringLiteral("checkLinks")));
        app.click(app.find(QStringLiteral("checkLinks")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("checkLinksDialog")));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        QCOMPARE(reportAfterJob(app, waitMs).done(), 2);
        closeReport(app);
        QTRY_COMPARE(headings(app), QStringList{QStringLiteral("Moved")});

        QQuickItem *moved = entryCard(app, "old page");
        const QList<QQuickItem *> lines
            = shownItems(moved, [](QQuickItem *item) { return item->objectName() == QLatin1String("subtitle"); });
        QCOMPARE(lines.size(), 1);
        QQuickItem *line = lines.first();
        const QString shown = line->property("text").toString();
        const QString whole = QStringLiteral("Moved for good to ") + site.baseUrl() + QString::fromLatin1(newPath);
        const QString host = QUrl(site.baseUrl()).authority();
        QVERIFY2(shown.startsWith(QStringLiteral("Moved for good to ") + host + QStringLiteral("/…/"))
                     && shown.endsWith(QStringLiteral("/0")),
                 qPrintable(shown + QStringLiteral(" in %1 pixels").arg(line->width())));
        QVERIFY2(!line->property("truncated").toBool(), qPrintable(shown));
        QCOMPARE(accessibleText(moved, QAccessible::Description),
                 whole + QStringLiteral(". ") + lineOf(moved, "checkedWhen") + u'.');

        QTest::mouseMove(app.window(), line->mapToScene(QPointF(line->width() / 2, line->height() / 2)).toPoint());
        auto *tip = line->findChild<QObject *>(QStringLiteral("wholeLine"));
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("visible").toBool());
        QCOMPARE(tip->property("text").toString(), whole);
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // With the list narrowed, the drawer's check offers the entries shown, and checks only them.
    void aCheckOfTheEntriesShown()
    {
        TestHttpServer site;
        serveTheLinks(site);
        const auto store = accountWithLinks(m_url, site.baseUrl());
        AppHarness app(store, 1024);
        app.waitForLists();
        app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("Moved"));
        QTRY_VERIFY(entryCard(app, "Moved A") && !entryCard(app, "Fine page"));

        QVERIFY(askForACheck(app));
        QCOMPARE(textOf(app, QStringLiteral("checkWholeCollection")),
                 QStringLiteral("The whole collection (5 entries)"));
        QCOMPARE(textOf(app, QStringLiteral("checkOnlyShown")), QStringLiteral("Only the 2 entries shown now"));
        QVERIFY(app.find(QStringLiteral("checkOnlyShown"))->property("checked").toBool());
        QObject *dialog = openDialog(app, QStringLiteral("checkLinksDialog"));
        QTRY_COMPARE(dialog->property("title").toString(), QStringLiteral("Check 2 links"));
        app.click(app.find(QStringLiteral("checkWholeCollection")));
        QTRY_COMPARE(dialog->property("title").toString(), QStringLiteral("Check 5 links"));
        app.click(app.find(QStringLiteral("checkOnlyShown")));
        QTRY_COMPARE(dialog->property("title").toString(), QStringLiteral("Check 2 links"));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.total(), 2);
        QCOMPARE(report.done(), 2);
        closeReport(app);

        // Asked again, the dialog leaves out the two links just checked, until told not to:
        // the line that says so goes, and what is under the pointer stays where it was.
        QVERIFY(askForACheck(app));
        QTRY_COMPARE(textOf(app, QStringLiteral("checkCount")),
                     QStringLiteral("2 links checked in the last 7 days are left out."));
        QQuickItem *again = app.find(QStringLiteral("checkAgain"));
        const QPointF before = again->mapToScene({0, 0});
        app.click(again);
        QTRY_VERIFY(!app.find(QStringLiteral("checkCount")));
        QCOMPARE(again->mapToScene({0, 0}), before);
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("dismiss"));
        // Nothing was sent to the collection server: the two links are as they were.
        ApiRepository repository(store, std::make_shared<HttpClient>());
        for (const Entry &entry : runToEnd(repository.getEntries()))
            QVERIFY(!entry.url.contains(QStringLiteral("/new-")));
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // A search that matches no entry: each view says so in the list's own words (working it
    // out without a binding loop), and a check asked for then offers the whole collection by
    // name, never quietly.
    void aSearchThatMatchesNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1024;
        QTest::newRow("narrow") << 400;
    }

    void aSearchThatMatchesNothing()
    {
        QFETCH(int, width);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected")));
        TestHttpServer site;
        serveTheLinks(site);
        const auto store = accountWithLinks(m_url, site.baseUrl());
        AppHarness app(store, width);
        app.waitForLists();
        // The Link health view, its every link unchecked, is emptied by the search; a narrow
        // row has no room for its button: the drawer has it.
        if (!app.find(QStringLiteral("linkHealth"))) {
            app.openDrawer();
            app.click(app.find(QStringLiteral("drawerLinkHealth")));
            QTRY_VERIFY(!app.find(QStringLiteral("MainDrawer")));
        } else {
            app.click(app.find(QStringLiteral("linkHealth")));
        }
        QTRY_VERIFY(app.find(QStringLiteral("linkHealth"))->property("checked").toBool());
        QTRY_VERIFY(entryCard(app, "Fine page"));
        app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("nothing like it"));
        QTRY_VERIFY(!entryCard(app, "Fine page"));
        QTRY_COMPARE(textOf(app, QStringLiteral("emptyNote")), QStringLiteral("No entries match the search."));
        // The Duplicates view, empty before the search, says the same.
        app.click(app.find(QStringLiteral("duplicates")));
        QTRY_VERIFY(app.find(QStringLiteral("duplicates"))->property("checked").toBool());
        QTRY_COMPARE(textOf(app, QStringLiteral("emptyNote")), QStringLiteral("No entries match the search."));

        QVERIFY(askForACheck(app));
        QTRY_COMPARE(textOf(app, QStringLiteral("checkScope")),
                     QStringLiteral("No entries match the search. Check the links of the whole collection (5 entries) "
                                    "instead?"));
        QTRY_COMPARE(openDialog(app, QStringLiteral("checkLinksDialog"))->property("title").toString(),
                     QStringLiteral("Check 5 links"));
        QCOMPARE(openDialog(app, QStringLiteral("checkLinksDialog"))->property("confirmText").toString(),
                 QStringLiteral("Check the whole collection"));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.total(), 5);
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // A check whose every link stays in the view (none found fine) still redraws each card
    // with what was found, without the view being turned off and on.
    void cardsThatStayInTheViewShowTheirResults()
    {
        TestHttpServer site;
        serveTheLinks(site);
        auto store = freshAccount(m_url);
        {
            ApiRepository repository(store, std::make_shared<HttpClient>());
            for (const auto &[name, path] : {std::pair{"Gone page", "/gone"}, {"Locked page", "/locked"}})
                runToEnd(repository.createNewEntry(
                    NewEntry{QString::fromUtf8(name), site.baseUrl() + QLatin1String(path), {}, {}}));
        }
        AppHarness app(store, 1024);
        app.waitForLists();
        app.click(app.find(QStringLiteral("linkHealth")));
        QTRY_COMPARE(headings(app), QStringList{QStringLiteral("Not checked")});
        app.click(app.find(QStringLiteral("checkLinks")));
        QTRY_VERIFY(openDialog(app, QStringLiteral("checkLinksDialog")));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        reportAfterJob(app, waitMs);
        closeReport(app);
        QTRY_COMPARE(headings(app), (QStringList{"Broken", "Unsure"}));
        QVERIFY2(lineOf(entryCard(app, "Locked page"), "checkedWhen").startsWith(QStringLiteral("Checked today at ")),
                 qPrintable(lineOf(entryCard(app, "Locked page"), "checkedWhen")));
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // While a check runs, what cannot run beside it says why: another check, and forgetting
    // the results (which the check would write again).
    void whileACheckRunsTheOtherActionsSayWhy()
    {
        TestHttpServer site;
        site.on("HEAD", "/slow", ScriptedAnswer::held(ScriptedAnswer::text(200, "text/html", "")));
        auto store = freshAccount(m_url);
        {
            ApiRepository repository(store, std::make_shared<HttpClient>());
            runToEnd(
                repository.createNewEntry(NewEntry{QStringLiteral("Slow page"), site.baseUrl() + "/slow", {}, {}}));
        }
        AppHarness app(store, 1024);
        app.waitForLists();
        QVERIFY(askForACheck(app));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(site.heldCount(), 1, waitMs);

        const auto drawerSays = [&](const char *item) {
            app.snackBars()->dismiss();
            // The drawer closed by the item before slides out first.
            if (!QTest::qWaitFor([&] { return !app.find(QStringLiteral("MainDrawer")); }))
                return QStringLiteral("(the drawer stayed open)");
            app.openDrawer();
            app.click(app.find(QLatin1String(item)));
            return QTest::qWaitFor([&] { return app.snackBars()->isShowing(); }) ? app.snackBars()->message()
                                                                                 : QStringLiteral("(no snack bar)");
        };
        QCOMPARE(drawerSays("drawerForgetResults"),
                 QStringLiteral("The results were not forgotten: Check links is under way."));
        QVERIFY(!openDialog(app, QStringLiteral("confirmForgetResults")));
        QCOMPARE(drawerSays("drawerCheckLinks"),
                 QStringLiteral("Check links did not start: Check links is under way."));
        QVERIFY(!openDialog(app, QStringLiteral("checkLinksDialog")));

        site.releaseHeld();
        const JobReportValue report = reportAfterJob(app, waitMs);
        QCOMPARE(report.done(), 1);
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // The check's report counts links, as its progress did, in the classes of the view: the
    // bar's line and the report screen's counts agree, and add up to the links.
    void theReportCountsLinks()
    {
        TestHttpServer site;
        serveTheLinks(site);
        const auto store = accountWithLinks(m_url, site.baseUrl());
        {
            // A second entry with the fine page's link: one link, counted once.
            ApiRepository repository(store, std::make_shared<HttpClient>());
            runToEnd(
                repository.createNewEntry(NewEntry{QStringLiteral("Fine again"), site.baseUrl() + "/fine", {}, {}}));
        }
        AppHarness app(store, 400);
        app.waitForLists();
        QVERIFY(askForACheck(app));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));
        const QString summary = QStringLiteral("5 links checked: 1 broken, 2 moved, 1 unsure, 1 fine.");
        QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("jobBarMessage")), "Check links: " + summary, waitMs);

        reportAfterJob(app, waitMs);
        QCOMPARE(textOf(app, QStringLiteral("reportSummary")), summary);
        QStringList counts;
        for (QQuickItem *cell : app.find(QStringLiteral("reportCounts"))->childItems()) {
            if (const QVariant text = cell->property("text"); text.isValid())
                counts << text.toString();
        }
        QCOMPARE(counts,
                 (QStringList{"Broken", "1", "Moved", "2", "Unsure", "1", "Fine", "1",
                              "Skipped (checked in the last 7 days)", "0", "Not checked", "0", "Total", "5"}));
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

    // A check where this computer's network kept a link from being judged, at 400 wide: the
    // bar shows the counts before the sentence on the network, and the report lists the
    // findings first (broken, moved, unsure), then the link not checked, which had no result
    // before and does not claim one is kept.
    void aPartlyJudgedCheckShowsItsCountsAndFindingsFirst()
    {
        TestHttpServer site;
        serveTheLinks(site);
        const auto store = accountWithLinks(m_url, site.baseUrl());
        {
            // The site is reached by its address: no name is looked up, so this one's failing
            // name may be this computer's fault.
            ApiRepository repository(store, std::make_shared<HttpClient>());
            runToEnd(repository.createNewEntry(
                NewEntry{QStringLiteral("Unknown name"), QStringLiteral("https://unknown-name.invalid/"), {}, {}}));
        }
        AppHarness app(store, 400);
        app.waitForLists();
        QVERIFY(askForACheck(app));
        answerDialog(app, QStringLiteral("checkLinksDialog"), QStringLiteral("confirm"));

        const QString counts
            = QStringLiteral("5 of 6 links checked: 1 broken, 2 moved, 1 unsure, 1 fine, 1 not checked.");
        QTRY_VERIFY_WITH_TIMEOUT(textOf(app, QStringLiteral("jobBarMessage")).startsWith("Check links: " + counts),
                                 waitMs);
        // What the bar's lines hold before it cuts the rest off.
        QQuickItem *message = app.find(QStringLiteral("jobBarMessage"));
        const QString text = message->property("text").toString();
        QTextLayout layout(text, message->property("font").value<QFont>());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        int shown = 0;
        for (int line = 0; line < message->property("maximumLineCount").toInt(); ++line) {
            QTextLine laid = layout.createLine();
            if (!laid.isValid())
                break;
            laid.setLineWidth(message->width());
            shown = laid.textStart() + laid.textLength();
        }
        layout.endLayout();
        QVERIFY2(text.indexOf(counts) + counts.size() <= shown, qPrintable(text.left(shown)));

        const JobReportValue report = reportAfterJob(app, waitMs);
        QVERIFY(textOf(app, QStringLiteral("reportSummary")).startsWith(counts));
        QStringList rows;
        for (const ReportItemValue &row : report.rows())
            rows << (row.heading().isEmpty() ? QString() : row.heading() + QStringLiteral(" | ")) + row.outcome() + u' '
                    + row.name();
        QCOMPARE(rows,
                 (QStringList{"Checked, with a note | Broken Gone page", "Moved Moved A", "Moved Moved B",
                              "Unsure Locked page", "Not done, and why | Not checked Unknown name"}));
        QCOMPARE(report.rows().last().reason(),
                 QStringLiteral("This computer seemed to be offline (no site answered, or no name could "
                                "be looked up)."));
        // The screen shows the findings' heading first, under the counts.
        const auto shownText = [&](const QString &text) {
            return app.findVisible([&](QQuickItem *item) { return item->property("text").toString() == text; });
        };
        QTRY_VERIFY(shownText(QStringLiteral("Checked, with a note")));
        QVERIFY(shownText(QStringLiteral("Checked, with a note"))->mapToScene({}).y()
                < shownText(QStringLiteral("Broken · Gone page"))->mapToScene({}).y());
        const QString copied = report.text(QStringLiteral("Check links report"));
        QVERIFY2(copied.contains(QStringLiteral("\nBroken\tGone page\t")) && !copied.contains(QStringLiteral("Done\t")),
                 qPrintable(copied));
        QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
    }

private:
    ServerProcess m_server;
    QString m_url;
};

QTEST_MAIN(LinkHealthScreensTest)
#include "LinkHealthScreensTest.moc"
