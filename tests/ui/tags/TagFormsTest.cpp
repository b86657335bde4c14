// The tag creation and edit forms, opened from the tag page and driven as a user would:
// typing, clicking, Enter and Escape in an offscreen window. What the forms send is checked
// twice: as the events TagBloc receives and as the requests that reach a local HTTP server.

#include "SnackBarQueue.h"
#include "domain/Tag.h"
#include "TagPageHarness.h"
#include "TagServer.h"
#include "UiSetup.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QJsonDocument>
#include <QQmlExtensionPlugin>
#include <QTest>

// Drives both tag forms on top of a tag page filled with two tags. Each test builds a harness on
// the server made by init(), opens a form through one of the two openers, acts on it, and then
// looks at the screen count, the events and the requests. Events are mostly compared right after
// the action, while requests and closing screens are waited for, as they need the event loop. A
// screen count of 1 means that the form has closed and the tag page is on top again.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The openers wait for exactly two cards, so a change in the number of tags here has to be made
// there too. The tag "work" has the id t1, which the PUT and DELETE paths of the tests use.
const QByteArray workAndHome = tagListJson({{"t1", "work"}, {"t2", "home"}});

QString errorOf(QQuickItem *field)
{
    return field->property("errorText").toString();
}

// Comparing parsed objects leaves out how the body is written: an accented letter may be sent as
// it is or as an escape. A body that is not a JSON object gives an empty object, which equals none
// that has a name.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TagFormsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and for every data row,
    // so no recorded request carries over.
    void init();
    void cleanup();

    void creationChecksTheNameOnlyOnSubmit();
    void creationSendsTheNameAsTyped_data();
    void creationSendsTheNameAsTyped();
    void submissionClosesBeforeTheServerAnswers();

    void renameSendsTheTagUnderItsNewName_data();
    void renameSendsTheTagUnderItsNewName();
    void renameToNothingIsRefused();
    void leavingTheEditFormSendsNothing_data();
    void leavingTheEditFormSendsNothing();
    void escapeAsksBeforeDiscarding_data();
    void escapeAsksBeforeDiscarding();
    void editFieldIsFilledOnlyWhenOpened();

    void deleteAsksAboutTheStoredName();
    void deleteConfirmationLeavesWithTheEditForm();
    void unansweredDeleteConfirmationKeepsTheForm();

private:
    // Opens the tag page with "work" and "home", then the edit form of "work".
    QQuickItem *openEditFormOfWork(TagPageHarness &harness);
    QQuickItem *openCreationForm(TagPageHarness &harness);

    // Lives from init() to cleanup(). The harnesses are local to the test functions, so they are
    // gone before the server is.
    std::unique_ptr<TestHttpServer> m_server;
};

void TagFormsTest::init()
{
    // These are the default answers; a test that needs another one calls on() again for the same
    // method and path.
    m_server = std::make_unique<TestHttpServer>();
    m_server->on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, workAndHome));
    m_server->on("POST", "/api/tags", tagAnswer("t9", "new"));
    m_server->on("PUT", "/api/tags/t1", tagAnswer("t1", "renamed"));
    m_server->on("DELETE", "/api/tags/t1", ScriptedAnswer::json(200, "{}"));
}

void TagFormsTest::cleanup()
{
    m_server.reset();
}

// Gives null when the cards, the form or the end of the transition do not come in time, so callers
// check the result before using the form.
QQuickItem *TagFormsTest::openCreationForm(TagPageHarness &harness)
{
    // Two cards show that the first load is finished. Tests that change the GET answer after
    // opening a form rely on this, since the new answer can then reach only a later load.
    if (!QTest::qWaitFor([&harness] { return harness.findAll("tagCard").size() == 2; }))
        return nullptr;
    harness.click(harness.find("add"));
    if (!QTest::qWaitFor([&harness] { return harness.topScreen()->objectName() == "TagCreatePage"; })
        || !harness.waitForScreens())
        return nullptr;
    return harness.topScreen();
}

// Takes the same steps as openCreationForm() and gives null in the same cases, but enters through
// a card. If no card is named "work", nothing is clicked and the wait for the form runs out.
QQuickItem *TagFormsTest::openEditFormOfWork(TagPageHarness &harness)
{
    if (!QTest::qWaitFor([&harness] { return harness.findAll("tagCard").size() == 2; }))
        return nullptr;
    // The list of cards is fetched once, before the loop, so the form that opens on the click does
    // not disturb the iteration.
    for (QQuickItem *card : harness.findAll("tagCard")) {
        if (card->property("name").toString() == "work")
            harness.click(card);
    }
    if (!QTest::qWaitFor([&harness] { return harness.topScreen()->objectName() == "TagEditPage"; })
        || !harness.waitForScreens())
        return nullptr;
    return harness.topScreen();
}

void TagFormsTest::creationChecksTheNameOnlyOnSubmit()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openCreationForm(harness);
    QVERIFY(form);
    QCOMPARE(form->property("title").toString(), QStringLiteral("New Tag"));
    QQuickItem *name = harness.find("nameField");
    // Nothing has been clicked in the form yet: the field has to take the focus by itself.
    QTRY_VERIFY(name->hasActiveFocus());

    harness.click(harness.find("submit"));
    QCOMPARE(errorOf(name), QStringLiteral("Please enter some text"));
    QCOMPARE(harness.topScreen(), form);
    // A refused submission must stop before the bloc: the form is still on top and no event was
    // sent.
    QCOMPARE(harness.tagEvents(), QStringList());

    // Typing does not check again: the message stays until the next submission.
    harness.typeInto(name, "work");
    QCOMPARE(errorOf(name), QStringLiteral("Please enter some text"));
    QCOMPARE(harness.tagEvents(), QStringList());

    harness.click(harness.find("submit"));
    // The old message is still up at this point, so it must not block the submission: the text is
    // what gets checked again.
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventCreateTag"}));
    QTRY_COMPARE(harness.screenCount(), 1);
    QTRY_COMPARE(m_server->requestsTo("POST", "/api/tags").size(), 1);
    QCOMPARE(m_server->requestsTo("POST", "/api/tags").first().body, QByteArray(R"({"name":"work"})"));
}

void TagFormsTest::creationSendsTheNameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("submitWith");
    // A single blank counts as a name. A check on the trimmed text would refuse this row, and
    // trimming before sending would fail the next one.
    QTest::newRow("one blank, Submit button") << " "
                                              << "submit";
    QTest::newRow("blanks around, floating Submit") << "  a b  "
                                                    << "submitFab";
    // The quotes must be escaped in the JSON body and the accent must survive the encoding.
    QTest::newRow("quotes and accents, Enter") << "caf\u00e9 \"x\""
                                               << "Enter";
}

void TagFormsTest::creationSendsTheNameAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, submitWith);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QVERIFY(openCreationForm(harness));

    if (submitWith == "Enter") {
        // Keyboard only: the field has the focus as soon as the form shows.
        QTRY_VERIFY(harness.find("nameField")->hasActiveFocus());
        typeText(harness.window(), name);
        harness.pressKey(Qt::Key_Return);
    } else {
        harness.typeInto(harness.find("nameField"), name);
        harness.click(harness.find(submitWith));
    }

    // Exactly one event is expected, whichever way the form was submitted; a second would mean
    // that one action submitted twice.
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventCreateTag"}));
    QTRY_COMPARE(harness.screenCount(), 1);
    QTRY_COMPARE(m_server->requestsTo("POST", "/api/tags").size(), 1);
    QCOMPARE(bodyOf(m_server->requestsTo("POST", "/api/tags").first()), QJsonObject({{"name", name}}));
}

void TagFormsTest::submissionClosesBeforeTheServerAnswers()
{
    // The server keeps this answer back until releaseHeld(), which gives the test time to look at
    // the state in between.
    m_server->on("POST", "/api/tags", ScriptedAnswer::held(tagAnswer("t3", "travel")));
    TagPageHarness harness(signedInStore(*m_server), 400);
    QVERIFY(openCreationForm(harness));
    // Set after the form has opened, when the first load has already shown two cards. Set earlier,
    // it could show three cards before anything was created.
    m_server->on("GET", "/api/tags",
                 ScriptedAnswer::json(200, tagListJson({{"t1", "work"}, {"t2", "home"}, {"t3", "travel"}})));

    harness.typeInto(harness.find("nameField"), "travel");
    // Key_Enter is the key of the number pad, a different code from the Key_Return used in the
    // other tests.
    harness.pressKey(Qt::Key_Enter);
    QTRY_COMPARE(harness.screenCount(), 1);
    QTRY_COMPARE(m_server->heldCount(), 1);
    // The answer is still held here, so the form has closed on the submission alone and the page
    // beneath shows that it is waiting.
    QVERIFY(harness.find("stateSpinner"));
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventCreateTag"}));

    // With the answer out, the tags are loaded again and "travel" makes the third card.
    m_server->releaseHeld();
    QTRY_COMPARE(harness.findAll("tagCard").size(), 3);
}

void TagFormsTest::renameSendsTheTagUnderItsNewName_data()
{
    QTest::addColumn<QString>("submitWith");
    QTest::newRow("Submit button") << "submit";
    QTest::newRow("floating Save") << "saveFab";
    QTest::newRow("Enter") << "Enter";
}

void TagFormsTest::renameSendsTheTagUnderItsNewName()
{
    QFETCH(QString, submitWith);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openEditFormOfWork(harness);
    QVERIFY(form);
    QCOMPARE(form->property("title").toString(), QStringLiteral("Edit Tag"));
    QQuickItem *name = harness.find("nameField");
    QCOMPARE(name->property("text").toString(), QStringLiteral("work"));
    // The form keeps the tag it was opened with in this property, apart from the text of the
    // field.
    QCOMPARE(form->property("tag").value<Tag>().name, QStringLiteral("work"));

    // The text goes in behind what is there: "work" and " trip" give "work trip", the name
    // expected in the request.
    harness.typeInto(name, " trip");
    if (submitWith == "Enter")
        harness.pressKey(Qt::Key_Return);
    else
        harness.click(harness.find(submitWith));

    QCOMPARE(harness.tagEvents(), QStringList({"TagEventSaveTag"}));
    QTRY_COMPARE(harness.screenCount(), 1);
    QTRY_COMPARE(m_server->requestsTo("PUT", "/api/tags/t1").size(), 1);
    // The id comes from the opened tag and must stay t1, since the rename is a PUT to that tag's
    // own path.
    QCOMPARE(m_server->requestsTo("PUT", "/api/tags/t1").first().body, QByteArray(R"({"id":"t1","name":"work trip"})"));
}

void TagFormsTest::renameToNothingIsRefused()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openEditFormOfWork(harness);
    QVERIFY(form);
    QQuickItem *name = harness.find("nameField");
    harness.click(name);
    // The field opens with "work" in it, so all of it is selected and erased to reach the empty
    // name.
    harness.pressKey(Qt::Key_A, Qt::ControlModifier);
    harness.pressKey(Qt::Key_Backspace);
    QCOMPARE(name->property("text").toString(), QString());

    harness.click(harness.find("saveFab"));
    QCOMPARE(errorOf(name), QStringLiteral("Please enter some text"));
    QCOMPARE(harness.topScreen(), form);
    QCOMPARE(harness.tagEvents(), QStringList());
    // The refused text must not leak into the tag that the form holds.
    QCOMPARE(form->property("tag").value<Tag>().name, QStringLiteral("work"));
}

void TagFormsTest::leavingTheEditFormSendsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("back control") << false;
    QTest::newRow("Escape") << true;
}

void TagFormsTest::leavingTheEditFormSendsNothing()
{
    QFETCH(bool, escape);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openEditFormOfWork(harness);
    QVERIFY(form);
    // The name is changed first, so an event sent on leaving would have something to save.
    harness.typeInto(harness.find("nameField"), "-changed");

    if (escape) {
        harness.pressKey(Qt::Key_Escape);
        // With a changed name Escape brings up a question, and the form closes only after
        // "Discard" is chosen.
        QTRY_VERIFY(harness.findByText("Discard"));
        harness.click(harness.findByText("Discard"));
    } else {
        // The back arrow leaves at once, asking nothing.
        harness.click(harness.findByText("Back"));
    }
    QTRY_COMPARE(harness.screenCount(), 1);
    QCOMPARE(harness.tagEvents(), QStringList());
    QTRY_COMPARE(harness.findAll("tagCard").size(), 2);
}

void TagFormsTest::escapeAsksBeforeDiscarding_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");
    QTest::addColumn<bool>("changed");
    // The columns say which form opens, what is typed, how many characters Backspace then removes,
    // and whether the name differs from the one at the start.
    QTest::newRow("new, typed") << false << "trip" << 0 << true;
    QTest::newRow("new, typed and erased") << false << "t" << 1 << false;
    QTest::newRow("edit, typed") << true << "-x" << 0 << true;
    // Typing nothing and erasing one letter turns "work" into "wor".
    QTest::newRow("edit, a letter erased") << true << "" << 1 << true;
    // "work" becomes "works" and then "work" again. The row expects no question, so the texts have
    // to be compared: a flag set by the first keystroke would fail here.
    QTest::newRow("edit, changed back") << true << "s" << 1 << false;
}

// Escape leaves a form at once only when it holds what it opened with: otherwise it asks,
// "Keep editing" (Enter's choice) keeps the name, "Discard" leaves and sends nothing.
void TagFormsTest::escapeAsksBeforeDiscarding()
{
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QFETCH(bool, changed);
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = edit ? openEditFormOfWork(harness) : openCreationForm(harness);
    QVERIFY(form);
    QQuickItem *name = harness.find("nameField");
    harness.typeInto(name, typed);
    for (int i = 0; i < erased; ++i)
        harness.pressKey(Qt::Key_Backspace);
    // The text and the focused item are noted before Escape, to be compared once the question has
    // been answered with "Keep editing".
    const QString text = name->property("text").toString();
    QQuickItem *focused = harness.window()->activeFocusItem();

    harness.pressKey(Qt::Key_Escape);
    // For an unchanged name the test ends in this branch: the form is gone, and the steps below
    // need it open.
    if (!changed) {
        QTRY_COMPARE(harness.screenCount(), 1);
        QVERIFY(!harness.findByText("Discard"));
        QCOMPARE(harness.tagEvents(), QStringList());
        return;
    }
    QTRY_VERIFY(harness.findByText("Keep editing"));
    QVERIFY(harness.findByText("Discard"));
    QCOMPARE(harness.topScreen(), form);

    harness.pressKey(Qt::Key_Return);
    QTRY_VERIFY(!harness.findByText("Discard"));
    QCOMPARE(harness.topScreen(), form);
    QCOMPARE(name->property("text").toString(), text);
    // The question takes the keyboard while it shows, so the focus has to come back for the user
    // to type on.
    QTRY_COMPARE(harness.window()->activeFocusItem(), focused);

    // Asks a second time, which shows that "Keep editing" did not use up the question.
    harness.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(harness.findByText("Discard"));
    harness.click(harness.findByText("Discard"));
    QTRY_COMPARE(harness.screenCount(), 1);
    QVERIFY(!harness.findByText("Discard"));
    QCOMPARE(harness.tagEvents(), QStringList());
    QCOMPARE(m_server->requestsTo("POST", "/api/tags").size(), 0);
    QCOMPARE(m_server->requestsTo("PUT", "/api/tags/t1").size(), 0);
}

void TagFormsTest::editFieldIsFilledOnlyWhenOpened()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QVERIFY(openEditFormOfWork(harness));
    QQuickItem *name = harness.find("nameField");
    harness.typeInto(name, "shop");

    // Widening the window from 400 to 900 makes the page lay itself out again while the form is
    // open on top of it.
    harness.window()->setWidth(900);
    QTRY_COMPARE(harness.page()->width(), 900.0);
    // "work" and "shop" give "workshop". If the field were filled again from the tag, it would be
    // back at "work".
    QCOMPARE(name->property("text").toString(), QStringLiteral("workshop"));
}

void TagFormsTest::deleteAsksAboutTheStoredName()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openEditFormOfWork(harness);
    QVERIFY(form);
    harness.typeInto(harness.find("nameField"), " in progress");

    harness.click(harness.find("delete"));
    SnackBarQueue *bars = harness.snackBars();
    QTRY_VERIFY(bars->isShowing());
    // The field reads "work in progress" by now, but the question names the tag as it is stored,
    // which is what would be deleted.
    QCOMPARE(bars->message(), QStringLiteral("Do you want to delete Tag work?"));
    QCOMPARE(bars->actionLabel(), QStringLiteral("Delete"));
    // The form stays open and usable while the question shows.
    QCOMPARE(harness.topScreen(), form);
    QCOMPARE(harness.tagEvents(), QStringList());
    harness.typeInto(harness.find("nameField"), "!");
    QCOMPARE(harness.find("nameField")->property("text").toString(), QStringLiteral("work in progress!"));

    // Has to be in place before the confirmation, as the load that follows the deletion should
    // find only "home".
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "home"}})));
    harness.click(harness.snackBarAction());
    // The unsaved text is dropped: a deletion is the one event sent, with no save before it.
    QCOMPARE(harness.tagEvents(), QStringList({"TagEventDeleteTag"}));
    QTRY_COMPARE(harness.screenCount(), 1);
    QTRY_COMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 1);
    QTRY_COMPARE(harness.findAll("tagCard").size(), 1);
}

void TagFormsTest::deleteConfirmationLeavesWithTheEditForm()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QVERIFY(openEditFormOfWork(harness));
    harness.click(harness.find("delete"));
    SnackBarQueue *bars = harness.snackBars();
    QTRY_VERIFY(bars->isShowing());

    // The name was not changed, so Escape closes the form at once, without asking about
    // discarding.
    harness.pressKey(Qt::Key_Escape);
    QTRY_COMPARE(harness.screenCount(), 1);
    // The question belongs to the form and goes with it. Left behind, its button would offer to
    // delete a tag whose form is closed.
    QVERIFY(!bars->isShowing());
    QCOMPARE(harness.tagEvents(), QStringList());
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 0);
    // The page beneath is still there and was not closed in the form's place.
    QCOMPARE(harness.topScreen(), harness.page());
}

void TagFormsTest::unansweredDeleteConfirmationKeepsTheForm()
{
    TagPageHarness harness(signedInStore(*m_server), 400);
    QQuickItem *form = openEditFormOfWork(harness);
    QVERIFY(form);
    SnackBarQueue *bars = harness.snackBars();
    // Set before the bar is raised, so that the question runs out after 300 ms and the test need
    // not sit through the usual duration.
    bars->setDuration(300);

    harness.click(harness.find("delete"));
    QTRY_VERIFY(bars->isShowing());
    QTRY_VERIFY(!bars->isShowing());
    // Letting the question run out counts as a no: the form stays, and neither an event nor a
    // request is sent.
    QCOMPARE(harness.topScreen(), form);
    QCOMPARE(harness.tagEvents(), QStringList());
    QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 0);
}

int main(int argc, char *argv[])
{
    // The platform is chosen while QGuiApplication is constructed, so the variable has to be set
    // before that. Offscreen lets the windows work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    TagFormsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TagFormsTest.moc"
