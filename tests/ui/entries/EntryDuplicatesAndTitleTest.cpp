// The duplicate hint of the entry forms, the "Duplicates" view of the list and the title
// button of the create form, clicked and typed into in the real window. The page whose title
// is fetched is served by the same local server that stands in for the collection server.
#include "EntryScreenFixture.h"
#include "domain/Entry.h"
#include "Theme.h"

#include <QAccessible>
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
        if (card->property("entry").value<Entry>().name == name) {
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

// What a screen reader announces for the item.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    return face ? face->text(QAccessible::Name) : QString();
}

// Whether the title button says it is fetching (its Stop form).
bool fetching(const EntryScreenFixture &screen)
{
    return screen.find("fetchTitle", screen.topScreen())->property("toolTip").toString()
        == QStringLiteral("Stop fetching the title");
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
        QCOMPARE(screen.topScreen()->property("entry").value<Entry>().id, QStringLiteral("e1"));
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
        QVERIFY(fetching(screen));
        retype(screen, "name", QStringLiteral("My own name"));
        screen.server.releaseHeld();
        QTRY_COMPARE(fieldText(screen, "notes"), QStringLiteral("Recipes for every day"));
        QCOMPARE(fieldText(screen, "name"), QStringLiteral("My own name"));
        QTRY_VERIFY(!spinner->property("active").toBool());
        QVERIFY(!fetching(screen));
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
        QTRY_VERIFY(!fetching(screen));
        screen.server.releaseHeld();
        // Whatever the page answers now is dropped: a later fetch of another page still works.
        screen.server.on("GET", "/page", page(kPage));
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/page"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QTRY_COMPARE(screen.server.requestsTo("GET", "/page").size(), 1);
        QTRY_COMPARE(fieldText(screen, "name"), QStringLiteral("Soup & Bread"));
    }

    // A failed fetch says why in plain words, as a field's supporting text says things: it
    // is no fault of the form, which still saves.
    void failureIsSaidUnderTheField_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("not HTML") << false << "That is not an HTML page (it is \"application/pdf\").";
        QTest::newRow("refused") << true << "The site refused the connection: no web server answers at that address.";
    }
    void failureIsSaidUnderTheField()
    {
        QFETCH(bool, refused);
        QFETCH(QString, error);
        EntryScreenFixture screen;
        screen.server.on("GET", "/file.pdf", page("%PDF-1.4", "application/pdf"));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        QString url = screen.server.baseUrl() + QStringLiteral("/file.pdf");
        if (refused) {
            TestHttpServer gone;
            url = gone.baseUrl() + QStringLiteral("/page");
        }
        openCreatePage(screen);
        retype(screen, "url", url);
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QQuickItem *message = screen.find("titleFetchError", screen.topScreen());
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), error);
        // The colour of a field's supporting text, not the colour of an error.
        QCOMPARE(message->property("color").value<QColor>(), Theme().property("onSurfaceVariant").value<QColor>());
        QCOMPARE(fieldText(screen, "name"), QString());

        // Saving still works: the message is no error of the form.
        retype(screen, "name", QStringLiteral("Kept anyway"));
        screen.click(screen.find("submit", screen.topScreen()));
        QTRY_COMPARE(screen.requestCount("POST", "/api/entries"), 1);
        QTRY_COMPARE(screen.screenDepth(), 1);
    }

    // Editing the URL takes the message away.
    void editingTheUrlClearsTheFailure()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/file.pdf", page("%PDF-1.4", "application/pdf"));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/file.pdf"));
        screen.click(screen.find("fetchTitle", screen.topScreen()));
        QQuickItem *message = screen.find("titleFetchError", screen.topScreen());
        QTRY_VERIFY(message->isVisible());
        screen.typeInto(screen.find("url", screen.topScreen()), QStringLiteral("x"));
        QTRY_VERIFY(!message->isVisible());
    }

    // A page that never answers need not hold the form for the whole time limit: while the
    // fetch runs its button is Stop, which ends it and leaves the fields and no message.
    void stopEndsAFetchThatNeverAnswers()
    {
        EntryScreenFixture screen;
        screen.server.on("GET", "/never", ScriptedAnswer::held(page(kPage)));
        QVERIFY(screen.start(sampleEntries(), tagsJson({})));
        openCreatePage(screen);
        QQuickItem *button = screen.find("fetchTitle", screen.topScreen());
        QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Fetch the page's title"));
        QCOMPARE(accessibleName(button), QStringLiteral("Fetch the page's title"));
        retype(screen, "name", QStringLiteral("Typed first"));
        retype(screen, "url", screen.server.baseUrl() + QStringLiteral("/never"));

        // By keyboard: the focus stays on the button, which is Stop now.
        screen.pressKey(Qt::Key_Tab);
        QTRY_VERIFY(button->hasActiveFocus());
        screen.pressKey(Qt::Key_Return);
        QTRY_COMPARE(screen.server.heldCount(), 1);
        QTRY_VERIFY(fetching(screen));
        QVERIFY(button->hasActiveFocus());
        QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Stop fetching the title"));
        QCOMPARE(accessibleName(button), QStringLiteral("Stop fetching the title"));
        screen.pressKey(Qt::Key_Return);
        QTRY_VERIFY(!fetching(screen));
        QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Fetch the page's title"));
        QVERIFY(!screen.find("titleFetchError", screen.topScreen())->isVisible());
        QCOMPARE(fieldText(screen, "name"), QStringLiteral("Typed first"));
        QCOMPARE(fieldText(screen, "notes"), QString());

        // By pointer, with empty fields.
        retype(screen, "name", QString());
        screen.click(button);
        QTRY_COMPARE(screen.server.heldCount(), 2);
        QTRY_VERIFY(fetching(screen));
        screen.click(button);
        QTRY_VERIFY(!fetching(screen));
        QCOMPARE(fieldText(screen, "name"), QString());
        QCOMPARE(fieldText(screen, "notes"), QString());
        QVERIFY(!screen.find("titleFetchError", screen.topScreen())->isVisible());
        screen.server.releaseHeld();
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
