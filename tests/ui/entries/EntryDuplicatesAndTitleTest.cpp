// The duplicate hint of the entry forms, the "Duplicates" view of the list and the title
// button of the create form, clicked and typed into in the real window. The page whose title
// is fetched is served by the same local server that stands in for the collection server.
#include "EntryScreenFixture.h"

#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

QByteArray sampleEntries()
{
    return entriesJson({
        {"e1", "Recipes", "https://example.org/recipes", std::nullopt, {}},
        {"e2", "Garden", "https://example.org/garden", QStringLiteral("roses"), {}},
        {"e3", "Recipes again", "HTTPS://Example.org:443/recipes", std::nullopt, {}},
        {"e4", "Recipes with a query", "https://example.org/recipes?page=2", std::nullopt, {}},
        {"e5", "Garden again", "https://EXAMPLE.ORG/garden", std::nullopt, {}},
    });
}

void retype(const EntryScreenFixture &screen, const char *field, const QString &text)
{
    screen.click(screen.find(field, screen.topScreen()));
    screen.pressKey(Qt::Key_A, Qt::ControlModifier);
    screen.pressKey(Qt::Key_Delete);
    screen.typeText(text);
}

void openCreatePage(const EntryScreenFixture &screen)
{
    screen.click(screen.find("add", screen.listPage()));
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
}

void openEditPage(const EntryScreenFixture &screen, const QString &name)
{
    QTRY_VERIFY(screen.shownCardNames().contains(name));
    for (QQuickItem *card : screen.shownCards()) {
        if (card->property("entry").toMap().value("name").toString() == name) {
            screen.click(card);
            break;
        }
    }
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
    screen.click(screen.find("edit", screen.topScreen()));
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryEditPage"));
}

bool hintShown(const EntryScreenFixture &screen)
{
    QQuickItem *hint = screen.find("duplicateHint", screen.topScreen());
    return hint && hint->isVisible();
}

QString hintText(const EntryScreenFixture &screen)
{
    return screen.find("duplicateText", screen.topScreen())->property("text").toString();
}

QString fieldText(const EntryScreenFixture &screen, const char *field)
{
    return screen.find(field, screen.topScreen())->property("text").toString();
}

ScriptedAnswer page(QByteArray body, QByteArray contentType = "text/html; charset=utf-8")
{
    return ScriptedAnswer::text(200, std::move(contentType), std::move(body));
}

const QByteArray kPage = "<html><head><title>  Soup &amp; Bread  </title>"
                         "<meta name=description content='Recipes for every day'></head></html>";

} // namespace

class EntryDuplicatesAndTitleTest : public QObject {
    Q_OBJECT

private slots:
    // The hint comes and goes with the URL as typed, names the entry that has it, and opens it.
    void hintInTheCreateForm()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        QVERIFY(!hintShown(screen));
        const qreal notesY = screen.find("notes", screen.topScreen())->mapToScene({0, 0}).y();

        retype(screen, "url", QStringLiteral("https://example.org/gard"));
        QVERIFY(!hintShown(screen));
        screen.typeText(QStringLiteral("en"));
        QTRY_VERIFY(hintShown(screen));
        QCOMPARE(hintText(screen), QStringLiteral("Already in your collection as \u201cGarden\u201d."));
        // Another query is another address.
        retype(screen, "url", QStringLiteral("https://example.org/garden?x"));
        QTRY_VERIFY(!hintShown(screen));
        // The form's other fields are back where they were without the hint.
        QTRY_COMPARE(screen.find("notes", screen.topScreen())->mapToScene({0, 0}).y(), notesY);

        retype(screen, "url", QStringLiteral("http://other.example/"));
        QVERIFY(!hintShown(screen));
        retype(screen, "url", QStringLiteral("https://EXAMPLE.org/recipes"));
        QTRY_VERIFY(hintShown(screen));
        QCOMPARE(hintText(screen), QStringLiteral("Already in your collection as \u201cRecipes\u201d."));
        // It never blocks saving; here the user opens the entry that has the URL instead.
        // The fields below make room for the hint (the layout moves them before the next
        // frame); until then the tag selector lies over it.
        QQuickItem *tags = screen.find("tags", screen.topScreen());
        QQuickItem *urlNotes = screen.find("urlNotes", screen.topScreen());
        QTRY_VERIFY(tags->mapToScene({0, 0}).y() >= urlNotes->mapToScene({0, urlNotes->height()}).y());
        screen.click(screen.find("openDuplicate", screen.topScreen()));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QCOMPARE(screen.topScreen()->property("entry").toMap().value("id").toString(), QStringLiteral("e1"));
        QCOMPARE(screen.requestCount("POST", "/api/entries"), 0);
    }

    // The edit form leaves the entry itself out: a hint only for another entry's URL.
    void hintInTheEditForm()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson({
                                 {"e1", "Recipes", "https://example.org/recipes", std::nullopt, {}},
                                 {"e2", "Garden", "https://example.org/garden", std::nullopt, {}},
                             }),
                             tagsJson({})));
        openEditPage(screen, QStringLiteral("Recipes"));
        QVERIFY(!hintShown(screen));
        retype(screen, "url", QStringLiteral("https://Example.org:443/recipes"));
        QVERIFY(!hintShown(screen));
        retype(screen, "url", QStringLiteral("https://example.org/garden"));
        QTRY_VERIFY(hintShown(screen));
        QCOMPARE(hintText(screen), QStringLiteral("Already in your collection as \u201cGarden\u201d."));
        // Saving still works, with the URL as typed.
        screen.click(screen.find("submit", screen.topScreen()));
        QTRY_COMPARE(screen.requestCount("PUT", "/api/entries/e1"), 1);
    }

    void duplicatesView()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        QTRY_COMPARE(screen.shownCardNames().size(), 5);
        QQuickItem *toggle = screen.find("duplicates", screen.listPage());
        QVERIFY(toggle);
        const QPointF searchAt = screen.find("search", screen.listPage())->mapToScene({0, 0});
        screen.click(toggle);
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes", "Recipes again", "Garden", "Garden again"}));
        QVERIFY(toggle->property("checked").toBool());
        // The search still narrows the view.
        screen.click(screen.find("search", screen.listPage()));
        screen.typeText(QStringLiteral("again"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Recipes again", "Garden again"}));
        QQuickItem *note = screen.find("emptyNote", screen.listPage());
        QVERIFY(!note->isVisible());
        // A search that leaves no duplicate says so, rather than showing an empty page.
        retype(screen, "search", QStringLiteral("query"));
        QTRY_VERIFY(screen.shownCardNames().isEmpty());
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), QStringLiteral("No two of the entries that match share a URL."));
        retype(screen, "search", QString());
        QTRY_COMPARE(screen.shownCardNames().size(), 4);
        QVERIFY(!note->isVisible());
        screen.click(toggle);
        QTRY_COMPARE(screen.shownCardNames(),
                     QStringList({"Recipes", "Garden", "Recipes again", "Recipes with a query", "Garden again"}));
        QCOMPARE(screen.find("search", screen.listPage())->mapToScene({0, 0}), searchAt);
    }

    // The button fills the empty fields from the page; it sends nothing of the user's along.
    void titleFillsEmptyFields()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/page", page(kPage));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/page"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QTRY_COMPARE(fieldText(screen, "name"), QStringLiteral("Soup & Bread"));
        QCOMPARE(fieldText(screen, "notes"), QStringLiteral("Recipes for every day"));
        const QList<RecordedRequest> fetched = screen.server.requestsTo("GET", "/page");
        QCOMPARE(fetched.size(), 1);
        QVERIFY(!fetched.first().hasHeader("Authorization"));
        QVERIFY(!fetched.first().hasHeader("Cookie"));
        // The API calls of the same server did carry the token.
        QVERIFY(screen.server.requestsTo("GET", "/api/entries").first().header("Authorization").startsWith("Bearer "));
        // Nothing is saved until the user submits.
        QCOMPARE(screen.requestCount("POST", "/api/entries"), 0);
    }

    // Text typed before or while the fetch runs stays; only what is still empty is filled.
    void titleNeverOverwritesWhatWasTyped()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/slow", ScriptedAnswer::held(page(kPage)));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/slow"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QTRY_COMPARE(screen.server.heldCount(), 1);
        QQuickItem *spinner = screen.find("fetchTitleSpinner", screen.topScreen());
        QVERIFY(spinner->property("active").toBool());
        QVERIFY(!screen.find("fetchTitle", screen.topScreen())->isVisible());
        retype(screen, "name", QStringLiteral("My own name"));
        screen.server.releaseHeld();
        QTRY_COMPARE(fieldText(screen, "notes"), QStringLiteral("Recipes for every day"));
        QCOMPARE(fieldText(screen, "name"), QStringLiteral("My own name"));
        QTRY_VERIFY(!spinner->property("active").toBool());
    }

    // Editing the URL cancels the fetch: its title belongs to the old address.
    void editingTheUrlCancels()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/slow", ScriptedAnswer::held(page(kPage)));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/slow"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QTRY_COMPARE(screen.server.heldCount(), 1);
        screen.typeInto(screen.find("url", screen.topScreen()), QStringLiteral("x"));
        QTRY_VERIFY(screen.find("fetchTitle", screen.topScreen())->isVisible());
        screen.server.releaseHeld();
        // Whatever the page answers now is dropped: a later fetch of another page still works.
        screen.server.on("GET", "/page", page(kPage));
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/page"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QTRY_COMPARE(screen.server.requestsTo("GET", "/page").size(), 1);
        QTRY_COMPARE(fieldText(screen, "name"), QStringLiteral("Soup & Bread"));
    }

    void failureIsSaidUnderTheField()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/file.pdf", page("%PDF-1.4", "application/pdf"));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/file.pdf"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QQuickItem *error = screen.find("titleFetchError", screen.topScreen());
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(),
                 QStringLiteral("That is not an HTML page (it is \"application/pdf\")."));
        QCOMPARE(fieldText(screen, "name"), QString());
        // Editing the URL takes the message away.
        screen.typeInto(screen.find("url", screen.topScreen()), QStringLiteral("x"));
        QTRY_VERIFY(!error->isVisible());
    }

    // Only the create form has the button; the edit form's URL field is as it was.
    void editFormHasNoTitleButton()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openEditPage(screen, QStringLiteral("Garden"));
        QVERIFY(!screen.find("fetchTitle", screen.topScreen())->isVisible());
    }
};

QTEST_MAIN(EntryDuplicatesAndTitleTest)
#include "EntryDuplicatesAndTitleTest.moc"
