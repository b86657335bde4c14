// The picked cards of a grid over the entry filter: toggles, ranges from an anchor that grow
// and shrink, select-all over what the search and tag filter show, and what happens to the
// picks when the filter or a reload changes the cards.
#include "EntryFilterModel.h"
#include "GridSelection.h"
#include "TagListModel.h"
#include "UrlOpener.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;

namespace {

const Tag kWork{QStringLiteral("t1"), QStringLiteral("work")};

// e0 .. e<count-1>; every even one tagged "work", names "Entry <i>".
QList<Entry> entries(int count)
{
    QList<Entry> list;
    for (int i = 0; i < count; ++i) {
        QList<Tag> tags;
        if (i % 2 == 0)
            tags << kWork;
        list << Entry{QStringLiteral("e%1").arg(i), QStringLiteral("Entry %1").arg(i),
                      QStringLiteral("https://x.example/%1").arg(i), std::nullopt, tags};
    }
    return list;
}

QStringList sorted(const QSet<QString> &ids)
{
    QStringList list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end(),
              [](const QString &a, const QString &b) { return a.mid(1).toInt() < b.mid(1).toInt(); });
    return list;
}

} // namespace

class GridSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void togglesAndRanges()
    {
        EntryFilterModel model;
        model.setEntries(entries(10));
        GridSelection selection;
        selection.setModel(&model);
        QSignalSpy changes(&selection, &GridSelection::changed);

        selection.toggle(2);
        selection.toggle(5);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e5"}));
        // A range from the anchor (5) grows, then shrinks, keeping the card picked before it.
        selection.extendTo(7);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e5", "e6", "e7"}));
        selection.extendTo(6);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e5", "e6"}));
        selection.extendTo(3);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e3", "e4", "e5"}));
        // Unpicking a card moves the anchor there.
        selection.toggle(4);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e3", "e5"}));
        selection.extendTo(0);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e0", "e1", "e2", "e3", "e4", "e5"}));
        QCOMPARE(selection.selectedRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(selection.count(), 6);
        const int revision = selection.revision();
        selection.clear();
        QCOMPARE(selection.count(), 0);
        QVERIFY(selection.revision() > revision);
        // Without an anchor a range starts at the card it reaches.
        selection.extendTo(8);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e8"}));
        // Rows that do not exist change nothing.
        const int before = int(changes.size());
        selection.toggle(-1);
        selection.toggle(10);
        selection.extendTo(99);
        QCOMPARE(changes.size(), before);
    }

    void selectAllTakesWhatTheFiltersShow()
    {
        EntryFilterModel model;
        model.setEntries(entries(30));
        GridSelection selection;
        selection.setModel(&model);
        model.setTagIds({kWork.id});
        model.setSearchText(QStringLiteral("Entry 1"));
        // Even entries whose name holds "Entry 1": 10, 12, ..., 18.
        selection.selectAll();
        QCOMPARE(sorted(selection.ids()), (QStringList{"e10", "e12", "e14", "e16", "e18"}));
        QCOMPARE(selection.selectedRows(), (QList<int>{0, 1, 2, 3, 4}));

        // What the bulk actions are handed: the records and links, in the grid's order.
        selection.toggle(1);
        const QList<Entry> picked = model.entriesOf(&selection);
        QCOMPARE(picked.size(), 4);
        QCOMPARE(picked.first().id, QStringLiteral("e10"));
        QCOMPARE(picked.last().id, QStringLiteral("e18"));
        const QStringList urls = model.urlsOf(&selection);
        QCOMPARE(urls,
                 (QStringList{"https://x.example/10", "https://x.example/14", "https://x.example/16",
                              "https://x.example/18"}));
        UrlOpener::copy(urls);
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("https://x.example/10\nhttps://x.example/14\nhttps://x.example/16\nhttps://x.example/18"));
    }

    void filtersKeepTheCardsStillShown()
    {
        EntryFilterModel model;
        model.setEntries(entries(10));
        GridSelection selection;
        selection.setModel(&model);
        for (int row : {1, 2, 4, 7})
            selection.toggle(row);
        // The tag filter hides the odd entries: their picks go, the others stay.
        model.setTagIds({kWork.id});
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e4"}));
        QCOMPARE(selection.selectedRows(), (QList<int>{1, 2}));
        // Showing them again does not bring hidden picks back: nothing unseen is ever picked.
        model.setTagIds({});
        QCOMPARE(sorted(selection.ids()), (QStringList{"e2", "e4"}));
        QCOMPARE(selection.selectedRows(), (QList<int>{2, 4}));
    }

    void aReloadDropsRemovedEntriesOnly()
    {
        EntryFilterModel model;
        QList<Entry> list = entries(10);
        model.setEntries(list);
        GridSelection selection;
        selection.setModel(&model);
        selection.toggle(3);
        selection.extendTo(6);
        QCOMPARE(selection.count(), 4);
        // The server no longer has e4; e5 was renamed. New list, same ids elsewhere.
        list.removeAt(4);
        list[4].name = QStringLiteral("Renamed");
        list.prepend(Entry{
            QStringLiteral("new"), QStringLiteral("New"), QStringLiteral("https://n.example/"), std::nullopt, {}});
        model.setEntries(list);
        QCOMPARE(sorted(selection.ids()), (QStringList{"e3", "e5", "e6"}));
        QCOMPARE(selection.selectedRows(), (QList<int>{4, 5, 6}));
    }

    void tagsArePickedByTheirIdsToo()
    {
        TagListModel tags;
        tags.setTags(QList<Tag>{{QStringLiteral("a"), QStringLiteral("A")},
                                {QStringLiteral("b"), QStringLiteral("B")},
                                {QStringLiteral("c"), QStringLiteral("C")}});
        GridSelection selection;
        selection.setModel(&tags);
        selection.selectAll();
        QCOMPARE(selection.count(), 3);
        tags.setTags(QList<Tag>{{QStringLiteral("c"), QStringLiteral("C")}});
        QCOMPARE(selection.ids(), QSet<QString>{QStringLiteral("c")});
        const QList<Tag> picked = tags.tagsOf(&selection);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().name, QStringLiteral("C"));
    }

    // The rows picked are rows of the view shown: with only the unused tags shown, picking them
    // all hands over those tags, never the ones at the same places in the whole list.
    void tagsPickedInTheUnusedViewAreTheUnusedOnes()
    {
        const Tag work{QStringLiteral("t1"), QStringLiteral("work")};
        const Tag home{QStringLiteral("t2"), QStringLiteral("home")};
        const Tag spare{QStringLiteral("t3"), QStringLiteral("spare")};
        const Tag old{QStringLiteral("t4"), QStringLiteral("old")};
        TagListModel tags;
        tags.setTags({work, home, spare, old});
        tags.setEntries({Entry{QStringLiteral("e1"),
                               QStringLiteral("E"),
                               QStringLiteral("https://e.example/"),
                               std::nullopt,
                               {work, home}}});
        tags.setUnusedOnly(true);
        GridSelection selection;
        selection.setModel(&tags);
        selection.selectAll();
        QCOMPARE(selection.selectedRows(), (QList<int>{0, 1}));
        const QList<Tag> picked = tags.tagsOf(&selection);
        QCOMPARE(picked, (QList<Tag>{spare, old}));
    }
};

QTEST_MAIN(GridSelectionTest)
#include "GridSelectionTest.moc"
