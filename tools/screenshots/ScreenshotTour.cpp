// Renders every screen of Lorvan at one window width into PNG files, signing in to a running
// server as a user would (typing into the login form). Used by screenshots.sh, which starts
// the server and a virtual display.
//
// Usage: lorvan-screenshots SERVER_URL USERNAME PASSWORD OUTPUT_FOLDER WIDTH

#include "AppHarness.h"
#include "SnackBarQueue.h"
#include "TestHttpServer.h"
#include "UiSetup.h"
#include "TaskRunner.h"
#include "domain/Entry.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

class Tour {
public:
    Tour(AppHarness &app, QString folder, int width)
        : m_app(app)
        , m_folder(std::move(folder))
        , m_width(width)
    {
    }

    // Lets animations and pending requests settle, then saves the window.
    void shoot(const QString &name)
    {
        m_app.waitForScreens();
        QTest::qWait(700);
        save(m_app.window()->grabWindow(), name);
    }

    void save(const QImage &image, const QString &name)
    {
        const QString file = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(m_width));
        if (!image.save(file))
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        else
            std::printf("%s\n", qPrintable(file));
    }

    bool waitFor(const QString &objectName, int timeout = 10000)
    {
        return QTest::qWaitFor([&] { return m_app.find(objectName) != nullptr; }, timeout);
    }

    bool clickText(const QString &text)
    {
        QQuickItem *item = m_app.findByText(text);
        if (!item) {
            std::fprintf(stderr, "nothing labelled \"%s\" at width %d\n", qPrintable(text), m_width);
            return false;
        }
        m_app.click(item);
        return true;
    }

    // The first item that is visible and lies inside the window: the page of a hidden tab
    // keeps its items "visible" beside the window.
    bool clickOnScreen(const std::function<bool(QQuickItem *)> &matches, const char *what)
    {
        const qreal windowWidth = m_app.window()->width();
        QQuickItem *item = m_app.findVisible([&](QQuickItem *candidate) {
            if (!matches(candidate))
                return false;
            const QPointF centre = candidate->mapToScene(QPointF(candidate->width() / 2, candidate->height() / 2));
            return centre.x() >= 0 && centre.x() < windowWidth;
        });
        if (!item) {
            std::fprintf(stderr, "nothing like %s on screen at width %d\n", what, m_width);
            return false;
        }
        m_app.click(item);
        return true;
    }

    // The item labelled `text` inside the item named `container`: a fresh account's empty page
    // has an "Import…" of its own, behind the drawer's.
    bool clickTextIn(const QString &container, const QString &text)
    {
        QQuickItem *outer = m_app.find(container);
        return clickOnScreen(
            [&](QQuickItem *item) {
                if (item->property("text").toString() != text)
                    return false;
                for (QQuickItem *up = item; up; up = up->parentItem()) {
                    if (up == outer)
                        return true;
                }
                return false;
            },
            qPrintable(text));
    }

    bool clickTextOnScreen(const QString &text)
    {
        return clickOnScreen([&](QQuickItem *item) { return item->property("text").toString() == text; },
                             qPrintable(text));
    }

    bool clickNamedOnScreen(const QString &objectName)
    {
        return clickOnScreen([&](QQuickItem *item) { return item->objectName() == objectName; },
                             qPrintable(objectName));
    }

    // Presses the confirming button of the open dialog of this objectName (a pop-up: its
    // surface is a child of the dialog object).
    void confirmDialog(const QString &dialog)
    {
        QQuickItem *confirm = m_app.findVisible([&dialog](QQuickItem *item) {
            for (QQuickItem *up = item; up; up = up->parentItem()) {
                if (up->objectName() == dialog || (up->parent() && up->parent()->objectName() == dialog))
                    return item->objectName() == QStringLiteral("confirm");
            }
            return false;
        });
        if (confirm)
            m_app.click(confirm);
        else
            std::fprintf(stderr, "no %s to confirm at width %d\n", qPrintable(dialog), m_width);
    }

    void back()
    {
        m_app.pressKey(Qt::Key_Escape);
        m_app.waitForScreens();
    }

    // Escape on a changed form asks first; `shot` names a picture of the question.
    void discard(const QString &shot = {})
    {
        m_app.pressKey(Qt::Key_Escape);
        if (!QTest::qWaitFor([this] { return m_app.findByText(QStringLiteral("Discard")) != nullptr; }, 5000)) {
            std::fprintf(stderr, "no question before discarding a form at width %d\n", m_width);
            return;
        }
        if (!shot.isEmpty())
            shoot(shot);
        m_app.click(m_app.findByText(QStringLiteral("Discard")));
        m_app.waitForScreens();
    }

private:
    AppHarness &m_app;
    QString m_folder;
    int m_width;
};

// The parts that keep the collection clean: the duplicate hint, the Duplicates view and the
// title button of the create form (its page served by a local server, slow at first so that
// the spinner shows). Leaves one more entry on the server: a copy of the first card's URL.
void tourEntryCleaning(AppHarness &app, Tour &tour)
{
    QQuickItem *card = app.findVisible([](QQuickItem *item) { return item->objectName() == "EntryListCard"; });
    if (!card || !tour.clickTextOnScreen(QStringLiteral("add")))
        return;
    app.waitForScreens();
    const Entry entry = card->property("entry").value<Entry>();
    app.typeInto(app.findByText(QStringLiteral("URL")), entry.url);
    app.typeInto(app.findByText(QStringLiteral("Name")), entry.name + QStringLiteral(" (copy)"));
    tour.shoot(QStringLiteral("entry-duplicate-hint"));
    app.pressKey(Qt::Key_Return);
    app.waitForScreens();
    app.waitForLists();
    if (tour.clickNamedOnScreen(QStringLiteral("duplicates"))) {
        tour.shoot(QStringLiteral("entries-duplicates"));
        tour.clickNamedOnScreen(QStringLiteral("duplicates"));
    }

    TestHttpServer pages;
    const QByteArray page
        = "<html><head><title>Lorvan \xe2\x80\x93 a home for your links</title>"
          "<meta name=description content='Keep, tag and find again the pages you care about.'></head></html>";
    pages.on("GET", "/slow", ScriptedAnswer::held(ScriptedAnswer::text(200, "text/html; charset=utf-8", page)));
    pages.on("GET", "/page.pdf", ScriptedAnswer::text(200, "application/pdf", "%PDF-1.4"));
    if (!tour.clickTextOnScreen(QStringLiteral("add")))
        return;
    app.waitForScreens();
    app.typeInto(app.findByText(QStringLiteral("URL")), pages.baseUrl() + QStringLiteral("/slow"));
    tour.clickNamedOnScreen(QStringLiteral("fetchTitle"));
    if (!QTest::qWaitFor([&pages] { return pages.heldCount() == 1; }, 10000))
        std::fprintf(stderr, "the title button sent no request\n");
    tour.shoot(QStringLiteral("entry-title-fetching"));
    pages.releaseHeld();
    if (!QTest::qWaitFor(
            [&app] { return !app.findByText(QStringLiteral("Name"))->property("text").toString().isEmpty(); }, 10000))
        std::fprintf(stderr, "the title did not arrive\n");
    tour.shoot(QStringLiteral("entry-title-fetched"));
    tour.discard(QStringLiteral("entry-discard-question"));
    // The list may have scrolled its "add" out of view: the floating button is always there.
    if (!tour.clickNamedOnScreen(QStringLiteral("fab")))
        return;
    app.waitForScreens();
    // A port where nothing listens any more: the connection is refused.
    QString refused;
    {
        TestHttpServer gone;
        refused = gone.baseUrl() + QStringLiteral("/page");
    }
    app.typeInto(app.findByText(QStringLiteral("URL")), refused);
    tour.clickNamedOnScreen(QStringLiteral("fetchTitle"));
    tour.waitFor(QStringLiteral("titleFetchError"));
    tour.shoot(QStringLiteral("entry-title-error"));
    tour.discard();
}

// The tag page's Unused view, and a rename to another tag's name: the merge offer, then the
// merge and its report. Merges the second tag card into the first one on the server.
void tourTagMerge(AppHarness &app, Tour &tour)
{
    if (tour.clickNamedOnScreen(QStringLiteral("unusedButton"))) {
        tour.shoot(QStringLiteral("tags-unused"));
        tour.clickNamedOnScreen(QStringLiteral("unusedButton"));
    }
    QList<QQuickItem *> cards;
    app.findVisible([&cards](QQuickItem *item) {
        if (item->objectName() == "tagCard")
            cards.append(item);
        return false;
    });
    if (cards.size() < 2)
        return;
    const QString target = cards.at(0)->property("name").toString();
    app.click(cards.at(1));
    if (!tour.waitFor(QStringLiteral("TagEditPage")))
        return;
    app.waitForScreens();
    QQuickItem *name = app.findByText(QStringLiteral("Name"));
    name->setProperty("text", QString());
    app.typeInto(name, target);
    tour.clickTextOnScreen(QStringLiteral("Submit"));
    tour.waitFor(QStringLiteral("mergeQuestion"));
    tour.shoot(QStringLiteral("tag-merge-offer"));
    tour.clickNamedOnScreen(QStringLiteral("mergeButton"));
    // Done in full, the merge closes the edit page; the job bar tells how it went.
    if (!QTest::qWaitFor([&app] { return app.find(QStringLiteral("TagEditPage")) == nullptr; }, 30000))
        std::fprintf(stderr, "the edit page stayed after the merge\n");
    QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, app.window()->height() / 3));
    tour.shoot(QStringLiteral("tag-merge-done"));
    if (QQuickItem *close = app.find(QStringLiteral("closeJobBar")))
        app.click(close);
}

// Every entry shown picked with Ctrl+A and one tag added to them all through the picker: the
// picker, the job bar while the job runs (grabbed at once when it has counted some, before it
// ends), then the bar and the report when it has ended. Wants a few hundred entries, so that
// the job runs long enough to be caught.
void tourBulkTagging(AppHarness &app, Tour &tour, int width)
{
    // The tags page may still be the one shown.
    tour.clickTextOnScreen(QStringLiteral("Entries"));
    QTest::qWait(300);
    QQuickItem *card = app.findVisible([&app](QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return item->objectName() == "EntryListCard" && centre.x() >= 0 && centre.x() < app.window()->width()
            && centre.y() < app.window()->height();
    });
    if (!card) {
        std::fprintf(stderr, "no entry card to pick at width %d\n", width);
        return;
    }
    // A Ctrl+click gives the grid the keyboard, for Ctrl+A.
    const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
    QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
    if (!tour.clickNamedOnScreen(QStringLiteral("bulkAddTags")) || !tour.waitFor(QStringLiteral("bulkTagHeading")))
        return;
    // A "topic-" tag, narrowed to by the picker's filter: each is on every seventh link, which
    // the job skips and reports; the first folder's tag is on every link created so far and
    // would leave nothing to save.
    QQuickItem *filter = app.find(QStringLiteral("bulkTagFilter"));
    if (!filter)
        return;
    app.typeInto(filter, QStringLiteral("topic-"));
    QTest::qWait(300);
    QQuickItem *option = app.findVisible([&](QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return item->objectName().startsWith(QStringLiteral("bulkTagOption_"))
            && item->property("text").toString().startsWith(QStringLiteral("topic-"))
            && centre.y() < app.window()->height();
    });
    if (!option) {
        std::fprintf(stderr, "no topic tag in the picker at width %d\n", width);
        return;
    }
    app.click(option);
    // The keyboard's row shows its focus ring.
    app.pressKey(Qt::Key_Down);
    QTest::qWait(300);
    tour.shoot(QStringLiteral("entries-add-tags-picker"));
    app.click(app.find(QStringLiteral("bulkTagConfirm")));
    QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, app.window()->height() / 3));
    const bool counting = QTest::qWaitFor(
        [&app] {
            QQuickItem *progress = app.find(QStringLiteral("jobProgress"));
            return progress && progress->property("value").toDouble() > 0.15;
        },
        30000);
    if (counting)
        tour.save(app.window()->grabWindow(), QStringLiteral("entries-add-tags-progress"));
    else
        std::fprintf(stderr, "the tagging job showed no progress at width %d\n", width);
    if (!tour.waitFor(QStringLiteral("viewReport"), 120000)) {
        std::fprintf(stderr, "the tagging job did not end at width %d\n", width);
        return;
    }
    tour.shoot(QStringLiteral("entries-add-tags-done"));
    app.click(app.find(QStringLiteral("viewReport")));
    tour.waitFor(QStringLiteral("JobReportPage"));
    tour.shoot(QStringLiteral("entries-add-tags-report"));
    tour.back();
}

// A browser export of 10,000 links in folders with tags, and a few that are refused.
QByteArray bookmarkFile()
{
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n"
                      "<DT><A HREF=\"javascript:void(0)\">Bookmarklet</A>\n"
                      "<DT><A HREF=\"place:sort=8\">Recently bookmarked</A>\n"
                      "<DT><A HREF=\"https://docs.example/manual#install\">Manual, installation</A>\n";
    for (int folder = 0; folder < 20; ++folder) {
        html += "<DT><H3>Folder " + QByteArray::number(folder) + "</H3>\n<DL><p>\n";
        for (int i = 0; i < 500; ++i) {
            const QByteArray n = QByteArray::number(folder * 500 + i);
            html += "<DT><A HREF=\"https://site.example/page/" + n + "\" TAGS=\"topic-" + QByteArray::number(i % 7)
                + "\">Page " + n + "</A>\n";
        }
        html += "</DL><p>\n";
    }
    return html + "</DL><p>\n";
}

// The import and export screens, in a fresh account of their own, so that the imported links
// never show in the other screens' shots.
// Link health: four entries whose links a local site answers (fine, gone, moved for good,
// behind a sign-in), found with the search, the view turned on (the drawer's item in a narrow
// window), "Check links…" for the entries shown, the view and the report after the check, and
// the contextual bar's menu on the moved one. Leaves the four entries on the server, the view
// off and the search empty.
void tourLinkHealth(AppHarness &app, Tour &tour, const QString &url, const QString &username, const QString &password,
                    int width)
{
    TestHttpServer site;
    for (const QByteArray &method : {QByteArray("HEAD"), QByteArray("GET")}) {
        site.on(method, "/guide", ScriptedAnswer::text(200, "text/html", ""));
        site.on(method, "/new-home", ScriptedAnswer::text(200, "text/html", ""));
        site.on(method, "/talk", ScriptedAnswer::text(404, "text/html", ""));
        site.on(method, "/dashboard", ScriptedAnswer::text(401, "text/html", ""));
        ScriptedAnswer moved = ScriptedAnswer::text(301, "text/html", "");
        moved.headers = {{"Location", "/new-home"}};
        site.on(method, "/old-home", moved);
    }
    {
        ApiRepository repository(std::make_shared<MemorySessionStore>(), std::make_shared<HttpClient>());
        runToEnd(repository.login(username, password, url));
        const std::pair<const char *, const char *> links[] = {{"Field guide", "/guide"},
                                                               {"Conference talk", "/talk"},
                                                               {"Project home", "/old-home"},
                                                               {"Team dashboard", "/dashboard"}};
        for (const auto &[name, path] : links)
            runToEnd(repository.createNewEntry(NewEntry{QStringLiteral("Link check · ") + QString::fromUtf8(name),
                                                        site.baseUrl() + QLatin1String(path),
                                                        QStringLiteral("Kept for the link check."),
                                                        {}}));
    }
    // The tags page may still be the one shown; the page slides in.
    tour.clickTextOnScreen(QStringLiteral("Entries"));
    QTest::qWait(400);
    // Fetched again as "refresh" does; the list may be scrolled past its button.
    QObject *collection = app.engine()->singletonInstance<QObject *>(qmlTypeId("Lorvan", 1, 0, "EntryCollection"));
    const int before = collection->property("entryCount").toInt();
    QMetaObject::invokeMethod(collection, "refresh");
    if (!QTest::qWaitFor([&] { return collection->property("entryCount").toInt() > before; }, 10000))
        std::fprintf(stderr, "the new entries did not arrive at width %d\n", width);
    // The field may be scrolled out of view: it is given the text as typing would give it.
    QPointer<QQuickItem> search = app.find(QStringLiteral("search"));
    if (!search) {
        std::fprintf(stderr, "no search field at width %d\n", width);
        return;
    }
    search->setProperty("text", QStringLiteral("Link check"));
    QTest::qWait(600);
    if (width < 600) {
        app.openDrawer();
        tour.clickNamedOnScreen(QStringLiteral("drawerLinkHealth"));
        // The drawer slides out over the page first.
        if (!QTest::qWaitFor([&app] { return app.find(QStringLiteral("MainDrawer")) == nullptr; }, 5000))
            std::fprintf(stderr, "the drawer stayed open at width %d\n", width);
    } else {
        tour.clickNamedOnScreen(QStringLiteral("linkHealth"));
    }
    if (!tour.waitFor(QStringLiteral("checkLinks")) || !tour.clickNamedOnScreen(QStringLiteral("checkLinks")))
        return;
    tour.shoot(QStringLiteral("link-health-check-dialog"));
    tour.confirmDialog(QStringLiteral("checkLinksDialog"));
    QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, app.window()->height() / 3));
    if (tour.waitFor(QStringLiteral("viewReport"), 60000)) {
        // The view reads the results again once the check has ended.
        const auto heading = [](QQuickItem *item) {
            return item->objectName() == QLatin1String("groupHeading") && item->property("text").toString() == "Broken";
        };
        if (!QTest::qWaitFor([&] { return app.findVisible(heading) != nullptr; }, 10000))
            std::fprintf(stderr, "the view did not show the broken link at width %d\n", width);
        tour.shoot(QStringLiteral("link-health-view"));
        app.click(app.find(QStringLiteral("viewReport")));
        tour.waitFor(QStringLiteral("JobReportPage"));
        tour.shoot(QStringLiteral("link-health-report"));
        tour.back();
        if (QQuickItem *close = app.find(QStringLiteral("closeJobBar")))
            app.click(close);
    }
    const auto movedCard = [](QQuickItem *item) {
        return item->objectName() == "EntryListCard"
            && item->property("entry").value<Entry>().name.endsWith(QStringLiteral("Project home"));
    };
    if (QQuickItem *moved = app.findVisible(movedCard)) {
        const QPointF centre = moved->mapToScene(QPointF(moved->width() / 2, moved->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
        if (tour.clickNamedOnScreen(QStringLiteral("bulkMore"))) {
            tour.shoot(QStringLiteral("link-health-menu"));
            app.pressKey(Qt::Key_Escape);
        }
        tour.clickNamedOnScreen(QStringLiteral("clearSelection"));
    }
    tour.clickNamedOnScreen(QStringLiteral("linkHealth"));
    if (search)
        search->setProperty("text", QString());
    QTest::qWait(600);
}

int importAndExport(AppHarness &app, Tour &tour, const QString &url, int width)
{
    const QString user = QStringLiteral("shots-%1-%2").arg(QCoreApplication::applicationPid()).arg(width);
    const QString password = QStringLiteral("screenshot password");
    {
        ApiRepository repository(std::make_shared<MemorySessionStore>(), std::make_shared<HttpClient>());
        runToEnd(repository.register_(user, password, url));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bookmarks.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bookmarkFile()) < 0)
        return 1;
    file.close();

    // The drawer is still open from the profile screen: its own "Logout".
    tour.clickTextOnScreen(QStringLiteral("Logout"));
    if (!tour.waitFor(QStringLiteral("LoginPage"))) {
        std::fprintf(stderr, "no login page after signing out at width %d\n", width);
        return 1;
    }
    app.findByText(QStringLiteral("Username"))->setProperty("text", QString());
    app.typeInto(app.findByText(QStringLiteral("Username")), user);
    app.findByText(QStringLiteral("Password"))->setProperty("text", QString());
    app.typeInto(app.findByText(QStringLiteral("Password")), password);
    app.pressKey(Qt::Key_Return);
    if (!tour.waitFor(QStringLiteral("mainLayout"))) {
        std::fprintf(stderr, "signing in to the import account failed: %s\n", qPrintable(app.snackBars()->message()));
        return 1;
    }
    app.waitForLists();

    app.openDrawer();
    tour.clickTextIn(QStringLiteral("MainDrawer"), QStringLiteral("Import…"));
    tour.waitFor(QStringLiteral("ImportPage"));
    app.waitForScreens();
    if (!app.chooseFile(path) || !tour.waitFor(QStringLiteral("previewLinks"), 60000)) {
        std::fprintf(stderr, "no import preview at width %d\n", width);
        return 1;
    }
    tour.clickText(QStringLiteral("Turn folder names into tags"));
    QTest::qWait(500);
    tour.shoot(QStringLiteral("import-preview"));

    app.click(app.find(QStringLiteral("startImport")));
    tour.waitFor(QStringLiteral("jobProgress"));
    app.waitForScreens();
    // Back on the home screen, as the user goes on browsing.
    QMetaObject::invokeMethod(app.find(QStringLiteral("MainDrawer")), "close");
    QTest::qWait(400);
    const QImage progress = app.window()->grabWindow();
    tour.save(progress, QStringLiteral("import-progress"));
    // Signing out now asks first; Enter keeps the job running.
    if (tour.clickOnScreen([](QQuickItem *item) { return item->property("toolTip").toString() == "Logout"; }, "Logout")
        && QTest::qWaitFor([&app] { return app.findByText(QStringLiteral("Keep running")) != nullptr; })) {
        QTest::qWait(300);
        tour.save(app.window()->grabWindow(), QStringLiteral("signout-question"));
        app.pressKey(Qt::Key_Return);
    }
    app.click(app.find(QStringLiteral("cancelJob")));
    // The pointer leaves the bar, or the close button in Cancel's place would show its tooltip.
    QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, app.window()->height() / 3));
    if (!tour.waitFor(QStringLiteral("viewReport"), 60000)) {
        std::fprintf(stderr, "the import did not end at width %d\n", width);
        return 1;
    }
    tour.shoot(QStringLiteral("import-done"));
    app.click(app.find(QStringLiteral("viewReport")));
    tour.waitFor(QStringLiteral("JobReportPage"));
    tour.shoot(QStringLiteral("import-report"));
    tour.back();

    QTest::keyClick(app.window(), Qt::Key_E, Qt::ControlModifier);
    tour.waitFor(QStringLiteral("ExportPage"));
    tour.shoot(QStringLiteral("export"));
    tour.back();

    // The links the import created before it was cancelled, a few hundred.
    tourBulkTagging(app, tour, width);
    return 0;
}

int run(const QStringList &args)
{
    const QString url = args.at(1), username = args.at(2), password = args.at(3), folder = args.at(4);
    const int width = args.at(5).toInt();
    QDir().mkpath(folder);

    AppHarness app(std::make_shared<MemorySessionStore>(), width);
    app.window()->setHeight(width > 640 ? 720 : 760);
    Tour tour(app, folder, width);

    tour.shoot(QStringLiteral("login"));
    app.click(app.findByText(QStringLiteral("Login")));
    tour.shoot(QStringLiteral("login-errors"));

    tour.clickText(QStringLiteral("Register"));
    tour.waitFor(QStringLiteral("RegisterPage"));
    app.waitForScreens();
    tour.shoot(QStringLiteral("register"));
    tour.back();

    app.typeInto(app.findByText(QStringLiteral("Url")), url);
    app.typeInto(app.findByText(QStringLiteral("Username")), username);
    app.typeInto(app.findByText(QStringLiteral("Password")), QStringLiteral("not the password"));
    app.pressKey(Qt::Key_Return);
    if (!QTest::qWaitFor([&app] { return app.snackBars()->isShowing(); }, 10000))
        std::fprintf(stderr, "the refused sign-in showed no snack bar\n");
    tour.shoot(QStringLiteral("login-failure"));
    app.snackBars()->dismiss();

    app.typeInto(app.findByText(QStringLiteral("Url")), url);
    app.typeInto(app.findByText(QStringLiteral("Username")), username);
    app.findByText(QStringLiteral("Password"))->setProperty("text", QString());
    app.typeInto(app.findByText(QStringLiteral("Password")), password);
    app.pressKey(Qt::Key_Return);
    if (!tour.waitFor(QStringLiteral("mainLayout"))) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(app.snackBars()->message()));
        return 1;
    }
    app.snackBars()->dismiss();
    app.waitForLists();
    tour.shoot(QStringLiteral("home-entries"));

    if (tour.clickTextOnScreen(QStringLiteral("add"))) {
        tour.shoot(QStringLiteral("entry-create"));
        tour.back();
    }
    QQuickItem *card = app.findVisible([](QQuickItem *item) { return item->objectName() == "EntryListCard"; });
    if (card) {
        app.click(card);
        tour.shoot(QStringLiteral("entry-detail"));
        if (tour.clickText(QStringLiteral("edit"))) {
            tour.shoot(QStringLiteral("entry-edit"));
            tour.back();
        }
        tour.back();
    }

    // Last on this page, since a ticked tag filters the grid: untick it and close the menu.
    if (tour.clickNamedOnScreen(QStringLiteral("tagSelectorField"))) {
        QTest::qWait(300);
        const auto isOption
            = [](QQuickItem *item) { return item->objectName().startsWith(QStringLiteral("tagOption_")); };
        tour.clickOnScreen(isOption, "a tag option");
        tour.shoot(QStringLiteral("tag-selector-open"));
        tour.clickOnScreen(isOption, "a tag option");
        tour.clickNamedOnScreen(QStringLiteral("tagSelectorField"));
        QTest::qWait(300);
    }
    tourEntryCleaning(app, tour);

    // Entries picked with Ctrl+click, the keyboard on the last of them: the contextual bar.
    for (int i = 0; i < 3; ++i) {
        QQuickItem *unpicked = app.findVisible([&app](QQuickItem *item) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            return item->objectName() == "EntryListCard" && !item->property("picked").toBool() && centre.x() >= 0
                && centre.x() < app.window()->width() && centre.y() < app.window()->height();
        });
        if (!unpicked)
            break;
        const QPointF centre = unpicked->mapToScene(QPointF(unpicked->width() / 2, unpicked->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
    }
    app.pressKey(Qt::Key_Right);
    tour.shoot(QStringLiteral("entries-selection"));
    // Deleting them: the confirmation, the job bar when it has ended, its report.
    if (tour.clickNamedOnScreen(QStringLiteral("bulkDelete"))) {
        tour.shoot(QStringLiteral("entries-delete-confirm"));
        tour.confirmDialog(QStringLiteral("confirmEntryDeletion"));
        QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, app.window()->height() / 3));
        if (tour.waitFor(QStringLiteral("viewReport"), 60000)) {
            tour.shoot(QStringLiteral("entries-delete-done"));
            app.click(app.find(QStringLiteral("viewReport")));
            tour.waitFor(QStringLiteral("JobReportPage"));
            tour.shoot(QStringLiteral("entries-delete-report"));
            tour.back();
            if (QQuickItem *close = app.find(QStringLiteral("closeJobBar")))
                app.click(close);
        }
    }
    // The reload after the job took the deleted entries' picks away; any others go now.
    if (app.find(QStringLiteral("clearSelection")))
        tour.clickNamedOnScreen(QStringLiteral("clearSelection"));

    tourLinkHealth(app, tour, url, username, password, width);

    tour.clickText(QStringLiteral("Tags"));
    tour.shoot(QStringLiteral("home-tags"));
    if (tour.clickTextOnScreen(QStringLiteral("add"))) {
        tour.shoot(QStringLiteral("tag-create"));
        tour.back();
    }
    if (tour.clickNamedOnScreen(QStringLiteral("tagCard"))) {
        tour.shoot(QStringLiteral("tag-edit"));
        tour.back();
    }
    tourTagMerge(app, tour);

    app.openDrawer();
    tour.shoot(QStringLiteral("drawer"));
    tour.clickText(QStringLiteral("Profile"));
    tour.waitFor(QStringLiteral("ProfilePage"));
    app.waitForScreens();
    tour.shoot(QStringLiteral("profile"));
    tour.clickText(QStringLiteral("Delete all my data"));
    tour.shoot(QStringLiteral("profile-confirm"));
    tour.back();

    return importAndExport(app, tour, url, width);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: lorvan-screenshots SERVER_URL USERNAME PASSWORD OUTPUT_FOLDER WIDTH\n");
        return 2;
    }
    return run(args);
}
