// Renaming a tag to another tag's name in the edit form: the choice between renaming anyway
// and merging, the merge's report, and the tag page's "Unused" view; clicked and typed into
// in an offscreen window against a local HTTP server.

#include "TagPageHarness.h"
#include "TagServer.h"
#include "UiSetup.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlExtensionPlugin>
#include <QTest>

// The QML module is linked in statically; this pulls in its plugin, so that "import Lorvan" in the
// harness's window source finds the module's types.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The tags the server starts each test with. "spare" is on none of the entries below, which makes
// it the one card the unused view should show.
const QByteArray kTags = tagListJson({{"t1", "work"}, {"t2", "home"}, {"t3", "spare"}});

// Used both for the entry list and for the answers to saved entries, so the two have the same
// shape. Tags keep the order they are given in.
QByteArray entryJson(const QString &id, const QList<QPair<QString, QString>> &tags)
{
    QJsonArray list;
    for (const auto &[tagId, name] : tags)
        list.append(tagObject(tagId, name));
    const QJsonObject entry{{"id", id},
                            {"name", "Entry " + id},
                            {"url", "https://example.org/" + id},
                            {"notes", QJsonValue::Null},
                            {"tags", list}};
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

// "work" is on e1 and e2, "home" on e2 and e3. Merging "work" into "home" therefore has to change
// e1, must not leave "home" twice on e2, which has both, and has no reason to touch e3.
QByteArray entriesJson()
{
    return "[" + entryJson("e1", {{"t1", "work"}}) + "," + entryJson("e2", {{"t1", "work"}, {"t2", "home"}}) + ","
        + entryJson("e3", {{"t2", "home"}}) + "]";
}

// Reads the tag ids of a saved entry in the order they were sent. A body that is not a JSON
// object, or has no "tags" array, gives an empty list, so a malformed save shows up as a failed
// comparison in the caller.
QStringList tagIdsSaved(const RecordedRequest &request)
{
    QStringList ids;
    for (const QJsonValue &tag : QJsonDocument::fromJson(request.body).object().value("tags").toArray())
        ids.append(tag.toObject().value("id").toString());
    return ids;
}

} // namespace

class TagMergeFormTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function. A new server each time means the request counts
    // start from zero; a test that needs another answer scripts the same method and path again.
    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        m_server->on("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson()));
        m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, kTags));
        // Belongs to the plain rename only. The merge test checks that this request is never made.
        m_server->on("PUT", "/api/tags/t1", tagAnswer("t1", "home"));
        m_server->on("PUT", "/api/entries/e1", ScriptedAnswer::json(200, entryJson("e1", {{"t2", "home"}})));
        m_server->on("PUT", "/api/entries/e2", ScriptedAnswer::json(200, entryJson("e2", {{"t2", "home"}})));
        m_server->on("DELETE", "/api/tags/t1", ScriptedAnswer::json(200, "{}"));
    }
    // Runs after the test function has returned, when its local harness is already gone, so the
    // server outlives the window that talks to it.
    void cleanup() { m_server.reset(); }

    void mergeIsOfferedAndCarriedOut()
    {
        // At a width of 400 the form is saved with "saveFab"; failedSaveIsReported() uses 1024 and
        // the "submit" button, so both layouts are covered.
        TagPageHarness harness(signedInStore(*m_server), 400);
        QVERIFY(openEditFormOf(harness, "work"));
        // No merge panel may show while the name is still the tag's own.
        QVERIFY(!harness.find("mergePanel"));
        renameTo(harness, "home");
        harness.click(harness.find("saveFab"));
        // The choice comes first; nothing was sent.
        QTRY_VERIFY(harness.find("mergeQuestion"));
        QVERIFY(harness.find("mergeQuestion")
                    ->property("text")
                    .toString()
                    .startsWith(QString::fromUtf8("A tag named \u201chome\u201d exists already.")));
        QCOMPARE(harness.tagEvents(), QStringList());
        QCOMPARE(m_server->requestsTo("PUT", "/api/tags/t1").size(), 0);

        // Done in full, the merge leaves nothing to edit: the page closes, and the tag page
        // shows the tags that are left.
        m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t2", "home"}, {"t3", "spare"}})));
        // The shorter tag list has to be scripted before this click: the page may ask for its tags
        // again as soon as the merge ends, and the old answer would bring the "work" card back.
        harness.click(harness.find("mergeButton"));
        // A depth of 1 is the tag page alone; the edit form on top of it made it 2.
        QTRY_COMPARE(harness.screenCount(), 1);
        QTRY_COMPARE(cardNames(harness), QStringList({"home", "spare"}));
        // Each entry carrying "work" saved once with "home" in its place; "work" deleted after.
        QCOMPARE(m_server->requestsTo("PUT", "/api/entries/e1").size(), 1);
        QCOMPARE(tagIdsSaved(m_server->requestsTo("PUT", "/api/entries/e1").first()), QStringList({"t2"}));
        QCOMPARE(m_server->requestsTo("PUT", "/api/entries/e2").size(), 1);
        // e2 started with t1 and t2. Replacing t1 by t2 must give one t2, not two.
        QCOMPARE(tagIdsSaved(m_server->requestsTo("PUT", "/api/entries/e2").first()), QStringList({"t2"}));
        // e3 carried only "home", so the merge has nothing to save there.
        QCOMPARE(m_server->requestsTo("PUT", "/api/entries/e3").size(), 0);
        QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 1);
        // A merge deletes the old tag; renaming it as well would leave two tags called "home".
        QCOMPARE(m_server->requestsTo("PUT", "/api/tags/t1").size(), 0);
    }

    // The choice and the merge's report reach a screen reader as they read on screen.
    void mergeIsReadAsShown()
    {
        // A merge done in full closes the page at once: one that fails keeps its report there.
        m_server->on("PUT", "/api/entries/e2", ScriptedAnswer::json(400, R"({"error":"refused"})"));
        TagPageHarness harness(signedInStore(*m_server), 400);
        QVERIFY(openEditFormOf(harness, "work"));
        renameTo(harness, "home");
        harness.click(harness.find("saveFab"));
        QTRY_VERIFY(harness.find("mergeQuestion"));
        QQuickItem *question = harness.find("mergeQuestion");
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(question);
        QVERIFY2(read, "the merge's explanation is not on the accessibility bus");
        // Compared with the text on screen instead of a fixed string, so the wording can change
        // without the two drifting apart.
        QCOMPARE(read->text(QAccessible::Name), question->property("text").toString());
        harness.click(harness.find("mergeButton"));
        QTRY_VERIFY(harness.find("mergeSummary"));
        QQuickItem *summary = harness.find("mergeSummary");
        read = QAccessible::queryAccessibleInterface(summary);
        QVERIFY2(read, "the merge's summary is not on the accessibility bus");
        // The merge has three steps here: e1 is saved (1 done), e2 is refused (1 failed), and the
        // deletion of "work" is then not tried (1 not attempted).
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("1 of 3 done: 1 failed, 1 not attempted."));
    }

    void failedSaveIsReported()
    {
        // Replaces the answer set in init(). Only e2 is refused; e1 still saves, which gives a
        // merge that is partly done.
        m_server->on("PUT", "/api/entries/e2", ScriptedAnswer::json(400, R"({"error":"refused"})"));
        TagPageHarness harness(signedInStore(*m_server), 1024);
        QVERIFY(openEditFormOf(harness, "work"));
        renameTo(harness, "home");
        harness.click(harness.find("submit"));
        QTRY_VERIFY(harness.find("mergeButton"));
        harness.click(harness.find("mergeButton"));
        QTRY_VERIFY(harness.find("mergeSummary"));
        QCOMPARE(harness.find("mergeSummary")->property("text").toString(),
                 QStringLiteral("1 of 3 done: 1 failed, 1 not attempted."));
        // Not done in full: the page stays with its report until the user closes it.
        QCOMPARE(harness.screenCount(), 2);
        QCOMPARE(harness.topScreen()->objectName(), QStringLiteral("TagEditPage"));
        const QString details = harness.find("mergeDetails")->property("text").toString();
        QVERIFY2(details.contains(QStringLiteral("Failed \u2013 Entry e2 \u2013 https://example.org/e2")),
                 qPrintable(details));
        QVERIFY2(
            details.contains(QStringLiteral("Tag \"work\" \u2013 Kept, because 1 of its entries could not be saved")),
            qPrintable(details));
        // e2 still carries "work" on the server, so the tag has to stay when that entry could not
        // be saved.
        QCOMPARE(m_server->requestsTo("DELETE", "/api/tags/t1").size(), 0);
        harness.click(harness.find("closeMergeButton"));
        QTRY_COMPARE(harness.screenCount(), 1);
    }

    void renameAnywayKeepsTodaysBehaviour()
    {
        TagPageHarness harness(signedInStore(*m_server), 400);
        QVERIFY(openEditFormOf(harness, "work"));
        renameTo(harness, "home");
        // Return in the name field has to lead to the same choice as the save button; the other
        // tests reach it by clicking.
        harness.pressKey(Qt::Key_Return);
        QTRY_VERIFY(harness.find("renameAnywayButton"));
        harness.click(harness.find("renameAnywayButton"));
        // Checked without waiting, since the click itself adds the event to the bloc. The request
        // it causes travels over a socket, so the next check has to wait.
        QCOMPARE(harness.tagEvents(), QStringList({"TagEventSaveTag"}));
        QTRY_COMPARE(m_server->requestsTo("PUT", "/api/tags/t1").size(), 1);
        // The whole body is compared as bytes, so key order and spacing count as well as the
        // values.
        QCOMPARE(m_server->requestsTo("PUT", "/api/tags/t1").first().body, QByteArray(R"({"id":"t1","name":"home"})"));
        QTRY_COMPARE(harness.screenCount(), 1);
        // A plain rename leaves the entries alone: they refer to the tag by its id, t1, which does
        // not change.
        QCOMPARE(m_server->requestsTo("PUT", "/api/entries/e1").size(), 0);
    }

    // Names are compared exactly as typed: "Home" is not "home", so no choice is offered.
    void otherCaseIsARenameAsBefore()
    {
        TagPageHarness harness(signedInStore(*m_server), 400);
        QVERIFY(openEditFormOf(harness, "work"));
        renameTo(harness, "Home");
        harness.click(harness.find("saveFab"));
        // The save event is there right after the click, with no question in between. With the
        // choice on screen this list would still be empty, as in mergeIsOfferedAndCarriedOut().
        QCOMPARE(harness.tagEvents(), QStringList({"TagEventSaveTag"}));
        QTRY_COMPARE(harness.screenCount(), 1);
    }

    // Follows the unused view through its states: all three tags, only the unused one, none with a
    // note saying why, and back to the full list. The note may appear only when the view has no
    // cards.
    void unusedTagsView()
    {
        TagPageHarness harness(signedInStore(*m_server), 400);
        // Waiting for the full list first makes sure the tags have arrived before the view is
        // switched.
        QTRY_COMPARE(cardNames(harness), QStringList({"work", "home", "spare"}));
        QQuickItem *toggle = harness.find("unusedButton");
        QVERIFY(toggle);
        QVERIFY(!harness.find("emptyNote"));
        harness.click(toggle);
        // t1 and t2 each occur on an entry in entriesJson(); t3 does not, so only "spare" is left.
        QTRY_COMPARE(cardNames(harness), QStringList({"spare"}));
        QVERIFY(!harness.find("emptyNote"));
        // The card still deletes its tag after asking; then the view says why it is empty.
        m_server->on("DELETE", "/api/tags/t3", ScriptedAnswer::json(200, "{}"));
        m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, tagListJson({{"t1", "work"}, {"t2", "home"}})));
        // "spare" is the only card at this point, so the first one is the right one. The long
        // press brings up a snack bar, and its action confirms the deletion.
        harness.longPress(harness.findAll("tagCard").first());
        QVERIFY(harness.snackBarAction());
        harness.click(harness.snackBarAction());
        // The two remaining tags are both in use, so the unused view has nothing left to show.
        QTRY_COMPARE(cardNames(harness), QStringList());
        QTRY_VERIFY(harness.find("emptyNote"));
        QCOMPARE(harness.find("emptyNote")->property("text").toString(),
                 QStringLiteral("Every tag is on at least one entry."));
        harness.click(harness.find("unusedButton"));
        // Out of the unused view the remaining tags are back, and "spare" is really gone rather
        // than filtered out.
        QTRY_COMPARE(cardNames(harness), QStringList({"work", "home"}));
        QVERIFY(!harness.find("emptyNote"));
    }

private:
    // Opens the edit form by clicking the card with this name and waits until the form is at rest.
    // Returns false on a timeout, so that the caller's QVERIFY ends the test itself and not just
    // this helper.
    bool openEditFormOf(TagPageHarness &harness, const QString &name)
    {
        // Waits for exactly the three tags of kTags. A test that starts with another number of
        // tags would time out here.
        if (!QTest::qWaitFor([&harness] { return harness.findAll("tagCard").size() == 3; }))
            return false;
        // If no card has the name, nothing is clicked and the wait below runs out. The names in
        // kTags differ, so at most one card is clicked.
        for (QQuickItem *card : harness.findAll("tagCard")) {
            if (card->property("name").toString() == name)
                harness.click(card);
        }
        // The form is the current screen as soon as it starts to slide in. Waiting for the
        // movement to end keeps later clicks from landing where an item was a moment ago.
        return QTest::qWaitFor([&harness] { return harness.topScreen()->objectName() == "TagEditPage"; })
            && harness.waitForScreens();
    }

    // Replaces the whole name the way a user would: the click gives the field the focus, Ctrl+A
    // and Backspace empty it, and the new name is typed. Without the clearing, the new letters
    // would be mixed into the old name.
    void renameTo(TagPageHarness &harness, const QString &name)
    {
        QQuickItem *field = harness.find("nameField");
        harness.click(field);
        harness.pressKey(Qt::Key_A, Qt::ControlModifier);
        harness.pressKey(Qt::Key_Backspace);
        typeText(harness.window(), name);
    }

    // Names of the cards shown, in tree order. The tests compare them as ordered lists, so the
    // order of the cards is checked too.
    static QStringList cardNames(TagPageHarness &harness)
    {
        QStringList names;
        for (QQuickItem *card : harness.findAll("tagCard"))
            names.append(card->property("name").toString());
        return names;
    }

    std::unique_ptr<TestHttpServer> m_server;
};

// Written out instead of using a QtTest main macro, because the platform has to be chosen before
// the application object exists.
int main(int argc, char *argv[])
{
    // Qt reads this variable when QGuiApplication is constructed; set any later it would have no
    // effect. It lets the test run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    TagMergeFormTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "TagMergeFormTest.moc"
