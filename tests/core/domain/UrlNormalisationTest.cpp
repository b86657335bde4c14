// The one form in which addresses are compared for duplicates.
#include "domain/UrlNormalisation.h"

#include <QTest>

using namespace lorvan;

// Each row gives an address and its normal form. The rows fall into parts that are brought to one
// form (scheme, host, default port, empty path) and parts that must stay as they are, since
// changing them could make two different addresses look alike.
class UrlNormalisationTest : public QObject {
    Q_OBJECT

private slots:
    void normalises_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("already normal") << "https://example.org/a"
                                        << "https://example.org/a";
        // Scheme and host lose their capitals, but the path keeps its "P".
        QTest::newRow("scheme and host in upper case") << "HTTPS://WWW.Example.ORG/Path"
                                                       << "https://www.example.org/Path";
        QTest::newRow("empty path") << "https://example.org"
                                    << "https://example.org/";
        QTest::newRow("empty path before a query") << "http://example.org?q=1"
                                                   << "http://example.org/?q=1";
        // Port 80 is dropped for http and 443 for https. The row "http port on https kept" shows
        // that the port is judged together with the scheme.
        QTest::newRow("http default port") << "http://example.org:80/"
                                           << "http://example.org/";
        QTest::newRow("https default port") << "https://example.org:443"
                                            << "https://example.org/";
        QTest::newRow("empty port") << "https://example.org:/x"
                                    << "https://example.org/x";
        QTest::newRow("other port kept") << "https://example.org:8443/"
                                         << "https://example.org:8443/";
        QTest::newRow("http port on https kept") << "https://example.org:80/"
                                                 << "https://example.org:80/";
        QTest::newRow("query and fragment kept") << "https://a.org/p?B=2&a=1#Top"
                                                 << "https://a.org/p?B=2&a=1#Top";
        QTest::newRow("trailing slash kept") << "https://a.org/p/"
                                             << "https://a.org/p/";
        QTest::newRow("percent escapes kept") << "https://A.org/%7e%7E"
                                              << "https://a.org/%7e%7E";
        // Lowering the host turns "A" into "a" but leaves the "D" of %2D alone, and the escape is
        // not decoded to a hyphen.
        QTest::newRow("escape in host keeps its digits") << "https://A%2Db.org/"
                                                         << "https://a%2Db.org/";
        // Only the host after the @ is lowered: "Ann" keeps its capital. The empty path still
        // becomes "/".
        QTest::newRow("user info kept") << "https://Ann@Example.org"
                                        << "https://Ann@example.org/";
        QTest::newRow("IPv6 host") << "http://[::1]:80"
                                   << "http://[::1]/";
        // Without "//" there is no host to lower, so just the scheme changes and no slash is
        // added.
        QTest::newRow("no authority") << "MAILTO:Ann@Example.org"
                                      << "mailto:Ann@Example.org";
        // Text that is not a URI comes back unchanged. In the next row even the capital in
        // "Example" stays.
        QTest::newRow("not a URI") << "not a uri"
                                   << "not a uri";
        QTest::newRow("raw non-ASCII letters: not a URI either") << "https://Example.org/Zürich"
                                                                 << "https://Example.org/Zürich";
    }
    void normalises()
    {
        QFETCH(QString, url);
        QFETCH(QString, normalised);
        QCOMPARE(normaliseUrl(url), normalised);
        // A normal form must be its own normal form, otherwise the result would depend on how
        // often an address was normalised.
        QCOMPARE(normaliseUrl(normalised), normalised);
        // The duplicate index compares the same forms in UTF-8.
        QCOMPARE(QByteArray::fromStdString(normaliseUrlUtf8(url)), normalised.toUtf8());
    }
};

QTEST_GUILESS_MAIN(UrlNormalisationTest)
#include "UrlNormalisationTest.moc"
