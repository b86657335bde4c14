/*
 * Drives the entry list and the detail page as a user would, with clicks, long presses and keys,
 * and checks what is shown and which requests reach the scripted server. Each test builds its own
 * EntryScreenFixture and feeds it entries and tags, then waits for a card before touching it.
 * Cards are found by entry name and their parts by object name. Deletion runs through a question
 * in the snack bar: a DELETE request may follow only once its action is pressed.
 */
#include "EntryScreenFixture.h"
#include "domain/Entry.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Id and name. The same pairs go into the entries and into the tag list, so the ids agree in both
// answers.
const QPair<QString, QString> kWork{"t1", "work"};
const QPair<QString, QString> kHome{"t2", "home"};

// Plain has neither notes nor tags, and its link lacks a scheme, so it covers the empty cases.
// Recipes has both, and Garden is the one that remains when the list is filtered by its name.
QByteArray sampleEntries()
{
    return entriesJson({
        {"e1", "Plain", "example.org/no-scheme", std::nullopt, {}},
        {"e2", "Recipes", "https://example.org/recipes", QStringLiteral("Soup and bread"), {kHome, kWork}},
        {"e3", "Garden", "https://example.org/garden", QStringLiteral("roses"), {kWork}},
    });
}

// Receives what the program hands to the system's URL opener.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to be a slot, because QDesktopServices calls the handler by its name.
    void open(const QUrl &url) { urls.append(url); }
};

// Looks only at the cards now shown and gives null if none fits, so the tests also use it to wait
// for the list to load. They look a card up again for each action instead of keeping the pointer,
// since the grid may be drawn anew.
QQuickItem *cardNamed(const EntryScreenFixture &screen, const QString &name)
{
    for (QQuickItem *card : screen.shownCards()) {
        if (card->property("entry").value<Entry>().name == name)
            return card;
    }
    return nullptr;
}

// The marker keeps an absent item apart from one whose text is empty: Plain's subtitle must exist
// and be empty, and a missing one fails the comparison.
QString textOf(const EntryScreenFixture &screen, const char *objectName, QObject *within)
{
    QQuickItem *item = screen.find(objectName, within);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

class EntryCardAndDetailTest : public QObject {
    Q_OBJECT

private slots:
    void cardShowsTheEntry()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        QTRY_VERIFY(cardNamed(screen, "Recipes"));

        QQuickItem *recipes = cardNamed(screen, "Recipes");
        QCOMPARE(textOf(screen, "title", recipes), QStringLiteral("Recipes"));
        QCOMPARE(textOf(screen, "subtitle", recipes), QStringLiteral("Soup and bread"));
        QCOMPARE(textOf(screen, "tagCount", recipes), QStringLiteral("2"));
        // What a screen reader gets: the entry's name as the name and its notes as the
        // description.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(recipes);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Recipes"));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Soup and bread"));

        QQuickItem *plain = cardNamed(screen, "Plain");
        QCOMPARE(textOf(screen, "subtitle", plain), QString());
        QCOMPARE(textOf(screen, "tagCount", plain), QStringLiteral("0"));
    }

    void linkButtonOpensTheLinkOnly()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        OpenedLinks opened;
        // URL handlers hold for the whole process and point at a local object, so both are taken
        // off again at the end of the test. Until then no browser is started.
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
        QTRY_VERIFY(cardNamed(screen, "Recipes"));

        screen.click(screen.find("openLink", cardNamed(screen, "Recipes")));
        QTRY_COMPARE(opened.urls, QList<QUrl>({QUrl("https://example.org/recipes")}));
        // The button lies on the card, and its click must not also count as a click on the card,
        // which would open the detail page.
        QCOMPARE(screen.screenDepth(), 1);

        // A link without a scheme names nothing to open: nothing happens, nothing is shown.
        screen.click(screen.find("openLink", cardNamed(screen, "Plain")));
        // Still the one link from before. Without a scheme, the text parses as a relative URL,
        // which no handler is registered for.
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(screen.screenDepth(), 1);
        QCOMPARE(screen.snackBarMessage(), QString());
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }

    // Asks twice: the first question is left to run out and must delete nothing, the second is
    // answered and must delete once.
    void cardDeletionAsksFirst()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        // Short, so that the unanswered question disappears within the time the test waits for it.
        screen.setSnackBarDuration(300);
        QTRY_VERIFY(cardNamed(screen, "Recipes"));

        screen.longPress(cardNamed(screen, "Recipes"));
        QCOMPARE(screen.snackBarMessage(), QStringLiteral("Do you want to delete Entry Recipes?"));
        QCOMPARE(screen.screenDepth(), 1); // a long press does not open the entry
        QTRY_COMPARE(screen.snackBarMessage(), QString());
        QCOMPARE(screen.requestCount("DELETE", "/api/entries/e2"), 0);

        screen.longPress(cardNamed(screen, "Recipes"));
        screen.pressSnackBarAction();
        QTRY_COMPARE(screen.requestCount("DELETE", "/api/entries/e2"), 1);
        QCOMPARE(screen.server.requestsTo("DELETE", "/api/entries/e2").size(), 1);
    }

    // The question must keep hold of the entry itself, not of the card that raised it, as that
    // card is gone when the answer comes.
    void cardConfirmationOutlivesTheCard()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        QTRY_VERIFY(cardNamed(screen, "Recipes"));
        screen.longPress(cardNamed(screen, "Recipes"));

        // The grid is drawn again without the card before the user answers.
        screen.typeInto(screen.find("search", screen.listPage()), QStringLiteral("garden"));
        // Waits until the Recipes card has really left the grid; only then does the answer test
        // anything.
        QTRY_COMPARE(screen.shownCardNames(), QStringList({"Garden"}));
        QCOMPARE(screen.snackBarMessage(), QStringLiteral("Do you want to delete Entry Recipes?"));
        screen.pressSnackBarAction();
        QTRY_COMPARE(screen.requestCount("DELETE", "/api/entries/e2"), 1);
        // Garden is the only card shown at this point, so a deletion that went by the visible card
        // would hit e3.
        QCOMPARE(screen.requestCount("DELETE", "/api/entries/e3"), 0);
    }

    void detailPageShowsEverything()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        QTRY_VERIFY(cardNamed(screen, "Recipes"));

        screen.click(cardNamed(screen, "Recipes"));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QQuickItem *detail = screen.topScreen();
        QCOMPARE(detail->property("title").toString(), QStringLiteral("Entry Recipes"));
        QCOMPARE(textOf(screen, "name", detail), QStringLiteral("Recipes"));
        QCOMPARE(textOf(screen, "url", detail), QStringLiteral("https://example.org/recipes"));
        QCOMPARE(textOf(screen, "notes", detail), QStringLiteral("Soup and bread"));
        QQuickItem *strip = screen.find("tagStrip", detail);
        QCOMPARE(strip->height(), 50.0);
        QStringList chips;
        for (QQuickItem *chip : screen.findAll("tagChip", strip))
            chips.append(chip->property("text").toString());
        // The entry names home before work while the tag list has them the other way round; the
        // chips are expected in the entry's order.
        QCOMPARE(chips, QStringList({"home", "work"}));

        screen.click(screen.find("edit", detail));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryEditPage"));
        // Escape closes one page at a time: from editing back to the detail page, and from there
        // to the list.
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(screen.screenDepth(), 1);

        screen.click(cardNamed(screen, "Plain"));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        // Null notes must show as empty text. Since a missing item would read "<missing>", this
        // also proves that the field is there.
        QCOMPARE(textOf(screen, "notes", screen.topScreen()), QString());
    }

    // In a window 400 wide a tag's chip keeps its name to one line inside the strip, cut at its
    // end rather than broken at a hyphen or run off the window; it is read out whole.
    void aLongTagNameKeepsItsChipInTheStrip()
    {
        // Far too long for the window and full of hyphens, which are the places where a wrapping
        // text would break.
        const QString name = QStringLiteral("self-hosted-home-server-and-network-notes-for-the-weekend");
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson({{"e1", "Lab", "https://example.org/lab", std::nullopt, {{"t9", name}}}}),
                             tagsJson({{"t9", name}}), {400, 720}));
        QTRY_VERIFY(cardNamed(screen, "Lab"));
        screen.click(cardNamed(screen, "Lab"));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QQuickItem *strip = screen.find("tagStrip", screen.topScreen());
        QQuickItem *chip = screen.find("tagChip", strip);
        QVERIFY(chip);
        QCOMPARE(chip->property("text").toString(), name);
        // The chip's rectangle is converted to the strip's coordinates, so its position counts as
        // well as its width: a chip narrower than the strip could still stick out if it began too
        // far right.
        QVERIFY2(chip->mapRectToItem(strip, QRectF(0, 0, chip->width(), chip->height())).right() <= strip->width(),
                 qPrintable(QStringLiteral("%1 wide in a strip of %2").arg(chip->width()).arg(strip->width())));
        QList<QQuickItem *> labels;
        // The label is an inner part of the chip without a name known to the test, so it is picked
        // by its class and by holding the full name. Exactly one may fit, or the checks below
        // could look at the wrong text.
        for (QQuickItem *item : chip->findChildren<QQuickItem *>()) {
            if (chip->isAncestorOf(item) && item->inherits("QQuickText") && item->property("text").toString() == name)
                labels << item;
        }
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->property("lineCount").toInt(), 1);
        // Together with the single line, this shows that the name was cut short and not wrapped.
        // Its text property still holds the whole name, as does the name given to a screen reader.
        QVERIFY(labels.first()->property("truncated").toBool());
        QCOMPARE(QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Name), name);
    }

    // Tries both ways out of the question: leaving the page, which must withdraw it, and
    // confirming, which must close the page and delete the entry.
    void detailDeletionClosesThePage()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(sampleEntries(), tagsJson({kWork, kHome})));
        QTRY_VERIFY(cardNamed(screen, "Garden"));
        screen.click(cardNamed(screen, "Garden"));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));

        // Leaving the page takes its question away: nothing can be deleted from a closed page.
        screen.click(screen.find("delete", screen.topScreen()));
        QCOMPARE(screen.snackBarMessage(), QStringLiteral("Do you want to delete Entry Garden?"));
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(screen.screenDepth(), 1);
        // The opposite of the card's question, which stays when its card goes. Here the page that
        // asked is closed, so the question goes with it.
        QCOMPARE(screen.snackBarMessage(), QString());

        screen.click(cardNamed(screen, "Garden"));
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        screen.click(screen.find("delete", screen.topScreen()));
        screen.pressSnackBarAction();
        QTRY_COMPARE(screen.screenDepth(), 1);
        // Waited for apart from the closing of the page, so the test does not care which of the
        // two happens first.
        QTRY_COMPARE(screen.requestCount("DELETE", "/api/entries/e3"), 1);
    }
};

// Unlike a test without a GUI, this one needs a full GUI application, because it shows windows and
// sends them mouse and key events.
QTEST_MAIN(EntryCardAndDetailTest)
#include "EntryCardAndDetailTest.moc"
