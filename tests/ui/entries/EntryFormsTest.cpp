/*
 * Drives the create and edit forms of entries with real clicks and key presses, and judges them by
 * what the window shows and by the requests that reach the test server. A test starts the fixture
 * with entries and tags, opens a form through the list as a user would, changes fields or tag
 * picks, then leaves by submit, Escape, back arrow or delete. The screen depth tells how many
 * screens that closed, and the request counts and bodies tell what was sent. Shown results can lag
 * behind input, so the tests wait for them with the QTRY macros before checking what must already
 * hold.
 */
#include "EntryScreenFixture.h"
#include "domain/Entry.h"

#include "bloc/tags/TagBloc.h"

#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Pairs of tag id and tag name: toggleTag finds an option by the id, while the closed selector
// shows the names.
const QPair<QString, QString> kWork{"t1", "work"};
const QPair<QString, QString> kHome{"t2", "home"};
const QPair<QString, QString> kRead{"t3", "read"};

// The two entries differ where the edit tests need it: "Recipes" has no notes and one tag,
// "Garden" has notes and two tags.
QByteArray sampleEntries()
{
    return entriesJson({
        {"e1", "Recipes", "https://example.org/recipes", std::nullopt, {kHome}},
        {"e2", "Garden", "https://example.org/garden", QStringLiteral("roses"), {kWork, kHome}},
    });
}

// The error message the field holds now; it is empty when the field was accepted or not yet
// checked.
QString errorOf(const EntryScreenFixture &screen, const char *field)
{
    return screen.find(field, screen.topScreen())->property("errorText").toString();
}

// Replaces the whole text of a form field, as a user selecting all and typing would.
void retype(const EntryScreenFixture &screen, const char *field, const QString &text)
{
    // The click gives the field the focus, which the key presses after it depend on. Deleting the
    // selection first lets an empty text clear the field, and the focus stays there for a key
    // pressed next.
    screen.click(screen.find(field, screen.topScreen()));
    screen.pressKey(Qt::Key_A, Qt::ControlModifier);
    screen.pressKey(Qt::Key_Delete);
    screen.typeText(text);
}

// Flips one tag, so a second call with the same id undoes the first. The menu is opened only when
// it is closed, which lets calls follow one another; it is left for closeTagMenu to close.
void toggleTag(const EntryScreenFixture &screen, const QString &tagId)
{
    QQuickItem *selector = screen.find("tags", screen.topScreen());
    if (!selector->property("menuOpen").toBool()) {
        screen.click(screen.find("tagSelectorField", selector));
        QTRY_VERIFY(selector->property("menuOpen").toBool());
    }
    screen.click(screen.find("tagOption_" + tagId, selector));
}

// Call this only while the menu is open: with the menu closed, Escape goes to the form, which then
// closes or asks about discarding.
void closeTagMenu(const EntryScreenFixture &screen)
{
    screen.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!screen.find("tags", screen.topScreen())->property("menuOpen").toBool());
}

// Waits until the form is the top screen, because the later lookups search whatever screen is on
// top.
void openCreatePage(const EntryScreenFixture &screen)
{
    screen.click(screen.find("add", screen.listPage()));
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
}

// The button of this name in the dialog on screen, or null when no dialog shows.
QQuickItem *shownDialogButton(const EntryScreenFixture &screen, const char *name)
{
    // Items of this name may exist without being shown, so visibility decides and not mere
    // presence.
    for (QQuickItem *button : screen.findAll(name)) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

// Whether a shown item under `root` reads `text`.
bool showsText(const QQuickItem *root, const QString &text)
{
    // A hidden item hides its children too, so the whole branch can be skipped.
    if (!root->isVisible())
        return false;
    if (root->property("text").toString() == text)
        return true;
    // The list is kept in a variable because childItems returns a new one at each call, and begin
    // and end must come from the same list.
    const auto children = root->childItems();
    return std::any_of(children.begin(), children.end(), [&text](QQuickItem *child) { return showsText(child, text); });
}

// The app bar's back arrow of this screen.
QQuickItem *backArrow(QQuickItem *screen)
{
    // The arrow is recognised by its tooltip. The search goes depth first, starts with the item
    // itself and returns the first match, or null.
    if (screen->property("toolTip").toString() == QStringLiteral("Back"))
        return screen;
    for (QQuickItem *child : screen->childItems()) {
        if (QQuickItem *found = backArrow(child))
            return found;
    }
    return nullptr;
}

// Walks up the parents, counting an item as inside itself. A null item gives false, so a window
// without focus fails the check too.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// Goes the user's way from list to detail page to edit form, so the edit form stands at screen
// depth 3. Cards are told apart by entry name, which is why the sample names differ.
void openEditPage(const EntryScreenFixture &screen, const QString &name)
{
    QTRY_VERIFY(screen.shownCardNames().contains(name));
    for (QQuickItem *card : screen.shownCards()) {
        if (card->property("entry").value<Entry>().name == name)
            screen.click(card);
    }
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
    screen.click(screen.find("edit", screen.topScreen()));
    QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryEditPage"));
}

} // namespace

// Each test, and each data row, builds its own fixture, so request counts start afresh and no
// typed text carries over.
class EntryFormsTest : public QObject {
    Q_OBJECT

private slots:
    // An empty form is refused with a message at both required fields and stays open; the second
    // submission passes and must lead to exactly one POST.
    void creationChecksThenSendsOnce()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome, kRead})));
        openCreatePage(screen);
        // Typing starts in "Name", though the click on "add" took the focus.
        QTRY_VERIFY(screen.find("name", screen.topScreen())->hasActiveFocus());

        screen.click(screen.find("submit", screen.topScreen()));
        QCOMPARE(errorOf(screen, "name"), QStringLiteral("Please enter some text"));
        QCOMPARE(errorOf(screen, "url"), QStringLiteral("Please enter a valid url"));
        QCOMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));

        // Two spaces count as text: the name is accepted and is sent untrimmed in the body checked
        // below.
        retype(screen, "name", QStringLiteral("  "));
        retype(screen, "url", QStringLiteral("mailto:someone@example.org"));
        // Picked "read" first, then "work": sent in that order.
        toggleTag(screen, "t3");
        toggleTag(screen, "t1");
        closeTagMenu(screen);
        // Messages stay until the next submission.
        QCOMPARE(errorOf(screen, "name"), QStringLiteral("Please enter some text"));

        // The form can be submitted from a second button as well; the first submission used
        // "submit".
        screen.click(screen.find("submitFab", screen.topScreen()));
        QTRY_COMPARE(screen.screenDepth(), 1);
        QTRY_COMPARE(screen.requestCount("POST", "/api/entries"), 1);
        // Compared byte for byte, so the order of the keys matters as well as that of the tags:
        // "t3" was picked before "t1" and comes first.
        QCOMPARE(
            screen.server.requestsTo("POST", "/api/entries").first().body,
            QByteArray(
                "{\"name\":\"  \",\"url\":\"mailto:someone@example.org\",\"notes\":\"\",\"tag_ids\":[\"t3\",\"t1\"]}"));
        // The list follows the container: it reloads after the change.
        QTRY_VERIFY(screen.requestCount("GET", "/api/entries") >= 2);
    }

    // A URL needs a scheme, whichever it is, and may hold neither a fragment nor a blank. The name
    // is always filled in, so the URL alone decides the outcome.
    void urlRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("bare host") << "example.org" << false;
        QTest::newRow("fragment") << "https://example.org/page#part" << false;
        QTest::newRow("blank inside") << "https://example.org/a b" << false;
        QTest::newRow("not a URI") << "::::" << false;
        QTest::newRow("any scheme") << "ftp://files.example.org/a.txt" << true;
    }
    void urlRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork})));
        openCreatePage(screen);
        retype(screen, "name", QStringLiteral("Link"));
        retype(screen, "url", url);
        screen.pressKey(Qt::Key_Return); // Enter in a single-line field submits

        if (accepted) {
            QTRY_COMPARE(screen.requestCount("POST", "/api/entries"), 1);
            QCOMPARE(screen.screenDepth(), 1);
        } else {
            // Checked without waiting: the refusal is there as soon as the key press has been
            // handled. The name field must stay without a message.
            QCOMPARE(errorOf(screen, "url"), QStringLiteral("Please enter a valid url"));
            QCOMPARE(errorOf(screen, "name"), QString());
            QCOMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryCreatePage"));
            QCOMPARE(screen.requestCount("POST", "/api/entries"), 0);
        }
    }

    // Reloading the tags hides the selector, but the pick made before must still be sent with the
    // form.
    void creationKeepsPicksWhileTagsLoad()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        openCreatePage(screen);
        toggleTag(screen, "t2");
        closeTagMenu(screen);

        // Set up after the first load of the tags has been answered, so it is the refresh below
        // that hangs until releaseHeld.
        screen.server.onNext("GET", "/api/tags",
                             ScriptedAnswer::held(ScriptedAnswer::json(200, tagsJson({kWork, kHome}))));
        screen.registry().get<TagBloc>()->add(TagEventRefresh{});
        // The hidden selector proves that the reload is under way, so the form is filled in and
        // submitted in that state.
        QTRY_VERIFY(!screen.find("tags", screen.topScreen())->isVisible());

        retype(screen, "name", QStringLiteral("N"));
        retype(screen, "url", QStringLiteral("https://n.example"));
        retype(screen, "notes", QStringLiteral("first line"));
        screen.click(screen.find("submit", screen.topScreen()));
        QTRY_COMPARE(screen.requestCount("POST", "/api/entries"), 1);
        QCOMPARE(
            screen.server.requestsTo("POST", "/api/entries").first().body,
            QByteArray("{\"name\":\"N\",\"url\":\"https://n.example\",\"notes\":\"first line\",\"tag_ids\":[\"t2\"]}"));
        screen.server.releaseHeld();
    }

    // Saving closes the edit form and the detail page below it, taking the depth from 3 to 1.
    void editSavesIntoTheEntryAndClosesTwoScreens()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome, kRead})));
        openEditPage(screen, "Recipes");
        QTRY_VERIFY(screen.find("name", screen.topScreen())->hasActiveFocus());
        QCOMPARE(screen.find("name", screen.topScreen())->property("text").toString(), QStringLiteral("Recipes"));
        QCOMPARE(screen.find("url", screen.topScreen())->property("text").toString(),
                 QStringLiteral("https://example.org/recipes"));
        // An entry without notes shows an empty field, and the saved body carries an empty string
        // for it.
        QCOMPARE(screen.find("notes", screen.topScreen())->property("text").toString(), QString());
        QCOMPARE(screen.find("tags", screen.topScreen())
                     ->property("selection")
                     .value<QObject *>()
                     ->property("closedText")
                     .toString(),
                 QStringLiteral("home"));

        // A toggle redraws the form but keeps what was typed.
        retype(screen, "name", QStringLiteral("Soups"));
        // "Recipes" starts with "home" (t2). Adding "read" (t3) and removing "home" leaves "read"
        // alone, as the body below expects.
        toggleTag(screen, "t3");
        toggleTag(screen, "t2");
        closeTagMenu(screen);
        QCOMPARE(screen.find("name", screen.topScreen())->property("text").toString(), QStringLiteral("Soups"));

        screen.click(screen.find("saveFab", screen.topScreen()));
        QTRY_COMPARE(screen.screenDepth(), 1);
        QTRY_COMPARE(screen.requestCount("PUT", "/api/entries/e1"), 1);
        // Unlike the create request, which sends tag_ids, this one carries the entry's id and the
        // tags as objects with id and name.
        QCOMPARE(screen.server.requestsTo("PUT", "/api/entries/e1").first().body,
                 QByteArray("{\"id\":\"e1\",\"name\":\"Soups\",\"url\":\"https://example.org/"
                            "recipes\",\"notes\":\"\",\"tags\":[{\"id\":\"t3\",\"name\":\"read\"}]}"));
    }

    // Picks and text in the form must work on a copy: if they reached the entry itself, the form
    // opened again would show "Changed" and lack the tag "work".
    void leavingTheEditFormChangesNothing()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome, kRead})));
        openEditPage(screen, "Garden");
        toggleTag(screen, "t1");
        closeTagMenu(screen);
        retype(screen, "name", QStringLiteral("Changed"));
        screen.click(backArrow(screen.topScreen()));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));

        // Opened again, the form starts from the entry's stored values.
        screen.click(screen.find("edit", screen.topScreen()));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryEditPage"));
        QCOMPARE(screen.find("name", screen.topScreen())->property("text").toString(), QStringLiteral("Garden"));
        QCOMPARE(screen.find("notes", screen.topScreen())->property("text").toString(), QStringLiteral("roses"));
        QCOMPARE(screen.find("tags", screen.topScreen())
                     ->property("selection")
                     .value<QObject *>()
                     ->property("closedText")
                     .toString(),
                 QStringLiteral("work , home"));
        QCOMPARE(screen.requestCount("PUT", "/api/entries/e2"), 0);
    }

    // Escape leaves a form at once only when it holds what it opened with: otherwise it asks,
    // "Keep editing" (Enter's choice) keeps everything, "Discard" leaves and sends nothing.
    void escapeAsksBeforeDiscarding_data()
    {
        // "edit" picks the form, "change" names what is done to it, and "changed" says whether
        // Escape must ask. The rows that end with the opening values expect no question, so the
        // form has to compare values rather than remember that something was touched.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("new, typed name") << false << "name" << true;
        QTest::newRow("new, picked tag") << false << "pick" << true;
        QTest::newRow("new, tag picked and unpicked") << false << "pick and unpick" << false;
        QTest::newRow("new, untouched") << false << "" << false;
        QTest::newRow("edit, typed notes") << true << "notes" << true;
        QTest::newRow("edit, unpicked tag") << true << "unpick" << true;
        QTest::newRow("edit, name changed back") << true << "name back" << false;
    }
    void escapeAsksBeforeDiscarding()
    {
        QFETCH(bool, edit);
        QFETCH(QString, change);
        QFETCH(bool, changed);
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome, kRead})));
        if (edit)
            openEditPage(screen, "Recipes");
        else
            openCreatePage(screen);
        QQuickItem *form = screen.topScreen();
        // Depth is 2 for the create form and 3 for the edit form; leaving either must take away
        // exactly one screen.
        const int depth = screen.screenDepth();

        if (change == "name")
            retype(screen, "name", QStringLiteral("Typed"));
        else if (change == "name back")
            retype(screen, "name", QStringLiteral("Recipes"));
        else if (change == "notes")
            retype(screen, "notes", QStringLiteral("a note"));
        // This matches "pick", "unpick" and "pick and unpick". "unpick" toggles t2, which
        // "Recipes" has; the other two toggle t3, which is unset at first in the create form they
        // use, and a second toggle restores that.
        if (change.contains("pick")) {
            toggleTag(screen, change == "unpick" ? "t2" : "t3");
            if (change == "pick and unpick")
                toggleTag(screen, "t3");
            closeTagMenu(screen);
        }
        // Taken after the change, to prove later that "Keep editing" lost neither text nor picks.
        const QString name = screen.find("name", form)->property("text").toString();
        const QString tags
            = screen.find("tags", form)->property("selection").value<QObject *>()->property("closedText").toString();

        // Escape is delivered to the item with the focus, so that item must lie in the form. It is
        // remembered because the focus has to return to it after the dialog.
        QQuickItem *focused = screen.window()->activeFocusItem();
        QVERIFY(isInside(focused, form));
        screen.pressKey(Qt::Key_Escape);
        if (!changed) {
            QTRY_COMPARE(screen.screenDepth(), depth - 1);
            QCOMPARE(shownDialogButton(screen, "confirm"), nullptr);
            return;
        }
        QTRY_VERIFY(shownDialogButton(screen, "confirm"));
        QVERIFY(showsText(screen.window()->contentItem(), QStringLiteral("Discard changes?")));
        QCOMPARE(shownDialogButton(screen, "dismiss")->property("text").toString(), QStringLiteral("Keep editing"));
        QCOMPARE(shownDialogButton(screen, "confirm")->property("text").toString(), QStringLiteral("Discard"));
        QCOMPARE(screen.topScreen(), form);

        // Enter takes the safe choice; the form is as it was and has the focus again.
        screen.pressKey(Qt::Key_Return);
        QTRY_COMPARE(shownDialogButton(screen, "confirm"), nullptr);
        QCOMPARE(screen.topScreen(), form);
        QCOMPARE(screen.find("name", form)->property("text").toString(), name);
        QCOMPARE(screen.find("tags", form)->property("selection").value<QObject *>()->property("closedText").toString(),
                 tags);
        QTRY_COMPARE(screen.window()->activeFocusItem(), focused);

        // The question must come again after it was declined once; this time the discard button is
        // clicked.
        screen.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(shownDialogButton(screen, "confirm"));
        screen.click(shownDialogButton(screen, "confirm"));
        QTRY_COMPARE(screen.screenDepth(), depth - 1);
        QCOMPARE(shownDialogButton(screen, "confirm"), nullptr);
        QCOMPARE(screen.requestCount("POST", "/api/entries"), 0);
        QCOMPARE(screen.requestCount("PUT", "/api/entries/e1"), 0);
    }

    // The app bar's back arrow closes at once, changed or not, as it always has.
    void backArrowLeavesAChangedFormAtOnce()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork})));
        openCreatePage(screen);
        // The same change makes Escape ask in escapeAsksBeforeDiscarding.
        retype(screen, "name", QStringLiteral("Typed"));
        screen.click(backArrow(screen.topScreen()));
        QTRY_COMPARE(screen.screenDepth(), 1);
        QCOMPARE(shownDialogButton(screen, "confirm"), nullptr);
        QCOMPARE(screen.requestCount("POST", "/api/entries"), 0);
    }

    // Deletion has to be confirmed in the snack bar. Letting it time out changes nothing; pressing
    // its action deletes the entry and returns to the detail page, not to the list.
    void editDeletionAsksAndClosesOneScreen()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        // Short, so that the wait for the unanswered question to disappear is brief.
        screen.setSnackBarDuration(300);
        openEditPage(screen, "Garden");
        retype(screen, "name", QStringLiteral("Typed but not saved"));

        screen.click(screen.find("delete", screen.topScreen()));
        // The question names the stored entry, "Garden", and not the text typed into the name
        // field.
        QCOMPARE(screen.snackBarMessage(), QStringLiteral("Do you want to delete Entry Garden?"));
        QTRY_COMPARE(screen.snackBarMessage(), QString()); // timed out: nothing happens
        QCOMPARE(screen.requestCount("DELETE", "/api/entries/e2"), 0);
        QCOMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryEditPage"));

        // Long enough for the action to be pressed before the message goes away.
        screen.setSnackBarDuration(4000);
        screen.click(screen.find("delete", screen.topScreen()));
        screen.pressSnackBarAction();
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QCOMPARE(screen.screenDepth(), 2);
        QTRY_COMPARE(screen.requestCount("DELETE", "/api/entries/e2"), 1);
        // The name typed before must not be saved on the way out.
        QCOMPARE(screen.requestCount("PUT", "/api/entries/e2"), 0);
    }
};

// Supplies main and runs the private slots as tests. The class is declared in a source file, so
// the moc output has to be included after it.
QTEST_MAIN(EntryFormsTest)
#include "EntryFormsTest.moc"
