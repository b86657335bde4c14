/*
 * Checks the picked tags in TagSelection and the list of tags on offer in TagOptionsModel that is
 * bound to it. Picks are matched by tag id and keep the order they were made in, while the options
 * keep the order they were given in. A toggle on an option row goes through to the selection, and
 * a change of the selection shows up in the rows' CheckedRole, so several tests change one side
 * and read the other. The last test is data-driven and combines the two ways of narrowing the
 * options: by text and by what entries carry.
 */
#include "TagOptionsModel.h"
#include "TagSelection.h"
#include "domain/Entry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;

namespace {
const Tag kWork{QStringLiteral("t1"), QStringLiteral("work")};
const Tag kHome{QStringLiteral("t2"), QStringLiteral("home")};
const Tag kRead{QStringLiteral("t3"), QStringLiteral("read later")};

// The id doubles as the entry's name, since these tests look at nothing but the tags.
Entry entryWith(const QString &id, QList<Tag> tags)
{
    return Entry{id, id, QStringLiteral("https://example.org/") + id, std::nullopt, std::move(tags)};
}

// Reads the names through the model's own rows and roles, so the result is what a view would show,
// in row order.
QStringList shownNames(const TagOptionsModel &options)
{
    QStringList names;
    for (int row = 0; row < options.rowCount(); ++row)
        names.append(options.data(options.index(row), TagOptionsModel::NameRole).toString());
    return names;
}

QStringList namesOf(const QList<Tag> &tags)
{
    QStringList names;
    for (const Tag &tag : tags)
        names.append(tag.name);
    return names;
}
} // namespace

class TagSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void togglingKeepsPickOrder()
    {
        TagSelection selection;
        QSignalSpy changed(&selection, &TagSelection::selectionChanged);
        QCOMPARE(selection.closedText(), QStringLiteral("Tags"));

        selection.toggle(kHome);
        selection.toggle(kWork);
        selection.toggle(kRead);
        QCOMPARE(selection.ids(), QStringList({"t2", "t1", "t3"}));
        QCOMPARE(selection.closedText(), QStringLiteral("home , work , read later"));

        // Picking again removes, by id: a renamed copy is the same tag.
        selection.toggle(QStringLiteral("t1"), QStringLiteral("renamed"));
        QCOMPARE(selection.ids(), QStringList({"t2", "t3"}));
        QVERIFY(!selection.contains(QStringLiteral("t1")));
        QVERIFY(selection.contains(QStringLiteral("t3")));

        selection.toggle(kWork);
        // A tag that was unpicked and picked again goes to the end; it does not get its old
        // first-but-one place back.
        QCOMPARE(selection.ids(), QStringList({"t2", "t3", "t1"}));
        // One signal for each toggle, whether it adds or removes: three picks, one removal, one
        // pick again.
        QCOMPARE(changed.count(), 5);
    }

    void freshTagListDropsGoneTagsAndRenames()
    {
        TagSelection selection;
        selection.setTags({kRead, kWork, kHome});
        // Attached after setTags, so the initial picks do not count.
        QSignalSpy changed(&selection, &TagSelection::selectionChanged);

        const Tag homeRenamed{kHome.id, QStringLiteral("house")};
        selection.keepOnly({homeRenamed, kRead}); // work was deleted, home renamed
        // The fresh list has home before read, yet the picks stay in pick order: read was picked
        // first. Dropping work and renaming home together give a single signal.
        QCOMPARE(namesOf(selection.tags()), QStringList({"read later", "house"}));
        QCOMPARE(selection.closedText(), QStringLiteral("read later , house"));
        QCOMPARE(changed.count(), 1);

        // Work is back in the list but is not picked again: keepOnly removes and renames picks, it
        // adds none.
        selection.keepOnly({kWork, homeRenamed, kRead}); // nothing changes for the picks
        QCOMPARE(changed.count(), 1);
        QCOMPARE(selection.ids(), QStringList({"t3", "t2"}));

        selection.keepOnly({});
        QCOMPARE(selection.count(), 0);
        QCOMPARE(selection.closedText(), QStringLiteral("Tags"));
    }

    void optionsFollowSelection()
    {
        TagSelection selection;
        TagOptionsModel options;
        options.setSelection(&selection);
        options.setOptions({kWork, kHome, kRead});
        QCOMPARE(options.rowCount(), 3);
        QSignalSpy checksChanged(&options, &QAbstractItemModel::dataChanged);

        // Looks the row up at each call, so the same helper still works after the options are
        // replaced below.
        const auto checked
            = [&](int row) { return options.data(options.index(row), TagOptionsModel::CheckedRole).toBool(); };
        QCOMPARE(options.data(options.index(2), TagOptionsModel::NameRole).toString(), QStringLiteral("read later"));
        QVERIFY(!checked(0) && !checked(1) && !checked(2));

        options.toggle(2);
        options.toggle(0);
        QVERIFY(checked(0) && !checked(1) && checked(2));
        // Row 2 was toggled before row 0, so its tag t3 comes first although it is listed last.
        QCOMPARE(selection.ids(), QStringList({"t3", "t1"}));
        QCOMPARE(checksChanged.count(), 2);

        // A pick made elsewhere (the same tag under another name) is ticked here too.
        selection.toggle(Tag{kHome.id, QStringLiteral("old name")});
        QVERIFY(checked(1));

        // New options drop the rows of the old ones.
        options.setOptions({Tag{QStringLiteral("t9"), QStringLiteral("nine")}});
        QCOMPARE(options.rowCount(), 1);
        QCOMPARE(options.data(options.index(0), TagOptionsModel::IdRole).toString(), QStringLiteral("t9"));
        QVERIFY(!checked(0));
    }

    void picksReadAsAList()
    {
        TagSelection selection;
        QCOMPARE(selection.listText(), QString());
        selection.setTags(
            {Tag{QStringLiteral("t7"), QStringLiteral("travel")}, Tag{QStringLiteral("t8"), QStringLiteral("linux")}});
        QCOMPARE(selection.listText(), QStringLiteral("travel, linux"));
        // The selector of the entry page keeps its own way of joining them.
        QCOMPARE(selection.closedText(), QStringLiteral("travel , linux"));
    }

    // Qt Test runs optionsNarrow once for each row added here, with the columns fetched by name.
    // The expected names stand in the order of the options, not of the entries that carry them.
    void optionsNarrow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("onlyCarried");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything") << QString() << false << QStringList{"work", "home", "read later", "Reading"};
        QTest::newRow("by name, any case") << QStringLiteral("REA") << false << QStringList{"read later", "Reading"};
        QTest::newRow("inside a name") << QStringLiteral("later") << false << QStringList{"read later"};
        // Spaces at the ends are ignored, so this searches for "ork", which is found inside
        // "work".
        QTest::newRow("spaces around") << QStringLiteral("  ork ") << false << QStringList{"work"};
        QTest::newRow("no match") << QStringLiteral("xyz") << false << QStringList{};
        QTest::newRow("carried by the picked entries") << QString() << true << QStringList{"work", "read later"};
        QTest::newRow("carried, then by name") << QStringLiteral("read") << true << QStringList{"read later"};
    }

    // Typing narrows the tags on offer; when tags are taken off, only those the picked
    // entries carry are offered. Toggling a row picks the tag shown there.
    void optionsNarrow()
    {
        QFETCH(QString, filter);
        QFETCH(bool, onlyCarried);
        QFETCH(QStringList, shown);
        const Tag reading{QStringLiteral("t4"), QStringLiteral("Reading")};
        TagSelection selection;
        TagOptionsModel options;
        options.setSelection(&selection);
        options.setOptions({kWork, kHome, kRead, reading});
        // The three entries carry read twice and work once, and the last carries nothing. A tag
        // counts once however many entries carry it, so two of the four tags remain on offer.
        if (onlyCarried)
            options.offerOnlyCarriedBy({entryWith(QStringLiteral("e1"), {kRead}),
                                        entryWith(QStringLiteral("e2"), {kWork, kRead}),
                                        entryWith(QStringLiteral("e3"), {})});
        options.setFilterText(filter);
        QCOMPARE(shownNames(options), shown);
        QCOMPARE(options.count(), int(shown.size()));
        // The text filter does not affect this number: with "xyz" no row is shown, yet four tags
        // are still offered.
        QCOMPARE(options.offeredCount(), onlyCarried ? 2 : 4);
        if (!shown.isEmpty()) {
            // Toggles the last row shown, whose number differs from its place in the full list
            // once a filter applies. With "REA" it is row 1, which must pick Reading; row 1 of the
            // full list is home.
            options.toggle(int(shown.size()) - 1);
            QCOMPARE(namesOf(selection.tags()), QStringList{shown.last()});
            QVERIFY(options.data(options.index(int(shown.size()) - 1), TagOptionsModel::CheckedRole).toBool());
        }
        // Widened again: every tag on offer, the pick still ticked.
        options.setFilterText(QString());
        QCOMPARE(options.count(), onlyCarried ? 2 : 4);
    }
};

QTEST_GUILESS_MAIN(TagSelectionTest)
#include "TagSelectionTest.moc"
