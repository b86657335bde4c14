// What the preview of an import says about each link, before anything is sent.
#include "transfer/ImportPlan.h"

#include <QTest>

using namespace lorvan;

Q_DECLARE_METATYPE(lorvan::LinkDecision)
Q_DECLARE_METATYPE(lorvan::ImportSource)

namespace {

BookmarkLink link(const QString &name, const QString &url, QStringList tags = {}, QList<BookmarkFolder> folders = {})
{
    return BookmarkLink{name, url, QStringLiteral("notes of ") + name, tags, folders, {}};
}

const QList<Entry> collection = {
    Entry{QStringLiteral("e1"), QStringLiteral("Kept"), QStringLiteral("https://kept.example/a"), std::nullopt, {}},
    Entry{QStringLiteral("e2"), QStringLiteral("Home"), QStringLiteral("https://home.example"), std::nullopt, {}},
    Entry{
        QStringLiteral("e3"), QStringLiteral("Spaced"), QStringLiteral("https://kept.example/a%20b"), std::nullopt, {}},
};
const QList<Tag> tags = {Tag{QStringLiteral("t1"), QStringLiteral("news")}};

} // namespace

class ImportPlanTest : public QObject {
    Q_OBJECT

private slots:
    void decidesEachLink_data();
    void decidesEachLink();
    void dropsFragmentsOnlyWhenAsked();
    void encodesAddressesAsBrowsersDo_data();
    void encodesAddressesAsBrowsersDo();
    void tellsRepeatsApartFromTheCollection_data();
    void tellsRepeatsApartFromTheCollection();
    void trimsNames_data();
    void trimsNames();
    void trimsTagNames();
    void namesTheTagsToCreate();
    void turnsFolderNamesIntoTagsOnlyWhenAsked();
};

void ImportPlanTest::decidesEachLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<LinkDecision>("decision");
    QTest::addColumn<QString>("reason");
    QTest::newRow("new") << "https://new.example/" << LinkDecision::New << "";
    QTest::newRow("blanks around a new one") << "  https://new.example/  " << LinkDecision::New << "";
    QTest::newRow("in the collection") << "https://kept.example/a" << LinkDecision::Duplicate
                                       << "Already in your collection as \"Kept\".";
    QTest::newRow("in the collection, other case and port")
        << "HTTPS://Kept.Example:443/a" << LinkDecision::Duplicate << "Already in your collection as \"Kept\".";
    QTest::newRow("in the collection, empty path")
        << "https://home.example/" << LinkDecision::Duplicate << "Already in your collection as \"Home\".";
    QTest::newRow("path case differs") << "https://kept.example/A" << LinkDecision::New << "";
    QTest::newRow("query differs") << "https://kept.example/a?x" << LinkDecision::New << "";
    QTest::newRow("earlier in the file") << "https://first.example" << LinkDecision::Repeated
                                         << "Appears earlier in the file as \"First\".";
    QTest::newRow("javascript") << "javascript:alert(1)" << LinkDecision::Refused << "Not a web address (javascript:).";
    QTest::newRow("place") << "place:type=6" << LinkDecision::Refused << "Not a web address (place:).";
    QTest::newRow("data") << "data:text/html,hi" << LinkDecision::Refused << "Not a web address (data:).";
    QTest::newRow("no scheme") << "example.org/page" << LinkDecision::Refused << "Not a web address.";
    QTest::newRow("empty") << "" << LinkDecision::Refused << "It has no address.";
    QTest::newRow("fragment") << "https://new.example/#top" << LinkDecision::Refused
                              << "Its address has a #fragment, which the entry form does not accept.";
    QTest::newRow("blank inside") << "https://new.example/a b" << LinkDecision::New << "";
    QTest::newRow("blank inside, encoded in the collection")
        << "https://kept.example/a b" << LinkDecision::Duplicate << "Already in your collection as \"Spaced\".";
    QTest::newRow("non-ASCII letter") << "https://café.example/" << LinkDecision::Refused
                                      << "Its address is not a valid URL.";
}

void ImportPlanTest::decidesEachLink()
{
    QFETCH(QString, url);
    QFETCH(LinkDecision, decision);
    QFETCH(QString, reason);
    const QList<BookmarkLink> links = {link(QStringLiteral("First"), QStringLiteral("https://first.example/")),
                                       link(QStringLiteral("Tested"), url)};
    const ImportPlan plan = planImport(links, collection, tags, {});
    QCOMPARE(plan.links.size(), 2);
    QCOMPARE(plan.links[0].decision, LinkDecision::New);
    const PlannedLink &planned = plan.links[1];
    QCOMPARE(planned.decision, decision);
    QCOMPARE(planned.reason, reason);
    QCOMPARE(planned.name, QStringLiteral("Tested"));
    QCOMPARE(planned.notes, QStringLiteral("notes of Tested"));
    QCOMPARE(plan.count(decision), decision == LinkDecision::New ? 2 : 1);
}

void ImportPlanTest::dropsFragmentsOnlyWhenAsked()
{
    const QList<BookmarkLink> links = {link(QString(), QStringLiteral("https://a.example/p#top")),
                                       link(QStringLiteral("Kept"), QStringLiteral("https://kept.example/a#x"))};
    const ImportPlan kept = planImport(links, collection, tags, {});
    QCOMPARE(kept.count(LinkDecision::Refused), 2);
    QCOMPARE(kept.links[0].name, QStringLiteral("https://a.example/p#top"));

    const ImportPlan dropped = planImport(links, collection, tags, ImportOptions{false, true});
    QCOMPARE(dropped.links[0].decision, LinkDecision::New);
    QCOMPARE(dropped.links[0].url, QStringLiteral("https://a.example/p"));
    QCOMPARE(dropped.links[0].name, QStringLiteral("https://a.example/p"));
    // Without its fragment the second one is the entry already there.
    QCOMPARE(dropped.links[1].decision, LinkDecision::Duplicate);
}

void ImportPlanTest::tellsRepeatsApartFromTheCollection_data()
{
    QTest::addColumn<ImportSource>("source");
    QTest::addColumn<QString>("where");
    QTest::newRow("a file") << ImportSource::File << "the file";
    QTest::newRow("a browser profile") << ImportSource::BrowserProfile << "the profile";
}

// A link saved twice in the source is no link of the collection: even an empty collection
// used to count its second copy as "already in the collection". The first copy is imported,
// with its own name and tags.
void ImportPlanTest::tellsRepeatsApartFromTheCollection()
{
    QFETCH(ImportSource, source);
    QFETCH(QString, where);
    const QList<BookmarkLink> links = {
        link(QStringLiteral("First"), QStringLiteral("https://twice.example/"), {QStringLiteral("one")}),
        link(QStringLiteral("Kept"), QStringLiteral("https://kept.example/a")),
        link(QStringLiteral("Second"), QStringLiteral("HTTPS://Twice.Example"), {QStringLiteral("two")}),
        link(QStringLiteral("Kept again"), QStringLiteral("https://kept.example/a")),
    };
    for (const QList<Entry> &held : {QList<Entry>(), collection}) {
        const ImportPlan plan = planImport(links, held, tags, {}, source);
        QCOMPARE(plan.source, source);
        QCOMPARE(plan.links[0].decision, LinkDecision::New);
        QCOMPARE(plan.links[2].decision, LinkDecision::Repeated);
        QCOMPARE(plan.links[2].reason, QStringLiteral("Appears earlier in %1 as \"First\".").arg(where));
        QCOMPARE(plan.tagsToCreate, QStringList{QStringLiteral("one")});
        if (held.isEmpty()) {
            QCOMPARE(plan.count(LinkDecision::New), 2);
            QCOMPARE(plan.count(LinkDecision::Duplicate), 0);
            QCOMPARE(plan.links[3].reason, QStringLiteral("Appears earlier in %1 as \"Kept\".").arg(where));
        } else {
            // In the collection is the stronger reason: the entry is there whatever the source repeats.
            QCOMPARE(plan.count(LinkDecision::Duplicate), 2);
            QCOMPARE(plan.links[3].reason, QStringLiteral("Already in your collection as \"Kept\"."));
        }
        QCOMPARE(plan.count(LinkDecision::Repeated), held.isEmpty() ? 2 : 1);
    }
}

void ImportPlanTest::encodesAddressesAsBrowsersDo_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<LinkDecision>("decision");
    QTest::newRow("blank") << "https://new.example/a b?q=c d"
                           << "https://new.example/a%20b?q=c%20d" << LinkDecision::New;
    QTest::newRow("no-break space") << QStringLiteral("https://new.example/a\u00A0b") << "https://new.example/a%C2%A0b"
                                    << LinkDecision::New;
    QTest::newRow("bar") << "https://new.example/a|b?tags=x|y"
                         << "https://new.example/a%7Cb?tags=x%7Cy" << LinkDecision::New;
    QTest::newRow("quotes, angle brackets, braces, caret, backquote")
        << "https://new.example/?q=\"<x>\"{y}^`"
        << "https://new.example/?q=%22%3Cx%3E%22%7By%7D%5E%60" << LinkDecision::New;
    QTest::newRow("letters of other languages")
        << QStringLiteral("https://new.example/café/日本") << "https://new.example/caf%C3%A9/%E6%97%A5%E6%9C%AC"
        << LinkDecision::New;
    QTest::newRow("beyond the basic plane")
        << QStringLiteral("https://new.example/🙂") << "https://new.example/%F0%9F%99%82" << LinkDecision::New;
    QTest::newRow("tab and line break") << "https://new.example/a\tb\nc"
                                        << "https://new.example/a%09b%0Ac" << LinkDecision::New;
    QTest::newRow("no-break spaces around")
        << QStringLiteral("\u00A0https://new.example/x\u00A0 ") << "https://new.example/x" << LinkDecision::New;
    QTest::newRow("already encoded") << "https://new.example/a%20b%7C"
                                     << "https://new.example/a%20b%7C" << LinkDecision::New;
    QTest::newRow("blank in a query") << "https://kept.example/a?x y"
                                      << "https://kept.example/a?x%20y" << LinkDecision::New;
    QTest::newRow("blank before a fragment") << "https://new.example/a b#c d"
                                             << "https://new.example/a%20b#c%20d" << LinkDecision::Refused;
    QTest::newRow("second hash") << "https://new.example/a#b#c"
                                 << "https://new.example/a#b%23c" << LinkDecision::Refused;
    QTest::newRow("blank in the host") << "https://new example/"
                                       << "https://new example/" << LinkDecision::Refused;
    QTest::newRow("letter of another language in the host")
        << QStringLiteral("https://café.example/") << QStringLiteral("https://café.example/") << LinkDecision::Refused;
    QTest::newRow("backslash") << "https://new.example/a\\b"
                               << "https://new.example/a\\b" << LinkDecision::Refused;
    QTest::newRow("not a web address") << "javascript:alert('a b')"
                                       << "javascript:alert('a b')" << LinkDecision::Refused;
}

void ImportPlanTest::encodesAddressesAsBrowsersDo()
{
    QFETCH(QString, url);
    QFETCH(QString, sent);
    QFETCH(LinkDecision, decision);
    const ImportPlan plan = planImport({link(QString(), url)}, collection, tags, {});
    QCOMPARE(plan.links[0].url, sent);
    QCOMPARE(plan.links[0].decision, decision);
    QCOMPARE(plan.links[0].name, sent);
}

void ImportPlanTest::trimsNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("planned");
    QTest::newRow("blanks") << "  Spaced  "
                            << "Spaced";
    QTest::newRow("no-break spaces") << QStringLiteral("\u00A0No-break\u00A0") << "No-break";
    QTest::newRow("tabs and line breaks") << "\t\n Tabbed \r\n"
                                          << "Tabbed";
    QTest::newRow("blanks inside are kept") << QStringLiteral(" Two\u00A0 words ") << QStringLiteral("Two\u00A0 words");
    QTest::newRow("empty") << ""
                           << "https://a.example/x%20y";
    QTest::newRow("only blanks") << QStringLiteral(" \u00A0\t") << "https://a.example/x%20y";
}

void ImportPlanTest::trimsNames()
{
    QFETCH(QString, name);
    QFETCH(QString, planned);
    const ImportPlan plan = planImport({link(name, QStringLiteral("https://a.example/x y"))}, collection, tags, {});
    QCOMPARE(plan.links[0].name, planned);
    QCOMPARE(plan.links[0].decision, LinkDecision::New);
}

void ImportPlanTest::trimsTagNames()
{
    const QList<BookmarkLink> links = {link(
        QStringLiteral("A"), QStringLiteral("https://a.example/"),
        {QStringLiteral(" news "), QStringLiteral("\u00A0Go\u00A0"), QStringLiteral(" \u00A0"), QStringLiteral("Go")})};
    const ImportPlan plan = planImport(links, collection, tags, {});
    QCOMPARE(plan.links[0].tags, (QStringList{QStringLiteral("news"), QStringLiteral("Go")}));
    QCOMPARE(plan.tagsToCreate, QStringList{QStringLiteral("Go")});
}

void ImportPlanTest::namesTheTagsToCreate()
{
    const QList<BookmarkLink> links = {
        link(QStringLiteral("A"), QStringLiteral("https://a.example/"), {QStringLiteral("news"), QStringLiteral("Go")}),
        link(QStringLiteral("B"), QStringLiteral("https://b.example/"), {QStringLiteral("go"), QStringLiteral("Go")}),
        // Tags of links that are not imported are not created.
        link(QStringLiteral("C"), QStringLiteral("https://kept.example/a"), {QStringLiteral("dup-only")}),
        link(QStringLiteral("D"), QStringLiteral("javascript:x"), {QStringLiteral("refused-only")}),
    };
    const ImportPlan plan = planImport(links, collection, tags, {});
    QCOMPARE(plan.tagsToCreate, (QStringList{QStringLiteral("Go"), QStringLiteral("go")}));
    QCOMPARE(plan.links[1].tags, (QStringList{QStringLiteral("go"), QStringLiteral("Go")}));
}

void ImportPlanTest::turnsFolderNamesIntoTagsOnlyWhenAsked()
{
    const QList<BookmarkFolder> folders
        = {{QStringLiteral("Bookmarks bar"), true}, {QStringLiteral(" Work "), false}, {QStringLiteral("news"), false}};
    const QList<BookmarkLink> links
        = {link(QStringLiteral("A"), QStringLiteral("https://a.example/"), {QStringLiteral("x")}, folders)};
    const ImportPlan without = planImport(links, collection, tags, {});
    QCOMPARE(without.links[0].tags, QStringList{QStringLiteral("x")});
    QCOMPARE(without.tagsToCreate, QStringList{QStringLiteral("x")});

    const ImportPlan with = planImport(links, collection, tags, ImportOptions{true, false});
    QCOMPARE(with.links[0].tags, (QStringList{QStringLiteral("x"), QStringLiteral("Work"), QStringLiteral("news")}));
    QCOMPARE(with.tagsToCreate, (QStringList{QStringLiteral("x"), QStringLiteral("Work")}));
}

QTEST_GUILESS_MAIN(ImportPlanTest)
#include "ImportPlanTest.moc"
