// The index behind the duplicate hint of the entry forms and the "Duplicates" view.
#include "domain/DuplicateIndex.h"

#include <QtTest>

using namespace lorvan;

namespace {

Entry entry(const QString &id, const QString &url)
{
    return Entry{id, QStringLiteral("Name of ") + id, url, std::nullopt, {}};
}

QStringList idsAt(const DuplicateIndex &index, const QList<int> &rows)
{
    QStringList ids;
    for (int row : rows)
        ids.append(index.entries().at(row).id);
    return ids;
}

} // namespace

class DuplicateIndexTest : public QObject {
    Q_OBJECT

private slots:
    // One stored URL against the URL typed into a form: which count as the same address.
    void sameAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("same");
        QTest::newRow("identical") << "https://example.org/a"
                                   << "https://example.org/a" << true;
        QTest::newRow("scheme case") << "https://example.org/a"
                                     << "HTTPS://example.org/a" << true;
        QTest::newRow("host case") << "https://example.org/a"
                                   << "https://EXAMPLE.Org/a" << true;
        QTest::newRow("path case differs") << "https://example.org/a"
                                           << "https://example.org/A" << false;
        QTest::newRow("http default port") << "http://example.org/"
                                           << "http://example.org:80/" << true;
        QTest::newRow("https default port") << "https://example.org/x"
                                            << "https://example.org:443/x" << true;
        QTest::newRow("other port differs") << "https://example.org/"
                                            << "https://example.org:8443/" << false;
        QTest::newRow("http port on https differs") << "https://example.org/"
                                                    << "https://example.org:80/" << false;
        QTest::newRow("empty path") << "https://example.org/"
                                    << "https://example.org" << true;
        QTest::newRow("scheme differs") << "http://example.org/"
                                        << "https://example.org/" << false;
        QTest::newRow("query kept distinct") << "https://example.org/p?a=1"
                                             << "https://example.org/p?a=2" << false;
        QTest::newRow("query against none") << "https://example.org/p"
                                            << "https://example.org/p?" << false;
        QTest::newRow("query order kept distinct") << "https://e.org/?a=1&b=2"
                                                   << "https://e.org/?b=2&a=1" << false;
        QTest::newRow("fragment kept distinct") << "https://example.org/p#one"
                                                << "https://example.org/p#two" << false;
        QTest::newRow("fragment against none") << "https://example.org/p"
                                               << "https://example.org/p#one" << false;
        QTest::newRow("trailing slash kept distinct") << "https://example.org/p"
                                                      << "https://example.org/p/" << false;
        QTest::newRow("same query and fragment, host case") << "https://E.org/p?q=X#F"
                                                            << "https://e.ORG/p?q=X#F" << true;
        QTest::newRow("not a URI equals itself") << "not a uri"
                                                 << "not a uri" << true;
        QTest::newRow("not a URI, other case") << "not a uri"
                                               << "Not a uri" << false;
    }
    void sameAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, same);
        const DuplicateIndex index({entry(QStringLiteral("e1"), QStringLiteral("https://other.example/")),
                                    entry(QStringLiteral("e2"), stored)});
        const std::optional<int> found = index.otherRowWithUrl(typed, QString());
        QCOMPARE(found.has_value(), same);
        if (same)
            QCOMPARE(*found, 1);
        // Nothing about the look-up may depend on which of the two was stored.
        const DuplicateIndex swapped({entry(QStringLiteral("e2"), typed)});
        QCOMPARE(swapped.otherRowWithUrl(stored, QString()).has_value(), same);
    }

    // The edit form asks about every entry but the one being edited.
    void lookUpExcludesTheEntryBeingEdited()
    {
        const DuplicateIndex index({entry(QStringLiteral("a"), QStringLiteral("https://one.example/")),
                                    entry(QStringLiteral("b"), QStringLiteral("https://two.example/")),
                                    entry(QStringLiteral("c"), QStringLiteral("HTTPS://ONE.example:443"))});
        // Entry "b" alone holds its URL: no hint while it is edited, a hint for a new entry.
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://two.example/"), QStringLiteral("b")), std::nullopt);
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://two.example/"), QString()), std::optional<int>(1));
        // Editing "a" names "c", editing "c" names "a", a new entry names the first of them.
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://one.example"), QStringLiteral("a")),
                 std::optional<int>(2));
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://one.example"), QStringLiteral("c")),
                 std::optional<int>(0));
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://one.example"), QString()), std::optional<int>(0));
        // Editing "b" into the URL of "a" names "a".
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://one.example/"), QStringLiteral("b")),
                 std::optional<int>(0));
        QCOMPARE(index.otherRowWithUrl(QStringLiteral("https://three.example/"), QString()), std::nullopt);
    }

    void groupsOfDuplicates()
    {
        const DuplicateIndex index({
            entry(QStringLiteral("a1"), QStringLiteral("https://a.example/")),
            entry(QStringLiteral("lone"), QStringLiteral("https://lone.example/")),
            entry(QStringLiteral("b1"), QStringLiteral("https://b.example/x")),
            entry(QStringLiteral("a2"), QStringLiteral("https://A.example")),
            entry(QStringLiteral("b-query"), QStringLiteral("https://b.example/x?q")),
            entry(QStringLiteral("b2"), QStringLiteral("HTTPS://b.example:443/x")),
            entry(QStringLiteral("a3"), QStringLiteral("https://a.example:443/")),
        });
        // Each URL's entries together in list order, the groups in the order they first appear;
        // an entry whose URL is held once (also one that differs by its query) is left out.
        QCOMPARE(idsAt(index, index.duplicateRows()), QStringList({"a1", "a2", "a3", "b1", "b2"}));
        QCOMPARE(DuplicateIndex({entry(QStringLiteral("x"), QStringLiteral("https://x.example/"))}).duplicateRows(),
                 QList<int>());
        QCOMPARE(DuplicateIndex().duplicateRows(), QList<int>());
        QCOMPARE(DuplicateIndex().otherRowWithUrl(QStringLiteral("https://x.example/"), QString()), std::nullopt);
    }

    // A collection of 100,000 entries, 1,000 of whose URLs are held twice (once written another
    // way), looked up as a form would at every key press of a URL being typed.
    void hundredThousandEntries()
    {
        QList<Entry> entries;
        entries.reserve(100000);
        for (int i = 0; i < 99000; ++i)
            entries.append(
                entry(QString::number(i), QStringLiteral("https://site%1.example/page/%2").arg(i % 997).arg(i)));
        for (int i = 0; i < 1000; ++i)
            entries.append(entry(QStringLiteral("copy%1").arg(i),
                                 QStringLiteral("HTTPS://SITE%1.example:443/page/%2").arg((i * 97) % 997).arg(i * 97)));
        const DuplicateIndex index(entries);

        const QList<int> rows = index.duplicateRows();
        QCOMPARE(rows.size(), 2000);
        for (qsizetype i = 0; i < rows.size(); i += 2) {
            const Entry &original = index.entries().at(rows[i]);
            const Entry &copy = index.entries().at(rows[i + 1]);
            QVERIFY2(copy.id == QStringLiteral("copy") + QString::number(original.id.toInt() / 97),
                     qPrintable(original.id + u' ' + copy.id));
        }

        const QString typed = QStringLiteral("https://site%1.example/page/%2").arg((500 * 97) % 997).arg(500 * 97);
        for (qsizetype length = 1; length < typed.size(); ++length)
            QCOMPARE(index.otherRowWithUrl(typed.left(length), QString()), std::nullopt);
        QCOMPARE(index.otherRowWithUrl(typed, QString()), std::optional<int>(500 * 97));
        QCOMPARE(index.otherRowWithUrl(typed, QString::number(500 * 97)), std::optional<int>(99000 + 500));
    }
};

QTEST_GUILESS_MAIN(DuplicateIndexTest)
#include "DuplicateIndexTest.moc"
