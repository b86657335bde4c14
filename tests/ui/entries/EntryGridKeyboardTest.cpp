// The entry grid driven by the keyboard and by picking clicks, in the real program window:
// arrows across row ends and onto the short last row at the widths where the columns change,
// one tab stop, Enter and Delete on the focused card, Space, Ctrl+click, Shift+click and
// Shift+arrows, Ctrl+A over a search and a tag filter, Esc, the contextual bar, picks after a
// reload, and moving to the end of 100,000 entries without making their cards.
#include "EntryScreenFixture.h"
#include "domain/Entry.h"

#include <QAccessible>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

const QPair<QString, QString> kWork{"t1", "work"};

QList<ServerEntry> numbered(int count)
{
    return numberedEntries(count, kWork);
}

QByteArray tags()
{
    return tagsJson({kWork});
}

QObject *keysOf(const EntryScreenFixture &screen)
{
    return screen.listPage()->property("gridKeys").value<QObject *>();
}

QObject *picksOf(const EntryScreenFixture &screen)
{
    return screen.listPage()->property("picks").value<QObject *>();
}

int current(const EntryScreenFixture &screen)
{
    return keysOf(screen)->property("current").toInt();
}

// The name of the card that has the keyboard focus, or "" when no card has it.
QString focusedCardName(const EntryScreenFixture &screen)
{
    for (QQuickItem *item = screen.window()->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == QStringLiteral("EntryListCard"))
            return item->property("entry").value<Entry>().name;
    }
    return {};
}

QQuickItem *cardNamed(const EntryScreenFixture &screen, const QString &name)
{
    for (QQuickItem *card : screen.shownCards()) {
        if (card->property("entry").value<Entry>().name == name)
            return card;
    }
    return nullptr;
}

void clickWith(const EntryScreenFixture &screen, QQuickItem *item, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(item);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(screen.window(), Qt::LeftButton, modifiers, centre);
}

// Tabs from the search field into the grid, which takes the keyboard at its current card.
void enterGrid(const EntryScreenFixture &screen, const QString &at = QStringLiteral("Entry 0"))
{
    screen.click(screen.find("search", screen.listPage()));
    QTRY_VERIFY(screen.find("search", screen.listPage())->hasActiveFocus());
    for (int step = 0; step < 6 && focusedCardName(screen).isEmpty(); ++step)
        screen.pressKey(Qt::Key_Tab);
    QTRY_COMPARE(focusedCardName(screen), at);
}

QStringList pickedNames(const EntryScreenFixture &screen)
{
    QStringList names;
    for (QQuickItem *card : screen.shownCards()) {
        if (card->property("picked").toBool())
            names.append(card->property("entry").value<Entry>().name);
    }
    return names;
}

QString barText(const EntryScreenFixture &screen)
{
    QQuickItem *bar = screen.find("selectionBar", screen.listPage());
    if (!bar || !bar->isVisible())
        return {};
    return screen.find("selectionCount", bar)->property("text").toString();
}

} // namespace

class EntryGridKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("DelegateModel::cancel"))); }

    void arrowsFollowRowsAndColumns_data()
    {
        QTest::addColumn<int>("windowWidth");
        // Window widths: 640 is the narrow layout (all page), 641 the wide one with the rail;
        // the rail's width is added to make page widths of 1060 and 1061 (2 and 3 columns).
        QTest::newRow("640") << 640;
        QTest::newRow("641") << 641;
        QTest::newRow("page 1060") << -1060;
        QTest::newRow("page 1061") << -1061;
    }
    void arrowsFollowRowsAndColumns()
    {
        QFETCH(int, windowWidth);
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(7)), tags(), {1200, 900}));
        if (windowWidth < 0) {
            const int rail = screen.window()->width() - qRound(screen.listPage()->width());
            screen.resize({-windowWidth + rail, 900});
            QTRY_COMPARE(screen.listPage()->width(), qreal(-windowWidth));
        } else {
            screen.resize({windowWidth, 900});
        }
        QTRY_COMPARE(screen.shownCards().size(), 7);
        const QList<QQuickItem *> cards = screen.shownCards();
        const qreal firstRowY = cards.first()->mapToScene({0, 0}).y();
        const int columns = int(std::count_if(cards.cbegin(), cards.cend(), [&](QQuickItem *card) {
            return card->mapToScene({0, 0}).y() == firstRowY;
        }));
        QCOMPARE(columns, windowWidth == -1061 ? 3 : windowWidth == 640 ? 2 : 2);

        enterGrid(screen);
        QVERIFY(!QTest::currentTestFailed());
        // Right along the first row and on past its end.
        for (int i = 1; i <= columns; ++i) {
            screen.pressKey(Qt::Key_Right);
            QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry %1").arg(i));
        }
        // Left back past the row's start.
        screen.pressKey(Qt::Key_Left);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry %1").arg(columns - 1));
        // Down keeps the column until the short last row, which lands on its last card.
        int at = columns - 1;
        while (at + columns < 7) {
            screen.pressKey(Qt::Key_Down);
            at += columns;
            QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry %1").arg(at));
        }
        screen.pressKey(Qt::Key_Down);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 6"));
        screen.pressKey(Qt::Key_Up);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry %1").arg(6 - columns));
        screen.pressKey(Qt::Key_Home);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 0"));
        screen.pressKey(Qt::Key_End);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 6"));

        // The focused card draws the focus ring and is announced by its name.
        QQuickItem *focused = cardNamed(screen, QStringLiteral("Entry 6"));
        QVERIFY(focused->property("current").toBool());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(accessible && accessible->state().focused);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Entry 6"));
    }

    void theGridIsOneTabStop()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(7)), tags()));
        QTRY_COMPARE(screen.shownCards().size(), 7);
        enterGrid(screen);
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_Right);
        screen.pressKey(Qt::Key_Right);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
        // Tab goes to the card's link button, then out of the grid; no other card is met.
        screen.pressKey(Qt::Key_Tab);
        QTRY_COMPARE(screen.window()->activeFocusItem()->objectName(), QStringLiteral("openLink"));
        QCOMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
        screen.pressKey(Qt::Key_Tab);
        QTRY_COMPARE(focusedCardName(screen), QString());
        // Shift+Tab comes back to the card it left.
        screen.pressKey(Qt::Key_Backtab);
        screen.pressKey(Qt::Key_Backtab);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
        QCOMPARE(screen.window()->activeFocusItem()->objectName(), QStringLiteral("EntryListCard"));
        // From the tag selector one Tab reaches the grid, at that card.
        screen.pressKey(Qt::Key_Backtab);
        QTRY_VERIFY(focusedCardName(screen).isEmpty());
        screen.pressKey(Qt::Key_Tab);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
    }

    void enterOpensAndDeleteAsks()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(7)), tags()));
        QTRY_COMPARE(screen.shownCards().size(), 7);
        enterGrid(screen);
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_Right);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 1"));
        for (const auto &[key, modifiers] :
             {std::pair{Qt::Key_Delete, Qt::KeyboardModifiers()}, std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            screen.setSnackBarDuration(500);
            screen.pressKey(key, modifiers);
            QTRY_COMPARE(screen.snackBarMessage(), QStringLiteral("Do you want to delete Entry Entry 1?"));
            QCOMPARE(screen.screenDepth(), 1);
            QTRY_COMPARE(screen.snackBarMessage(), QString());
        }
        screen.pressKey(Qt::Key_Return);
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QCOMPARE(screen.topScreen()->property("entry").value<Entry>().id, QStringLiteral("e1"));
    }

    void pickingByPointerAndKeyboard()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(9)), tags(), {1024, 900}));
        QTRY_COMPARE(screen.shownCards().size(), 9);
        QCOMPARE(barText(screen), QString());

        // Ctrl+click picks without opening; the bar comes with the count.
        clickWith(screen, cardNamed(screen, "Entry 1"), Qt::ControlModifier);
        QTRY_COMPARE(pickedNames(screen), QStringList{"Entry 1"});
        QCOMPARE(screen.screenDepth(), 1);
        QCOMPARE(barText(screen), QStringLiteral("1 selected"));
        // Shift+click picks the range from it.
        clickWith(screen, cardNamed(screen, "Entry 4"), Qt::ShiftModifier);
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 2", "Entry 3", "Entry 4"}));
        QCOMPARE(barText(screen), QStringLiteral("4 selected"));
        // While picking, a tap picks too rather than opening.
        screen.click(cardNamed(screen, "Entry 8"));
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 8"}));
        QCOMPARE(screen.screenDepth(), 1);
        // Ctrl+click again unpicks.
        clickWith(screen, cardNamed(screen, "Entry 2"), Qt::ControlModifier);
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 3", "Entry 4", "Entry 8"}));
        // Esc on the grid drops them all, and the bar goes.
        screen.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(pickedNames(screen), QStringList());
        QCOMPARE(barText(screen), QString());

        // Space, then Shift+arrows grow and shrink the range. The grid takes the keyboard at
        // the card picked last.
        enterGrid(screen, QStringLiteral("Entry 2"));
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_Home);
        screen.pressKey(Qt::Key_Right);
        screen.pressKey(Qt::Key_Space);
        QTRY_COMPARE(pickedNames(screen), QStringList{"Entry 1"});
        screen.pressKey(Qt::Key_Right, Qt::ShiftModifier);
        screen.pressKey(Qt::Key_Right, Qt::ShiftModifier);
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 2", "Entry 3"}));
        screen.pressKey(Qt::Key_Left, Qt::ShiftModifier);
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 2"}));
        QCOMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
        // With entries picked, Delete and the Menu key ask about all of them, in a dialog that
        // Esc dismisses.
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Menu}) {
            const auto asking = [&] {
                for (QObject *dialog :
                     screen.window()->findChildren<QObject *>(QStringLiteral("confirmEntryDeletion"))) {
                    if (dialog->property("opened").toBool())
                        return dialog;
                }
                return static_cast<QObject *>(nullptr);
            };
            screen.pressKey(key);
            QTRY_VERIFY(asking());
            QCOMPARE(asking()->property("title").toString(), QStringLiteral("Delete 2 entries?"));
            QCOMPARE(screen.snackBarMessage(), QString());
            screen.pressKey(Qt::Key_Escape);
            QTRY_VERIFY(!asking());
            QCOMPARE(pickedNames(screen), (QStringList{"Entry 1", "Entry 2"}));
        }
        // The bar's close button drops the picks.
        screen.click(screen.find("clearSelection", screen.listPage()));
        QTRY_COMPARE(pickedNames(screen), QStringList());
    }

    void selectAllTakesWhatTheSearchAndTagFilterShow()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(40)), tags(), {1024, 900}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        // Tag "work" (every third) and the search "Entry 1": 12, 15, 18.
        screen.click(screen.find("tagSelectorField", screen.listPage()));
        QTRY_VERIFY(screen.find("tagSelector")->property("menuOpen").toBool());
        screen.click(screen.find("tagOption_t1"));
        screen.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!screen.find("tagSelector")->property("menuOpen").toBool());
        screen.typeInto(screen.find("search", screen.listPage()), QStringLiteral("Entry 1"));
        QTRY_COMPARE(screen.shownCardNames(), (QStringList{"Entry 12", "Entry 15", "Entry 18"}));
        // Ctrl+A in the search field selects its text, not the cards.
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(picksOf(screen)->property("count").toInt(), 0);
        enterGrid(screen, QStringLiteral("Entry 12"));
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(pickedNames(screen), (QStringList{"Entry 12", "Entry 15", "Entry 18"}));
        QCOMPARE(barText(screen), QStringLiteral("3 selected"));
        // Narrowing the search drops the picks it hides; widening it again brings none back.
        QQuickItem *search = screen.find("search", screen.listPage());
        search->setProperty("text", QStringLiteral("Entry 15"));
        QTRY_COMPARE(screen.shownCardNames(), QStringList{"Entry 15"});
        QTRY_COMPARE(barText(screen), QStringLiteral("1 selected"));
        search->setProperty("text", QStringLiteral("Entry 1"));
        QTRY_COMPARE(screen.shownCardNames().size(), 3);
        QCOMPARE(pickedNames(screen), QStringList{"Entry 15"});
    }

    void aReloadDropsPicksOfRemovedEntries()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(6)), tags()));
        QTRY_COMPARE(screen.shownCards().size(), 6);
        clickWith(screen, cardNamed(screen, "Entry 2"), Qt::ControlModifier);
        clickWith(screen, cardNamed(screen, "Entry 4"), Qt::ControlModifier);
        QTRY_COMPARE(barText(screen), QStringLiteral("2 selected"));
        QList<ServerEntry> fewer = numbered(6);
        fewer.removeAt(2);
        screen.server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson(fewer)));
        screen.pressKey(Qt::Key_F5);
        QTRY_COMPARE(screen.shownCards().size(), 5);
        QTRY_COMPARE(barText(screen), QStringLiteral("1 selected"));
        QCOMPARE(pickedNames(screen), QStringList{"Entry 4"});
    }

    void theFocusSurvivesScrollingAway()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(200)), tags(), {1024, 720}));
        QTRY_VERIFY(!screen.shownCards().isEmpty());
        enterGrid(screen);
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_Down);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 2"));
        QQuickItem *grid = screen.find("entryGrid", screen.listPage());
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY(!cardNamed(screen, "Entry 2"));
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
        QTRY_VERIFY(cardNamed(screen, "Entry 2"));
        QTRY_VERIFY(cardNamed(screen, "Entry 2")->property("current").toBool());
        QCOMPARE(current(screen), 2);
        // The keys go on from there.
        screen.pressKey(Qt::Key_Right);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 3"));
        screen.pressKey(Qt::Key_Return);
        QTRY_COMPARE(screen.topScreen()->objectName(), QStringLiteral("EntryDetailPage"));
        QCOMPARE(screen.topScreen()->property("entry").value<Entry>().id, QStringLiteral("e3"));
    }

    // Moving to the end of 100,000 entries makes the cards in view, not all of them.
    void endOfAHundredThousand()
    {
        EntryScreenFixture screen;
        QVERIFY(screen.start(entriesJson(numbered(100000)), tags(), {1024, 720}));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.shownCards().isEmpty(), 60000);
        enterGrid(screen);
        QVERIFY(!QTest::currentTestFailed());
        screen.pressKey(Qt::Key_End);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 99999"));
        QCOMPARE(current(screen), 99999);
        const int made = int(screen.findAll(QStringLiteral("EntryListCard")).size());
        QVERIFY2(made < 100, qPrintable(QStringLiteral("%1 cards were made").arg(made)));
        screen.pressKey(Qt::Key_PageUp);
        QTRY_VERIFY(current(screen) < 99999 - 4);
        QCOMPARE(focusedCardName(screen), QStringLiteral("Entry %1").arg(current(screen)));
        screen.pressKey(Qt::Key_Home);
        QTRY_COMPARE(focusedCardName(screen), QStringLiteral("Entry 0"));
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(barText(screen), QStringLiteral("100,000 selected"));
    }
};

QTEST_MAIN(EntryGridKeyboardTest)
#include "EntryGridKeyboardTest.moc"
