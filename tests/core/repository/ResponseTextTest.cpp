/*
 * Sends content types and body bytes through a local server into getEntries() and compares the
 * failure that comes out. The scripted status is 500, so the call ends either in a RequestFailure
 * with the decoded body or in a FormatError where the bytes do not fit the character set.
 */
#include "Outcome.h"
#include "RepositoryRig.h"

#include <QTest>

using namespace lorvan;
using namespace lorvan::test;

// A refusal's body comes back as text, so the character set rules show directly in the
// failure text: each row is a real answer from a local server.
class ResponseTextTest : public QObject {
    Q_OBJECT

private slots:
    void decodesByTheNamedCharset_data();
    void decodesByTheNamedCharset();
};

void ResponseTextTest::decodesByTheNamedCharset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text"); // null: the bytes are not valid, FormatError

    const QByteArray utf8Cafe = "caf\xc3\xa9";
    const QByteArray latin1Cafe = "caf\xe9";
    const QString cafe = QString::fromUtf8("café");
    // The bytes C3 A9 are é in UTF-8 but the two characters Ã and © in Latin-1, where é is the
    // single byte E9.
    const QString misread = QString::fromUtf8("cafÃ©"); // UTF-8 bytes read as Latin-1
    QTest::newRow("utf-8") << QByteArray("text/plain; charset=utf-8") << utf8Cafe << cafe;
    QTest::newRow("UTF8, quoted") << QByteArray("text/plain; charset=\"UTF8\"") << utf8Cafe << cafe;
    QTest::newRow("utf-8 among other parameters")
        << QByteArray("text/plain;format=flowed; Charset=UTF-8") << utf8Cafe << cafe;
    // E9 opens a three-byte sequence in UTF-8, and nothing follows it.
    QTest::newRow("utf-8, invalid byte") << QByteArray("text/plain; charset=utf-8") << latin1Cafe << QString();
    // C0 AF would be a two-byte spelling of the slash, which UTF-8 allows only as 2F.
    QTest::newRow("utf-8, overlong form")
        << QByteArray("text/plain; charset=utf-8") << QByteArray("a\xc0\xaf") << QString();
    // ED A0 80 would give U+D800, half of a surrogate pair and no character by itself.
    QTest::newRow("utf-8, surrogate") << QByteArray("text/plain; charset=utf-8") << QByteArray("a\xed\xa0\x80")
                                      << QString();
    QTest::newRow("utf-8, cut short") << QByteArray("text/plain; charset=utf-8") << QByteArray("caf\xc3") << QString();
    QTest::newRow("iso-8859-1") << QByteArray("text/plain; charset=iso-8859-1") << latin1Cafe << cafe;
    QTest::newRow("latin1") << QByteArray("text/html; charset=latin1") << latin1Cafe << cafe;
    QTest::newRow("us-ascii") << QByteArray("text/plain; charset=us-ascii") << QByteArray("cafe") << QString("cafe");
    QTest::newRow("ascii, byte above 127") << QByteArray("text/plain; charset=ASCII") << latin1Cafe << QString();
    // Without a charset the text is read as Latin-1, so UTF-8 bytes come out misread, not refused.
    QTest::newRow("no charset") << QByteArray("text/plain") << utf8Cafe << misread;
    QTest::newRow("no content type") << QByteArray() << latin1Cafe << cafe;
    QTest::newRow("unknown charset") << QByteArray("text/plain; charset=koi8-r") << utf8Cafe << misread;
    QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << utf8Cafe << cafe;
    QTest::newRow("+json without charset is UTF-8") << QByteArray("application/problem+json") << utf8Cafe << cafe;
    QTest::newRow("json type in capitals") << QByteArray("Application/JSON") << utf8Cafe << cafe;
    QTest::newRow("json, invalid UTF-8") << QByteArray("application/json") << latin1Cafe << QString();
    QTest::newRow("json naming Latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1Cafe << cafe;
    // A named charset, even an unknown one, switches off the UTF-8 default for JSON: the text
    // falls back to Latin-1.
    QTest::newRow("json, unknown charset") << QByteArray("application/json; charset=x-klingon") << utf8Cafe << misread;
    // EF BB BF decodes to U+FEFF, which must stay as the first character.
    QTest::newRow("byte order mark kept")
        << QByteArray("text/plain; charset=utf-8") << QByteArray("\xef\xbb\xbfok") << QString(QChar(0xFEFF)) + "ok";
}

void ResponseTextTest::decodesByTheNamedCharset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    RepositoryRig rig;
    rig.signIn();
    rig.server.on("GET", "/api/entries", ScriptedAnswer::text(500, contentType, body));

    const Outcome outcome = outcomeOf(rig.repository.getEntries());

    // Tests for null, not empty: an empty text would still mean a decoded body.
    if (text.isNull()) {
        QCOMPARE(outcome.kind, QString("FormatError"));
    } else {
        QCOMPARE(outcome.kind, QString("RequestFailure"));
        QCOMPARE(outcome.text, "Exception: " + text);
    }
}

QTEST_GUILESS_MAIN(ResponseTextTest)
#include "ResponseTextTest.moc"
