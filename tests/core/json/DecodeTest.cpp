/*
 * Runs JSON texts through Document::decode and checks what it accepts and what it refuses.
 * Accepted texts are compared by way of textForm, so those rows rest on the text writer as well as
 * the decoder, while refused texts must throw FormatError. The remaining tests read decoded values
 * through the Value accessors and check member order, number kinds, type errors, iteration, moving
 * and nesting depth. Every test decodes its own input, so none relies on another having run first.
 */
#include "errors/Error.h"
#include "json/Document.h"
#include "json/TextForm.h"

#include <QTest>

using namespace lorvan;
using namespace lorvan::json;

class DecodeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot without that suffix once for
    // each row it added.
    void acceptsValidDocuments_data();
    void acceptsValidDocuments();
    void refusesInvalidDocuments_data();
    void refusesInvalidDocuments();
    void emptyBodyIsNamedInTheMessage();
    void keepsMemberOrderAndDuplicates();
    void tellsIntegersFromDecimals();
    void accessorsOfTheWrongTypeThrowTypeError();
    void iteratesArraysAndObjects();
    void valuesSurviveMovingTheDocument();
    void limitsNestingDepth();
};

void DecodeTest::acceptsValidDocuments_data()
{
    // The second column is textForm output, not JSON: strings lose their quotes and decimals are
    // normalised. A failing row can therefore come from either the decoder or the text writer.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("textForm");

    QTest::newRow("object keeps order") << QByteArray(R"({"b":1,"a":[true,false,null]})")
                                        << "{b: 1, a: [true, false, null]}";
    QTest::newRow("whitespace everywhere") << QByteArray(" \t\r\n{ \"a\" : [ 1 , 2 ] }\n") << "{a: [1, 2]}";
    QTest::newRow("empty containers") << QByteArray("[[],{},[[]]]") << "[[], {}, [[]]]";
    QTest::newRow("top-level number") << QByteArray("42") << "42";
    QTest::newRow("top-level string") << QByteArray(R"("hi")") << "hi";
    QTest::newRow("top-level null") << QByteArray("null") << "null";
    // With 24 and 20 digits these exceed a 64-bit integer, and a double would round them, so the
    // digits have to be kept as written.
    QTest::newRow("integer beyond 64 bits") << QByteArray("[123456789012345678901234,-98765432109876543210]")
                                            << "[123456789012345678901234, -98765432109876543210]";
    // The largest double is about 1.8e308, so this passes only if the number's range is no reason
    // for refusal.
    QTest::newRow("exponent beyond double") << QByteArray("1e400") << "1.0e+400";
    QTest::newRow("simple escapes") << QByteArray(R"("q\" b\\ s\/ \b\f\n\r\t")") << "q\" b\\ s/ \b\f\n\r\t";
    // The last two escapes form one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the
    // emoji expected here.
    QTest::newRow("unicode escapes") << QByteArray(R"("\u00e9\u20AC\ud83d\ude00")") << QString::fromUtf8("é€😀");
    // An unpaired half is no character of its own, so the decoder puts U+FFFD in its place and
    // accepts the document.
    QTest::newRow("lone high surrogate") << QByteArray(R"("a\ud800b")") << QString::fromUtf8("a\uFFFDb");
    QTest::newRow("lone low surrogate") << QByteArray(R"("\udc00")") << QString::fromUtf8("\uFFFD");
    // The second escape is not a low surrogate, so it must be decoded by itself: one U+FFFD for
    // the high half, then A for 0x41.
    QTest::newRow("high surrogate then other escape")
        << QByteArray(R"("\ud800\u0041")") << QString::fromUtf8("\uFFFDA");
    QTest::newRow("raw non-ASCII") << QByteArray("\"caf\xc3\xa9 \xf0\x9f\x98\x80\"") << QString::fromUtf8("café 😀");
    // Plain stretches of ten or more characters alternate with single, adjacent and paired
    // escapes, and the second string shows that reading resumes at the right place. The \\n is an
    // escaped backslash followed by a plain n, not a newline.
    QTest::newRow("long runs between escapes")
        << QByteArray(
               R"(["0123456789\"abcdefghijkl\\n0123456789\u00e9\u00e9xyz\ud83d\ude00tail-of-the-string", "next"])")
        << QString::fromUtf8("[0123456789\"abcdefghijkl\\n0123456789ééxyz😀tail-of-the-string, next]");
    // The expected text is joined from parts because a string built from a plain C literal would
    // end at the NUL.
    QTest::newRow("escaped NUL") << QByteArray(R"("a\u0000b")")
                                 << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

void DecodeTest::acceptsValidDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, textForm);
    const Document document = Document::decode(json);
    QCOMPARE(json::textForm(document.root()), textForm);
}

void DecodeTest::refusesInvalidDocuments_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("only whitespace") << QByteArray(" \n ");
    QTest::newRow("trailing garbage") << QByteArray("{} x");
    QTest::newRow("two values") << QByteArray("1 2");
    QTest::newRow("extra closer") << QByteArray("[1]]");
    QTest::newRow("unclosed array") << QByteArray("[1,2");
    QTest::newRow("unclosed object") << QByteArray(R"({"a":1)");
    QTest::newRow("trailing comma in array") << QByteArray("[1,]");
    QTest::newRow("trailing comma in object") << QByteArray(R"({"a":1,})");
    QTest::newRow("leading comma") << QByteArray("[,1]");
    QTest::newRow("missing comma") << QByteArray("[1 2]");
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("unquoted key") << QByteArray("{a:1}");
    QTest::newRow("single quotes") << QByteArray("{'a':1}");
    QTest::newRow("mismatched closer") << QByteArray("[1}");
    QTest::newRow("truncated literal") << QByteArray("tru");
    QTest::newRow("capitalised literal") << QByteArray("True");
    QTest::newRow("NaN") << QByteArray("NaN");
    QTest::newRow("leading zero") << QByteArray("01");
    QTest::newRow("leading plus") << QByteArray("+1");
    QTest::newRow("bare minus") << QByteArray("-");
    QTest::newRow("no digit after point") << QByteArray("1.");
    QTest::newRow("no digit before point") << QByteArray(".5");
    QTest::newRow("empty exponent") << QByteArray("1e+");
    QTest::newRow("hex number") << QByteArray("0x10");
    QTest::newRow("unclosed string") << QByteArray(R"("abc)");
    // The letter z also ends the C++ hex escape; a letter such as b would be read as another hex
    // digit of \x01.
    QTest::newRow("raw control character") << QByteArray("\"a\x01z\"");
    QTest::newRow("raw newline in string") << QByteArray("\"a\nb\"");
    QTest::newRow("unknown escape") << QByteArray(R"("\x41")");
    QTest::newRow("short unicode escape") << QByteArray(R"("\u12")");
    QTest::newRow("bad hex digit") << QByteArray(R"("\u12G4")");
    QTest::newRow("invalid UTF-8 byte") << QByteArray("\"\xff\"");
    // These bytes carry the value 0x2F, a slash, in two bytes although it fits in one; UTF-8
    // allows only the shortest form.
    QTest::newRow("overlong UTF-8") << QByteArray("\"\xc0\xaf\"");
    QTest::newRow("UTF-8 encoded surrogate") << QByteArray("\"\xed\xa0\x80\"");
    // The byte e2 announces three bytes, but the closing quote stands where the third should be.
    QTest::newRow("truncated UTF-8") << QByteArray("\"\xe2\x82\"");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{}");
    // The explicit length keeps the NUL in the array; without it the row would hold just the valid
    // text 1.
    QTest::newRow("NUL after value") << QByteArray("1\0", 2);
    QTest::newRow("comment") << QByteArray("[1 /* c */]");
}

void DecodeTest::refusesInvalidDocuments()
{
    QFETCH(QByteArray, json);
    // Only FormatError is caught, so an exception of another type does not pass for a refusal.
    try {
        Document::decode(json);
        QFAIL("decoding succeeded");
    } catch (const FormatError &error) {
        QVERIFY2(error.text().startsWith(QLatin1String("Invalid JSON: ")), qPrintable(error.text()));
    }
}

void DecodeTest::emptyBodyIsNamedInTheMessage()
{
    // A default-constructed QByteArray is null, while the "empty" row above passes one that is
    // empty but not null; both must be refused.
    try {
        Document::decode(QByteArray());
        QFAIL("decoding succeeded");
    } catch (const FormatError &error) {
        QCOMPARE(error.text(), QStringLiteral("Invalid JSON: the text is empty"));
    }
}

void DecodeTest::keepsMemberOrderAndDuplicates()
{
    // Iteration reports both members named a in document order, but a lookup by name returns the
    // last one, 4 rather than 2. A missing name gives an empty optional instead of throwing.
    const Document document = Document::decode(R"({"z":1,"a":2,"m":3,"a":4})");
    QStringList keys;
    document.root().forEachMember(
        [&](std::string_view key, Value) { keys << QString::fromUtf8(key.data(), qsizetype(key.size())); });
    QCOMPARE(keys, QStringList({"z", "a", "m", "a"}));
    QCOMPARE(document.root().member("a")->numberLiteral(), std::string_view("4"));
    QVERIFY(!document.root().member("missing").has_value());
}

void DecodeTest::tellsIntegersFromDecimals()
{
    // The kind goes by spelling, not by value: 1.0 and 1e0 both equal 1 yet count as decimals,
    // while 24 digits without point or exponent remain an integer. The views collected in literals
    // are read after the loop, so their text must not live in the loop's own Value.
    const Document document = Document::decode("[1, 1.0, 1e0, -7, 123456789012345678901234]");
    QList<bool> integers;
    QList<std::string_view> literals;
    for (Value element : document.root().elements()) {
        QVERIFY(element.isNumber());
        integers << element.isInteger();
        literals << element.numberLiteral();
    }
    QCOMPARE(integers, QList<bool>({true, false, false, true, true}));
    QCOMPARE(literals.last(), std::string_view("123456789012345678901234"));
}

void DecodeTest::accessorsOfTheWrongTypeThrowTypeError()
{
    // The members looked up below all exist, so each exception comes from the accessor called on
    // the found value, not from a failed lookup.
    const Document document = Document::decode(R"({"n":5,"s":"x","a":[]})");
    const Value root = document.root();
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("n")->toQString());
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("s")->member("x"));
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("a")->members());
    QVERIFY_THROWS_EXCEPTION(TypeError, root.elements());
    // Arrays and objects have a size; a string does not, so its length cannot be asked for this
    // way.
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("s")->size());
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("s")->toBool());
    QVERIFY_THROWS_EXCEPTION(TypeError, root.member("s")->numberLiteral());
    // The first check of this test already proves that the call throws, which is why this block
    // has no QFAIL; without that check it would pass silently if nothing were thrown.
    try {
        root.member("n")->toQString();
    } catch (const TypeError &error) {
        QCOMPARE(error.text(), QStringLiteral("Expected a text, found a number"));
    }
}

void DecodeTest::iteratesArraysAndObjects()
{
    // Nested containers must be skipped as a whole when stepping to the next element.
    const Document document = Document::decode(R"([{"a":[1,[2,3]],"b":{"c":{}}},"x",[[]],4])");
    const Value root = document.root();
    // Only direct elements count: the object, the string, the nested array and the number make 4.
    QCOMPARE(root.size(), std::size_t(4));
    QStringList forms;
    root.forEachElement([&](Value element) { forms << textForm(element); });
    QCOMPARE(forms, QStringList({"{a: [1, [2, 3]], b: {c: {}}}", "x", "[[]]", "4"}));
    // The Value is copied out of a temporary range and used afterwards. For an object, size counts
    // members, here a and b.
    const Value first = *root.elements().begin();
    QCOMPARE(first.size(), std::size_t(2));
    QCOMPARE(first.member("b")->member("c")->size(), std::size_t(0));
}

void DecodeTest::valuesSurviveMovingTheDocument()
{
    Document original = Document::decode(R"({"name":"kept"})");
    // Taken before the move and read after it, so a Value must refer to storage that travels with
    // the content, not to the address of the Document it came from.
    const Value root = original.root();
    Document moved = std::move(original);
    QCOMPARE(root.member("name")->toQString(), QStringLiteral("kept"));
    QCOMPARE(moved.root().member("name")->toQString(), QStringLiteral("kept"));
}

void DecodeTest::limitsNestingDepth()
{
    // Pins the limit from both sides: 1000 nested arrays decode, 1001 are refused. The root's size
    // is 1 because the outermost array holds just the next one.
    const QByteArray deepest = QByteArray(1000, '[') + QByteArray(1000, ']');
    QCOMPARE(Document::decode(deepest).root().size(), std::size_t(1));
    const QByteArray tooDeep = QByteArray(1001, '[') + QByteArray(1001, ']');
    QVERIFY_THROWS_EXCEPTION(FormatError, Document::decode(tooDeep));
}

QTEST_APPLESS_MAIN(DecodeTest)
#include "DecodeTest.moc"
