/*
 * Checks how entries and tags are read from JSON and written back to it. The reading tests decode
 * a JSON text, convert its root with fromMap or listFromJson, and compare the fields or the
 * message of the TypeError. The writing tests pass the result of toMap through writeCompact and
 * compare bytes, so key order and escaping count as well. A test with a _data partner runs once
 * for each row of that partner. The tests share no state: each builds its own values.
 */
#include "domain/Entry.h"
#include "domain/Tag.h"
#include "errors/Error.h"
#include "json/Document.h"
#include "json/Writer.h"

#include <QSet>
#include <QTest>

#include <unordered_set>

using namespace lorvan;

namespace {

// Decodes and converts in one step, letting errors of both pass to the caller. The document is a
// temporary that ends with the return statement, so the entry must not depend on it afterwards.
Entry entryFrom(const QByteArray &json)
{
    return Entry::fromMap(json::Document::decode(json).root());
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    void readsACompleteEntry();
    void missingOrNullNotesGiveNone_data();
    void missingOrNullNotesGiveNone();
    void conversionFailsWithATypeError_data();
    void conversionFailsWithATypeError();
    void textsOfAnEntryBehaveAsTheirOwn_data();
    void textsOfAnEntryBehaveAsTheirOwn();
    void readsAListOfEntries();
    void oneBadElementFailsTheWholeList_data();
    void oneBadElementFailsTheWholeList();
    void readsAListOfTags();
    void entryMapHasFixedOrderAndFullTags();
    void entryWithoutNotesOrTagsWritesNullAndEmptyList();
    void extraKeysAreNotSentBack();
    void newEntryMapSendsTagIds();
    void tagMaps();
    void equalityAndHashFollowTheId();
    void tagTextFormIsItsName();
};

void RecordsTest::readsACompleteEntry()
{
    const Entry entry
        = entryFrom(R"({"id":"e1","name":"Caf\u00e9","url":"https://x.test/a?b=1","notes":"some\nnotes",)"
                    R"("tags":[{"id":"t2","name":"Zeta"},{"id":"t1","name":"alpha","extra":1}],"created":"2024"})");
    QCOMPARE(entry.id, QStringLiteral("e1"));
    QCOMPARE(entry.name, QString::fromUtf8("Café"));
    QCOMPARE(entry.url, QStringLiteral("https://x.test/a?b=1"));
    QCOMPARE(entry.notes, std::optional<QString>(QStringLiteral("some\nnotes")));
    QCOMPARE(entry.tags.size(), 2);
    QCOMPARE(entry.tags[0].id, QStringLiteral("t2"));
    QCOMPARE(entry.tags[0].name, QStringLiteral("Zeta"));
    QCOMPARE(entry.tags[1].id, QStringLiteral("t1"));
    QCOMPARE(entry.tags[1].name, QStringLiteral("alpha"));
}

void RecordsTest::missingOrNullNotesGiveNone_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("missing") << QByteArray(R"({"id":"e","name":"n","url":"u","tags":[]})");
    QTest::newRow("null") << QByteArray(R"({"id":"e","name":"n","url":"u","notes":null,"tags":[]})");
}

void RecordsTest::missingOrNullNotesGiveNone()
{
    QFETCH(QByteArray, json);
    const Entry entry = entryFrom(json);
    // None is not the same as an empty text: notes of "" stay a value, as extraKeysAreNotSentBack
    // shows.
    QVERIFY(!entry.notes.has_value());
    QVERIFY(entry.tags.isEmpty());
}

// Each row pairs a JSON text with the exact message it must cause. The message names the key, the
// record it belongs to and what was found instead, and it tells a missing key from one that is
// null.
void RecordsTest::conversionFailsWithATypeError_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("number id") << QByteArray(R"({"id":7,"name":"n","url":"u","tags":[]})")
                               << R"(Expected the text "id" in an entry, found a number)";
    QTest::newRow("null name") << QByteArray(R"({"id":"e","name":null,"url":"u","tags":[]})")
                               << R"(Expected the text "name" in an entry, found null)";
    QTest::newRow("missing url") << QByteArray(R"({"id":"e","name":"n","tags":[]})")
                                 << R"(Expected the text "url" in an entry, but it is missing)";
    // This entry has two faults, a missing id and a number as name. The message must be about the
    // id, which fixes the order in which the keys are checked.
    QTest::newRow("id checked before name") << QByteArray(R"({"name":1,"url":"u","tags":[]})")
                                            << R"(Expected the text "id" in an entry, but it is missing)";
    QTest::newRow("notes of another type") << QByteArray(R"({"id":"e","name":"n","url":"u","notes":false,"tags":[]})")
                                           << R"(Expected the text "notes" in an entry or null, found true or false)";
    QTest::newRow("tags as object") << QByteArray(R"({"id":"e","name":"n","url":"u","tags":{}})")
                                    << R"(Expected the list "tags" in an entry, found an object)";
    QTest::newRow("tags missing") << QByteArray(R"({"id":"e","name":"n","url":"u"})")
                                  << R"(Expected the list "tags" in an entry, but it is missing)";
    // The first tag is good and the second is a text, so the check has to reach beyond the first
    // element.
    QTest::newRow("tag element not an object")
        << QByteArray(R"({"id":"e","name":"n","url":"u","tags":[{"id":"t","name":"a"},"t2"]})")
        << R"(Expected each of the "tags" of an entry to be an object, found a text)";
    QTest::newRow("tag with number id") << QByteArray(R"({"id":"e","name":"n","url":"u","tags":[{"id":3,"name":"a"}]})")
                                        << R"(Expected the text "id" in a tag, found a number)";
    QTest::newRow("tag without name") << QByteArray(R"({"id":"e","name":"n","url":"u","tags":[{"id":"t"}]})")
                                      << R"(Expected the text "name" in a tag, but it is missing)";
    // The first id is a valid text and the second is the number 1. Only if the second replaces the
    // first does the conversion fail, and with this message.
    QTest::newRow("repeated key: the last one counts")
        << QByteArray(R"({"id":"e","id":1,"name":"n","url":"u","tags":[]})")
        << R"(Expected the text "id" in an entry, found a number)";
    QTest::newRow("entry not an object") << QByteArray(R"(["e"])") << "Expected an entry as an object, found a list";
}

void RecordsTest::conversionFailsWithATypeError()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // QFAIL records a failure and leaves the function, so a conversion that succeeds cannot pass
    // unnoticed. Only TypeError is caught: an error of another kind, say from decoding, is not
    // taken for the expected one.
    try {
        entryFrom(json);
        QFAIL("conversion succeeded");
    } catch (const TypeError &error) {
        QCOMPARE(error.text(), message);
    }
}

// The texts of a received entry share one allocation; each must still read, change and
// outlive the others as a QString of its own does.
void RecordsTest::textsOfAnEntryBehaveAsTheirOwn_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << "Read this on the train.";
    // The smallest case: name and notes are both empty, while the url is just its ASCII prefix.
    QTest::newRow("empty") << "";
    QTest::newRow("accents, CJK and an emoji") << "Zürich, crème brûlée, 日本語 👍 done";
    // The name starts with a non-ASCII letter here, but the url built from it starts with ASCII,
    // so one entry holds both kinds of beginning.
    QTest::newRow("starts non-ASCII") << "Über alles";
    // The mark must survive as the first character of the text, and the quotes, backslash and tab
    // have to be escaped in JSON and restored.
    QTest::newRow("byte order mark and escapes") << QStringLiteral("\uFEFFquoted \"x\" \\ tab\t");
}

void RecordsTest::textsOfAnEntryBehaveAsTheirOwn()
{
    QFETCH(QString, text);
    // The JSON comes from the project's own writer rather than a literal, so the text of the row
    // needs no escaping by hand. Name, url and notes each hold the text in another form, which
    // makes a mix-up between them visible.
    json::Object map;
    map.insert(QStringLiteral("id"), QStringLiteral("7"));
    map.insert(QStringLiteral("name"), text);
    map.insert(QStringLiteral("url"), QStringLiteral("https://example.org/") + text);
    map.insert(QStringLiteral("notes"), text + text);
    map.insert(QStringLiteral("tags"), json::Array());
    Entry entry = entryFrom(json::writeCompact(map));
    QCOMPARE(entry.id, QStringLiteral("7"));
    QCOMPARE(entry.name, text);
    // QString compares a null text equal to an empty one, so the comparison above cannot tell them
    // apart. This line can, and it matters for the "empty" row.
    QVERIFY(!entry.name.isNull());
    QCOMPARE(entry.url, QStringLiteral("https://example.org/") + text);
    QCOMPARE(entry.notes, std::optional<QString>(text + text));
    // Each text ends in a null, as every QString does.
    QCOMPARE(entry.name.utf16()[entry.name.size()], u'\0');
    QCOMPARE(entry.url.utf16()[entry.url.size()], u'\0');

    // Changing one text leaves the others as they were, also in a copy of the entry.
    Entry copy = entry;
    // Appending writes behind the text and inserting at 0 moves it, the two edits that would spill
    // into a neighbour if done within shared memory. The "empty" row ends up as "<!!".
    entry.name.append(QStringLiteral("!!"));
    entry.name.replace(0, 0, QStringLiteral("<"));
    QCOMPARE(entry.name, QStringLiteral("<") + text + QStringLiteral("!!"));
    QCOMPARE(copy.name, text);
    QCOMPARE(entry.url, QStringLiteral("https://example.org/") + text);
    QCOMPARE(*entry.notes, text + text);

    // A text kept alone outlives the others, and can then grow in place of them.
    QString notes = *copy.notes;
    // Overwriting both entries drops their hold on the texts, so that notes has to keep its own
    // characters alive.
    entry = Entry{};
    copy = Entry{};
    QCOMPARE(notes, text + text);
    notes.append(QString(500, u'n'));
    QCOMPARE(notes, text + text + QString(500, u'n'));
}

void RecordsTest::readsAListOfEntries()
{
    // The document is kept in a variable because its root is used in the next statement.
    const json::Document document = json::Document::decode(
        R"([{"id":"a","name":"A","url":"u","tags":[]},{"id":"b","name":"B","url":"v","notes":"n","tags":[{"id":"t","name":"T"}]}])");
    const QList<Entry> entries = Entry::listFromJson(document.root());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].name, QStringLiteral("A"));
    QCOMPARE(entries[1].notes, std::optional<QString>(QStringLiteral("n")));
    // value(0) gives a default tag if the list is empty, so a lost tag shows as a failed
    // comparison and not as an access out of range.
    QCOMPARE(entries[1].tags.value(0).name, QStringLiteral("T"));
    // An empty list is valid input and gives no entries, not an error.
    QVERIFY(Entry::listFromJson(json::Document::decode("[]").root()).isEmpty());
}

void RecordsTest::oneBadElementFailsTheWholeList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not a list") << QByteArray(R"({"id":"a","name":"A","url":"u","tags":[]})");
    // In this row and the next the first entry is complete. The failure must still come out as an
    // exception, not as a shorter list.
    QTest::newRow("element not an object") << QByteArray(R"([{"id":"a","name":"A","url":"u","tags":[]},null])");
    QTest::newRow("last element incomplete") << QByteArray(R"([{"id":"a","name":"A","url":"u","tags":[]},{"id":"b"}])");
}

void RecordsTest::oneBadElementFailsTheWholeList()
{
    QFETCH(QByteArray, json);
    const json::Document document = json::Document::decode(json);
    QVERIFY_THROWS_EXCEPTION(TypeError, Entry::listFromJson(document.root()));
}

void RecordsTest::readsAListOfTags()
{
    const json::Document document = json::Document::decode(R"([{"id":"1","name":"b"},{"id":"2","name":"a"}])");
    const QList<Tag> tags = Tag::listFromJson(document.root());
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags[1].name, QStringLiteral("a"));
    // The second element is a list where an object is due, so one bad tag fails the whole
    // conversion, as with entries. Below, the root itself is a text.
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             Tag::listFromJson(json::Document::decode(R"([{"id":"1","name":"b"},[]])").root()));
    QVERIFY_THROWS_EXCEPTION(TypeError, Tag::listFromJson(json::Document::decode(R"("tags")").root()));
}

void RecordsTest::entryMapHasFixedOrderAndFullTags()
{
    Entry entry;
    entry.id = "e1";
    entry.name = QString::fromUtf8("Näme \"q\"");
    entry.url = "https://x.test";
    entry.notes = "n";
    entry.tags = {Tag{"t2", "b"}, Tag{"t1", "a"}};
    QCOMPARE(json::writeCompact(entry.toMap()),
             QByteArray("{\"id\":\"e1\",\"name\":\"N\xc3\xa4me \\\"q\\\"\",\"url\":\"https://x.test\",\"notes\":\"n\","
                        "\"tags\":[{\"id\":\"t2\",\"name\":\"b\"},{\"id\":\"t1\",\"name\":\"a\"}]}"));
}

void RecordsTest::entryWithoutNotesOrTagsWritesNullAndEmptyList()
{
    const Entry entry = entryFrom(R"({"id":"e","name":"n","url":"u","tags":[]})");
    // The input had no notes key, yet the output names it with null, so the set of keys does not
    // vary with the content.
    QCOMPARE(json::writeCompact(entry.toMap()),
             QByteArray(R"({"id":"e","name":"n","url":"u","notes":null,"tags":[]})"));
}

void RecordsTest::extraKeysAreNotSentBack()
{
    // The keys come in another order than the one written, with one unknown key in the entry and
    // one in its tag. Empty notes must go back as "" and not turn into null.
    const Entry entry = entryFrom(
        R"({"created":"2024","id":"e","tags":[{"id":"t","name":"x","color":"red"}],"url":"u","name":"n","notes":""})");
    QCOMPARE(json::writeCompact(entry.toMap()),
             QByteArray(R"({"id":"e","name":"n","url":"u","notes":"","tags":[{"id":"t","name":"x"}]})"));
}

void RecordsTest::newEntryMapSendsTagIds()
{
    // Unlike Entry, a new entry has no id to write, and its tags shrink to their ids under
    // "tag_ids", in the order given.
    NewEntry entry{"n", "u", "", {Tag{"t2", "b"}, Tag{"t1", "a"}}};
    QCOMPARE(json::writeCompact(entry.toMap()),
             QByteArray(R"({"name":"n","url":"u","notes":"","tag_ids":["t2","t1"]})"));
    // Without tags the key stays, with an empty list.
    entry.tags.clear();
    QCOMPARE(json::writeCompact(entry.toMap()), QByteArray(R"({"name":"n","url":"u","notes":"","tag_ids":[]})"));
}

void RecordsTest::tagMaps()
{
    QCOMPARE(json::writeCompact(Tag{"t", "x"}.toMap()), QByteArray(R"({"id":"t","name":"x"})"));
    QCOMPARE(json::writeCompact(NewTag{"x"}.toMap()), QByteArray(R"({"name":"x"})"));
}

void RecordsTest::equalityAndHashFollowTheId()
{
    const Tag tag{"abc", "one"};
    const Tag renamed{"abc", "two"};
    // Differs from tag only in the case of the id, which is enough to make it another tag.
    const Tag otherCase{"ABC", "one"};
    QVERIFY(tag == renamed);
    // Equal values must have equal hashes, or a hash set could keep both. Qt containers use qHash
    // and the standard ones std::hash, so both are checked.
    QCOMPARE(qHash(tag), qHash(renamed));
    QCOMPARE(std::hash<Tag>()(tag), std::hash<Tag>()(renamed));
    QVERIFY(tag != otherCase);
    // Three tags with two different ids leave two elements.
    QCOMPARE(QSet<Tag>({tag, renamed, otherCase}).size(), 2);

    Entry entry = entryFrom(R"({"id":"e","name":"n","url":"u","tags":[]})");
    Entry copy = entry;
    // Name and tags change but the id does not, so the entry stays equal to its copy and keeps its
    // hash. An entry may thus be edited without losing its identity.
    entry.name = "edited in place";
    entry.tags = {tag};
    QVERIFY(entry == copy);
    QCOMPARE(qHash(entry), qHash(copy));
    Entry other = copy;
    other.id = "E";
    QVERIFY(!(entry == other));
    // The outer parentheses keep the commas within the braces from splitting the macro's
    // arguments. Entry and copy share the id "e" and other has "E", hence two elements.
    QCOMPARE((std::unordered_set<Entry>{entry, copy, other}.size()), std::size_t(2));
}

void RecordsTest::tagTextFormIsItsName()
{
    QCOMPARE(Tag({"id-1", QString::fromUtf8("Récit")}).toString(), QString::fromUtf8("Récit"));
}

// Creates no application object, so a test added here cannot count on an event loop. The moc file
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(RecordsTest)
#include "RecordsTest.moc"
