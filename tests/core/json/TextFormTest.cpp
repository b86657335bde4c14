/*
 * Checks the text that textForm writes for decoded JSON. Each row pairs a JSON text with its
 * expected form, and one test decodes the first, writes its root and compares. The form is meant
 * for reading and is not JSON: strings and keys appear bare, and decimals are rewritten from their
 * digits.
 */
#include "json/Document.h"
#include "json/TextForm.h"

#include <QTest>

using namespace lorvan::json;

class TextFormTest : public QObject {
    Q_OBJECT

private slots:
    void writesEachKindOfValue_data();
    void writesEachKindOfValue();
};

void TextFormTest::writesEachKindOfValue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("string bare") << QByteArray(R"("say \"hi\"")") << "say \"hi\"";
    QTest::newRow("true") << QByteArray("true") << "true";
    QTest::newRow("false") << QByteArray("false") << "false";
    QTest::newRow("null") << QByteArray("null") << "null";
    QTest::newRow("integer") << QByteArray("-12") << "-12";
    QTest::newRow("zero") << QByteArray("0") << "0";
    // An integer zero loses its sign.
    QTest::newRow("negative zero integer") << QByteArray("-0") << "0";
    QTest::newRow("big integer") << QByteArray("123456789012345678901234") << "123456789012345678901234";
    // Trailing zeros go, but one digit always stays after the point, so 1.50 becomes 1.5 while 2.0
    // keeps its zero.
    QTest::newRow("fraction trailing zero") << QByteArray("1.50") << "1.5";
    QTest::newRow("fraction of zero") << QByteArray("0.0") << "0.0";
    QTest::newRow("whole decimal") << QByteArray("2.0") << "2.0";
    // An exponent makes the number a decimal, so the result ends in .0 even though the value is
    // whole.
    QTest::newRow("exponent") << QByteArray("1e3") << "1000.0";
    QTest::newRow("negative exponent") << QByteArray("2.5e-3") << "0.0025";
    QTest::newRow("signed capital exponent") << QByteArray("-1.25E+2") << "-125.0";
    // The exponent moves the point one place right within the digits 12345, giving 123.45.
    QTest::newRow("exponent inside digits") << QByteArray("12.345e1") << "123.45";
    QTest::newRow("exponent cancels fraction") << QByteArray("100e-2") << "1.0";
    QTest::newRow("leading zeros in fraction") << QByteArray("0.05") << "0.05";
    // A double holds about 17 significant digits and would lose the final 1, so the text must be
    // made from the literal.
    QTest::newRow("exact, no double rounding")
        << QByteArray("0.1000000000000000000000001") << "0.1000000000000000000000001";
    QTest::newRow("largest plain") << QByteArray("1e20") << "100000000000000000000.0";
    // From here up the exponent form is used, with a signed exponent and at least one fraction
    // digit; 1e20 is still written out. At the small end, 1e-6 is written out and 1.25e-7 is not.
    QTest::newRow("large magnitude") << QByteArray("1e21") << "1.0e+21";
    QTest::newRow("huge magnitude") << QByteArray("-1.5e400") << "-1.5e+400";
    QTest::newRow("smallest plain") << QByteArray("1e-6") << "0.000001";
    QTest::newRow("small magnitude") << QByteArray("1.25e-7") << "1.25e-7";
    // The exponent itself does not fit in 64 bits, so the literal is passed through unchanged,
    // without the usual 1.0e+ shape.
    QTest::newRow("absurd exponent kept") << QByteArray("1e99999999999999999999") << "1e99999999999999999999";
    QTest::newRow("array") << QByteArray(R"([1,"a",null])") << "[1, a, null]";
    QTest::newRow("empty array") << QByteArray("[]") << "[]";
    QTest::newRow("empty object") << QByteArray("{}") << "{}";
    QTest::newRow("refusal body") << QByteArray(R"({"error":"bad"})") << "{error: bad}";
    QTest::newRow("nested, in order") << QByteArray(R"({"z":{"b":["x",1.0]},"a":true})")
                                      << "{z: {b: [x, 1.0]}, a: true}";
    // The repeated key keeps its first position but takes its last value: a stays between z and m
    // and shows [4], not 2.
    QTest::newRow("repeated key read as a map")
        << QByteArray(R"({"z":1,"a":2,"m":3,"a":[4]})") << "{z: 1, a: [4], m: 3}";
    QTest::newRow("non-ASCII key") << QByteArray("{\"cl\xc3\xa9\":\"\xc3\xa9t\xc3\xa9\"}")
                                   << QString::fromUtf8("{clé: été}");
}

void TextFormTest::writesEachKindOfValue()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(textForm(Document::decode(json).root()), expected);
}

QTEST_APPLESS_MAIN(TextFormTest)
#include "TextFormTest.moc"
