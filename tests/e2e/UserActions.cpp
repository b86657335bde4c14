/*
 * Drives the running program through its window for the end-to-end tests and reads back what its
 * screens show. Items are looked up by objectName or text among those shown, then clicked or typed
 * into through the AppHarness, and each action waits for its visible effect before it returns. Qt
 * Test's macros only leave the function they stand in, so a failed wait returns to the caller as
 * if nothing had happened: callers must check QTest::currentTestFailed() before going on. Returned
 * items belong to the scene and should be looked up again after the screen changes.
 */
#include "UserActions.h"

#include "AppHarness.h"
#include "QuickItemSearch.h"

#include <QTest>

namespace lorvan::test {

namespace {

// A missing item reads as an empty text, so the result of a lookup can be passed in unchecked.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Shown items by their order on screen, row by row: the grids keep pooled delegates around.
QList<QQuickItem *> inReadingOrder(QList<QQuickItem *> items)
{
    // Scene coordinates make items with different parents comparable. A card at (300, 0) comes
    // before one at (0, 200), because y decides first and x only within the same y.
    std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({0, 0});
        const QPointF pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return items;
}

} // namespace

QQuickItem *UserActions::topScreen() const
{
    QQuickItem *stack = m_app.find(QStringLiteral("lorvanScreenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

void UserActions::waitForScreen(const QString &objectName)
{
    // topScreen() is evaluated anew on each try, so the wait follows the stack as its current item
    // changes.
    QTRY_COMPARE(topScreen()->objectName(), objectName);
    if (!QTest::currentTestFailed())
        m_app.waitForScreens();
}

QQuickItem *UserActions::findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    const QList<QQuickItem *> found = allShown(root, matches);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *UserActions::findShown(QQuickItem *root, const QString &objectName)
{
    return findShown(root, [&objectName](QQuickItem *item) { return item->objectName() == objectName; });
}

// A null root gives an empty list, and findShown then gives null, so lookups can be nested even
// when the page around them is not there.
QList<QQuickItem *> UserActions::allShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    return root ? shownItems(root, matches) : QList<QQuickItem *>();
}

void UserActions::openDestination(const QString &label)
{
    QQuickItem *rail = m_app.find(QStringLiteral("rail"));
    QVERIFY2(rail, "the navigation rail is not shown");
    // The type check picks the button itself and not a label inside it that carries the same text.
    QQuickItem *destination = findShown(
        rail, [&label](QQuickItem *item) { return item->inherits("QQuickAbstractButton") && textOf(item) == label; });
    QVERIFY2(destination, qPrintable("no rail destination " + label));
    m_app.click(destination);
    // Any label other than "Tags" is taken to lead to the entry list, so a new destination needs a
    // case here.
    const QString page
        = label == QLatin1String("Tags") ? QStringLiteral("TagListPage") : QStringLiteral("EntryListPage");
    QTRY_VERIFY(m_app.find(page));
}

void UserActions::clearAndType(QQuickItem *field, const QString &text)
{
    QVERIFY(field);
    m_app.click(field);
    QTest::keyClick(m_app.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_app.window(), Qt::Key_Backspace);
    // Checked before typing, because text left over would be mixed with the new text and only show
    // up later as a wrong value.
    QCOMPARE(textOf(field), QString());
    m_app.typeInto(field, text);
}

// A click switches a tag either way, so naming a tag that is already picked takes it off; the
// filter test clears its choice like that.
void UserActions::toggleTags(QQuickItem *selector, const QStringList &names)
{
    QVERIFY2(selector, "the tag selector is not shown");
    m_app.click(findShown(selector, QStringLiteral("tagSelectorField")));
    QTRY_VERIFY(selector->property("menuOpen").toBool());
    for (const QString &name : names) {
        QQuickItem *option = nullptr;
        // The option is looked up in the whole window for each name, and the assignment inside the
        // macro leaves the item found by the last try in `option`.
        QTRY_VERIFY((option = findShown(m_app.window()->contentItem(), [&name](QQuickItem *item) {
                         return item->objectName().startsWith(QLatin1String("tagOption_")) && textOf(item) == name;
                     })));
        m_app.click(option);
    }
    m_app.pressKey(Qt::Key_Escape);
    // Waits for the menu to be gone, so that the caller's next click does not land on it.
    QTRY_VERIFY(!selector->property("menuOpen").toBool());
}

void UserActions::createTag(const QString &name)
{
    // Both list pages have an item named "add", so the search starts at the page that is meant.
    m_app.click(findShown(m_app.find(QStringLiteral("TagListPage")), QStringLiteral("add")));
    waitForScreen(QStringLiteral("TagCreatePage"));
    if (QTest::currentTestFailed())
        return;
    QQuickItem *form = topScreen();
    m_app.typeInto(findShown(form, QStringLiteral("nameField")), name);
    m_app.click(findShown(form, QStringLiteral("submit")));
    waitForScreen(QStringLiteral("home"));
    if (QTest::currentTestFailed())
        return;
    // Being back on the home screen does not yet mean that the list shows the new tag, so its card
    // is waited for as well.
    QTRY_VERIFY(tagCard(name));
}

void UserActions::createEntry(const QString &name, const QString &url, const QString &notes, const QStringList &tags)
{
    m_app.click(findShown(m_app.find(QStringLiteral("EntryListPage")), QStringLiteral("add")));
    waitForScreen(QStringLiteral("EntryCreatePage"));
    if (QTest::currentTestFailed())
        return;
    QQuickItem *form = topScreen();
    m_app.typeInto(findShown(form, QStringLiteral("name")), name);
    m_app.typeInto(findShown(form, QStringLiteral("url")), url);
    // Notes and tags may be left out: an empty value skips the field altogether.
    if (!notes.isEmpty())
        m_app.typeInto(findShown(form, QStringLiteral("notes")), notes);
    if (!tags.isEmpty())
        toggleTags(findShown(form, QStringLiteral("tags")), tags);
    // Without this check a failure in toggleTags would still submit the form and create an entry
    // with the wrong tags.
    if (QTest::currentTestFailed())
        return;
    m_app.click(findShown(form, QStringLiteral("submit")));
    waitForScreen(QStringLiteral("home"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(entryCard(name),
                 qPrintable(QStringLiteral("no card %1 among: %2; the page shows: %3")
                                .arg(name, entryCardNames().join(QStringLiteral(", ")),
                                     textOf(m_app.find(QStringLiteral("stateText"))))));
}

QList<QQuickItem *> UserActions::entryCards() const
{
    // Only the rows the grid holds for its model: rows it keeps for reuse stay in the item tree,
    // merely left out of drawing, and would show entries that are gone.
    QList<QQuickItem *> cards;
    QQuickItem *grid = m_app.find(QStringLiteral("entryGrid"));
    const int rows = grid ? grid->property("count").toInt() : 0;
    for (int row = 0; row < rows; ++row) {
        QQuickItem *rowItem = nullptr;
        // Called by name because the grid is only known as a QQuickItem here. The grid returns
        // null for a row it has not created, and such a row adds no cards.
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, row));
        cards
            += allShown(rowItem, [](QQuickItem *item) { return item->objectName() == QLatin1String("EntryListCard"); });
    }
    return inReadingOrder(cards);
}

QStringList UserActions::entryCardNames() const
{
    QStringList names;
    for (QQuickItem *card : entryCards())
        names.append(textOf(findShown(card, QStringLiteral("title"))));
    return names;
}

// With several entries of one name the first in reading order is returned, and null when there is
// none.
QQuickItem *UserActions::entryCard(const QString &name) const
{
    for (QQuickItem *card : entryCards()) {
        if (textOf(findShown(card, QStringLiteral("title"))) == name)
            return card;
    }
    return nullptr;
}

int UserActions::tagCountOn(const QString &entryName) const
{
    QQuickItem *card = entryCard(entryName);
    // -1 means that there is no such card. A card without a readable count gives 0, since an empty
    // text converts to 0.
    return card ? textOf(findShown(card, QStringLiteral("tagCount"))).toInt() : -1;
}

QStringList UserActions::tagCardNames() const
{
    QStringList names;
    const auto cards = allShown(m_app.find(QStringLiteral("TagListPage")),
                                [](QQuickItem *item) { return item->objectName() == QLatin1String("tagCard"); });
    // The names come from the card's own "name" property, while entry cards are read from their
    // title text.
    for (QQuickItem *card : inReadingOrder(cards))
        names.append(card->property("name").toString());
    return names;
}

QQuickItem *UserActions::tagCard(const QString &name) const
{
    return findShown(m_app.find(QStringLiteral("TagListPage")), [&name](QQuickItem *item) {
        return item->objectName() == QLatin1String("tagCard") && item->property("name").toString() == name;
    });
}

} // namespace lorvan::test
