// The whole program with a signed-in user, on the "Tags" page of the home screen: a tag is
// created, renamed and deleted through the screens, and the entry that carried the deleted
// tag loses it because the entries are loaded again. A local HTTP server plays the
// collection server, its answers following each change.

#include "AppHarness.h"
#include "SnackBarQueue.h"
#include "TagPageHarness.h"
#include "TagServer.h"
#include "UiSetup.h"
#include "bloc/entries/EntriesBloc.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

// Runs the program against a scripted HTTP server and checks each step in three places: the cards
// in the window, the requests the server recorded and the events the harness recorded. The helpers
// read the visible item tree and wait for screens to settle, since a click on a moving screen
// could miss. The server does not work out new lists by itself, so a test replaces the GET answers
// before the click that makes the program load again. Requests and events pile up over a test, and
// are cleared where a later comparison must see one step alone.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The tags are spliced in as raw JSON, so the caller passes a whole array: "[]" gives an entry
// without tags.
QByteArray entriesJson(const QByteArray &tags)
{
    return R"([{"id":"e1","name":"Docs","url":"https://example.org","notes":null,"tags":)" + tags + "}]";
}

// Walks the tree depth first and skips a hidden item with all its children, so cards on a hidden
// tab do not count. The cards come in the order of childItems(), which the comparisons of names
// rely on.
QList<QQuickItem *> tagCards(AppHarness &app)
{
    QList<QQuickItem *> cards;
    // The walk calls itself through this variable, which is why it has a std::function type: a
    // lambda declared with auto could not name itself.
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == "tagCard")
            cards.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(app.window()->contentItem());
    return cards;
}

QStringList namesOf(const QList<QQuickItem *> &cards)
{
    QStringList names;
    for (QQuickItem *card : cards)
        names.append(card->property("name").toString());
    return names;
}

QQuickItem *cardNamed(AppHarness &app, const QString &name)
{
    for (QQuickItem *card : tagCards(app)) {
        if (card->property("name").toString() == name)
            return card;
    }
    return nullptr;
}

// An empty entry list and an entry without tags both give an empty list, because value(0) falls
// back to a default entry. Every other state of the bloc gives the placeholder text, so a test
// waiting for "no tags" is not satisfied by a state that holds no entries at all.
QStringList tagNamesOfFirstEntry(const EntriesBloc &bloc)
{
    QStringList names;
    if (const auto *data = std::get_if<EntriesStateData>(&bloc.state())) {
        for (const Tag &tag : data->entries.value(0).tags)
            names.append(tag.name);
    } else {
        names.append(QStringLiteral("(no entry list)"));
    }
    return names;
}

// The shown item with this objectName inside `scope`, or null.
QQuickItem *findInside(QQuickItem *scope, const QString &objectName)
{
    // Accepting null here lets the result of a failed lookup be passed straight in.
    if (!scope || !scope->isVisible())
        return nullptr;
    if (scope->objectName() == objectName)
        return scope;
    for (QQuickItem *child : scope->childItems()) {
        if (QQuickItem *found = findInside(child, objectName))
            return found;
    }
    return nullptr;
}

// Shows the "Tags" page and waits until it has come to rest beside the rail or under the tabs.
QQuickItem *showTagPage(AppHarness &app)
{
    app.click(app.findByText("Tags"));
    QQuickItem *page = nullptr;
    // The lookup is repeated in every round, so the pointer returned is the one found in the last
    // look. After a timeout the result is null even if a page was found, because it had not come
    // to rest.
    const bool shown = QTest::qWaitFor([&] {
        page = app.find("TagListPage");
        if (!page)
            return false;
        QQuickItem *home = app.find("mainLayout");
        const qreal left = page->mapToScene({0, 0}).x();
        const qreal right = page->mapToScene({page->width(), 0}).x();
        // In a 400 wide window a page as wide as the window rests at left 0 and right 400. Halfway
        // through a slide, at left 150, its right edge is at 550 and the wait goes on. Beside the
        // rail the left edge is above 0, hence the >= instead of a comparison with 0.
        return qFuzzyCompare(right, home->width()) && left >= 0;
    });
    return shown ? page : nullptr;
}

// A screen can be found while the stack is still moving it, so the stack's busy flag must be down
// as well. The result is false after a timeout and has to be checked by the caller.
bool waitForScreen(AppHarness &app, const QString &objectName)
{
    return QTest::qWaitFor([&] {
        QQuickItem *screen = app.find(objectName);
        QQuickItem *stack = app.find(QStringLiteral("lorvanScreenStack"));
        return screen && stack && !stack->property("busy").toBool();
    });
}

} // namespace

class TagEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void createRenameDeleteAndTheEntryLosesTheTag_data();
    void createRenameDeleteAndTheEntryLosesTheTag();
    void shortcutsActOnlyOnTheShownTab();
    void confirmationOutlivesTheTagPage();
};

void TagEndToEndTest::createRenameDeleteAndTheEntryLosesTheTag_data()
{
    // Qt Test pairs this function with the test by its _data suffix and runs the test once for
    // each row, with a new server and program each time.
    QTest::addColumn<int>("width");
    QTest::newRow("tab layout") << 400;
    QTest::newRow("rail layout") << 1024;
}

void TagEndToEndTest::createRenameDeleteAndTheEntryLosesTheTag()
{
    QFETCH(int, width);
    TestHttpServer server;
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "work"}})));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson(R"([{"id":"t1","name":"work"}])")));
    AppHarness app(signedInStore(server), width);
    const auto entries = app.registry().get<EntriesBloc>();
    // The entry must be seen with the tag first, or its absence at the end would prove nothing.
    QTRY_COMPARE(tagNamesOfFirstEntry(*entries), QStringList({"work"}));
    QTRY_VERIFY(app.find("tagCount"));
    QCOMPARE(app.find("tagCount")->property("text").toString(), QStringLiteral("1"));

    QQuickItem *page = showTagPage(app);
    QVERIFY(page);
    QTRY_COMPARE(namesOf(tagCards(app)), QStringList({"work"}));

    // Create "travel".
    server.on("POST", "/api/tags", tagAnswer("t2", "travel"));
    // Set before the form is submitted, so that the load following the creation already finds
    // "travel".
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "work"}, {"t2", "travel"}})));
    app.click(findInside(page, "fab"));
    QVERIFY(waitForScreen(app, "TagCreatePage"));
    app.click(app.find("nameField"));
    typeText(app.window(), "travel");
    app.pressKey(Qt::Key_Return);
    QTRY_COMPARE(namesOf(tagCards(app)), QStringList({"work", "travel"}));
    QVERIFY(waitForScreen(app, "TagListPage"));
    // With no request recorded, value(0) gives an empty one and the comparison fails, where
    // first() would not be allowed on an empty list.
    QCOMPARE(server.requestsTo("POST", "/api/tags").value(0).body, QByteArray(R"({"name":"travel"})"));

    // Rename "work" to "office": the entries are not loaded again for a rename.
    const int entryLoads = server.requestsTo("GET", "/api/entries").size();
    server.on("PUT", "/api/tags/t1", tagAnswer("t1", "office"));
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "office"}, {"t2", "travel"}})));
    app.click(cardNamed(app, "work"));
    QVERIFY(waitForScreen(app, "TagEditPage"));
    QQuickItem *name = app.find("nameField");
    QCOMPARE(name->property("text").toString(), QStringLiteral("work"));
    app.click(name);
    // Selecting all makes the typing replace the old name; without it the field would hold both
    // names.
    QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(app.window(), "office");
    app.click(app.find("saveFab"));
    QTRY_COMPARE(namesOf(tagCards(app)), QStringList({"office", "travel"}));
    QVERIFY(waitForScreen(app, "TagListPage"));
    QCOMPARE(server.requestsTo("PUT", "/api/tags/t1").value(0).body, QByteArray(R"({"id":"t1","name":"office"})"));
    // Compared after the renamed card has shown, when the tags have already been loaded again.
    QCOMPARE(server.requestsTo("GET", "/api/entries").size(), entryLoads);

    // Delete "office" from the grid, after the confirmation: the entry loses the tag.
    server.clearRequests();
    server.on("DELETE", "/api/tags/t1", ScriptedAnswer::json(200, "{}"));
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "travel"}})));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson("[]")));
    app.events().clear();
    QQuickItem *office = cardNamed(app, "office");
    // The card is known here only as a QQuickItem, which has no such signal in C++, so the signal
    // is named by a string.
    QSignalSpy held(office, SIGNAL(pressAndHold()));
    const QPoint centre = office->mapToScene({office->width() / 2, office->height() / 2}).toPoint();
    QTest::mousePress(app.window(), Qt::LeftButton, {}, centre);
    // The button has to stay down while the event loop runs, since a release before the signal
    // would make this a plain click, which opens the edit form.
    QVERIFY(held.wait(5000));
    QTest::mouseRelease(app.window(), Qt::LeftButton, {}, centre);
    QCOMPARE(app.snackBars()->message(), QStringLiteral("Do you want to delete Tag office?"));
    QTRY_VERIFY(app.findByText("Delete"));
    app.click(app.findByText("Delete"));

    QTRY_COMPARE(namesOf(tagCards(app)), QStringList({"travel"}));
    QTRY_COMPARE(tagNamesOfFirstEntry(*entries), QStringList());
    QCOMPARE(app.events(), QStringList({"TagEventDeleteTag", "EntriesEventRefresh"}));
    app.click(app.findByText("Entries"));
    // The counter may not be there yet just after the change of tab. The expression is evaluated
    // again in every round, and the empty string stands in for a missing item so that nothing is
    // read through null.
    QTRY_COMPARE(app.find("tagCount") ? app.find("tagCount")->property("text").toString() : QString(),
                 QStringLiteral("0"));
    QStringList order;
    for (const RecordedRequest &request : server.requests())
        order.append(request.method + ' ' + request.target);
    // The entries are asked for again only once the server has confirmed the deletion.
    QCOMPARE(order.value(0), QStringLiteral("DELETE /api/tags/t1"));
    // The two GET requests may arrive in either order, so the list is sorted, but only after the
    // first request has been checked.
    order.sort();
    QCOMPARE(order, QStringList({"DELETE /api/tags/t1", "GET /api/entries", "GET /api/tags"}));
}

void TagEndToEndTest::shortcutsActOnlyOnTheShownTab()
{
    TestHttpServer server;
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "work"}})));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    AppHarness app(signedInStore(server), 400);
    QTRY_VERIFY(app.find("mainLayout"));
    QTRY_VERIFY(app.events().contains("TagEventRefresh")); // the refreshes of the sign-in
    // What follows compares the complete event list, so the refreshes awaited above must be out of
    // it.
    app.events().clear();

    // "Entries" shows: the keys belong to the entry page; the tag page, alive on the hidden
    // tab, leaves them alone.
    QQuickItem *stack = app.find("lorvanScreenStack");
    app.pressKey(Qt::Key_F5);
    QCOMPARE(app.events(), QStringList({"EntriesEventRefresh"}));
    QTest::keyClick(app.window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(stack->property("currentItem").value<QObject *>()->objectName(), QStringLiteral("EntryCreatePage"));
    app.pressKey(Qt::Key_Escape);
    // Nothing was typed in the creation page, and Escape leaves it without a question: depth 1 is
    // the home screen alone.
    QTRY_COMPARE(stack->property("depth").toInt(), 1);
    QVERIFY(waitForScreen(app, "mainLayout"));

    QVERIFY(showTagPage(app));
    QTRY_COMPARE(namesOf(tagCards(app)), QStringList({"work"}));
    app.events().clear();
    app.pressKey(Qt::Key_F5);
    QCOMPARE(app.events(), QStringList({"TagEventRefresh"}));
    QTest::keyClick(app.window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(stack->property("currentItem").value<QObject *>()->objectName(), QStringLiteral("TagCreatePage"));
}

void TagEndToEndTest::confirmationOutlivesTheTagPage()
{
    TestHttpServer server;
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "work"}, {"t2", "home"}})));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    server.on("DELETE", "/api/tags/t2", ScriptedAnswer::json(200, "{}"));
    AppHarness app(signedInStore(server), 1024);
    QTRY_VERIFY(app.find("mainLayout"));
    QVERIFY(showTagPage(app));
    QTRY_COMPARE(namesOf(tagCards(app)).size(), 2);

    QQuickItem *home = cardNamed(app, "home");
    QSignalSpy held(home, SIGNAL(pressAndHold()));
    const QPoint centre = home->mapToScene({home->width() / 2, home->height() / 2}).toPoint();
    QTest::mousePress(app.window(), Qt::LeftButton, {}, centre);
    QVERIFY(held.wait(5000));
    QTest::mouseRelease(app.window(), Qt::LeftButton, {}, centre);

    // In the rail layout, choosing "Entries" discards the tag page and its cards.
    QPointer<QQuickItem> page = app.find("TagListPage");
    app.click(app.findByText("Entries"));
    // A QPointer turns null when its object is destroyed, so this proves that the page is gone and
    // not merely hidden.
    QTRY_VERIFY(page.isNull());
    QCOMPARE(app.snackBars()->message(), QStringLiteral("Do you want to delete Tag home?"));

    app.events().clear();
    QTRY_VERIFY(app.findByText("Delete"));
    app.click(app.findByText("Delete"));
    // Looks at the first event alone, because a completed deletion brings a refresh of the entries
    // after it.
    QCOMPARE(app.events().value(0), QStringLiteral("TagEventDeleteTag"));
    QTRY_COMPARE(server.requestsTo("DELETE", "/api/tags/t2").size(), 1);
}

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin while it is being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    TagEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TagEndToEndTest.moc"
