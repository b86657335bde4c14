/*
 * Checks the JSON bytes that writeCompact produces from Object, Array and scalar values. Most
 * tests compare exact bytes, which fixes member order, escaping and the absence of spaces. The
 * last one decodes the output again and compares its text form, so it also depends on the decoder
 * and the text writer.
 */
#include "json/Document.h"
#include "json/TextForm.h"
#include "json/Writer.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace lorvan::json;

// Makes the type known to Qt's meta-type system, which carries the columns of a data table. The
// macro has to stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(lorvan::json::WritableValue)

class WriterTest : public QObject {
    Q_OBJECT

private slots:
    void keepsInsertionOrder();
    void replacingAKeyKeepsItsPlace();
    void escapesStrings_data();
    void escapesStrings();
    void writesScalars_data();
    void writesScalars();
    void outputDecodesToTheSameValue();
};

void WriterTest::keepsInsertionOrder()
{
    Object body;
    body.insert("username", "zoe").insert("cleartext_password", "pw").insert("a", Array{1, true, nullptr});
    QCOMPARE(writeCompact(body), QByteArray(R"({"username":"zoe","cleartext_password":"pw","a":[1,true,null]})"));
}

void WriterTest::replacingAKeyKeepsItsPlace()
{
    Object object;
    // The third insert finds the existing a and changes its value in place, so the key is written
    // once and still comes before b.
    object.insert("a", 1).insert("b", 2).insert("a", 3);
    QCOMPARE(writeCompact(object), QByteArray(R"({"a":3,"b":2})"));
}

void WriterTest::escapesStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("password with quote, backslash and accent")
        << QString::fromUtf8("a\"b\\c é") << QByteArray("\"a\\\"b\\\\c \xc3\xa9\"");
    QTest::newRow("named control escapes") << QString("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("other control characters")
        << QString(QChar(0)) + QChar(0x01) + QChar(0x1f) << QByteArray(R"("\u0000\u0001\u001f")");
    QTest::newRow("slash and DEL kept") << QString("a/b\x7f") << QByteArray("\"a/b\x7f\"");
    QTest::newRow("non-BMP as UTF-8") << QString::fromUtf8("😀") << QByteArray("\"\xf0\x9f\x98\x80\"");
    // A null QString is written as an empty string, not as JSON null.
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
}

void WriterTest::escapesStrings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(writeCompact(WritableValue(text)), expected);
    // Using the same text as key and value shows that keys are escaped by the same rules.
    Object object;
    object.insert(text, text);
    QCOMPARE(writeCompact(object), "{" + expected + ":" + expected + "}");
}

void WriterTest::writesScalars_data()
{
    QTest::addColumn<WritableValue>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("null") << WritableValue(nullptr) << QByteArray("null");
    QTest::newRow("false") << WritableValue(false) << QByteArray("false");
    QTest::newRow("int") << WritableValue(-42) << QByteArray("-42");
    // The magnitude of this value is one more than the largest int64, so writing it by negating
    // first would overflow.
    QTest::newRow("int64 min") << WritableValue(std::numeric_limits<std::int64_t>::min())
                               << QByteArray("-9223372036854775808");
    QTest::newRow("double") << WritableValue(1.5) << QByteArray("1.5");
    QTest::newRow("tiny double") << WritableValue(1e-300) << QByteArray("1e-300");
    // JSON has no spelling for NaN or infinity, so both are written as null and the output remains
    // decodable.
    QTest::newRow("NaN") << WritableValue(std::nan("")) << QByteArray("null");
    QTest::newRow("infinity") << WritableValue(std::numeric_limits<double>::infinity()) << QByteArray("null");
    QTest::newRow("empty array") << WritableValue(Array()) << QByteArray("[]");
    QTest::newRow("empty object") << WritableValue(Object()) << QByteArray("{}");
}

void WriterTest::writesScalars()
{
    QFETCH(WritableValue, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(writeCompact(value), expected);
}

void WriterTest::outputDecodesToTheSameValue()
{
    Object inner;
    // The line break, quotes, backslash and tab are escaped on writing and must come back as the
    // bare characters.
    inner.insert("k\u00e9y", QString::fromUtf8("line\nbreak \"q\" \\ \t end"));
    Object object;
    // 2.25 is exact in binary, so its decimal digits survive the round trip unchanged.
    object.insert("list", Array{1, 2.25, "x", Array{}, inner}).insert("none", nullptr);
    const Document decoded = Document::decode(writeCompact(object));
    QCOMPARE(textForm(decoded.root()),
             QString::fromUtf8("{list: [1, 2.25, x, [], {k\u00e9y: line\nbreak \"q\" \\ \t end}], none: null}"));
}

QTEST_APPLESS_MAIN(WriterTest)
#include "WriterTest.moc"
