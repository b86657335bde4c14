/*
 * Checks how fitAddresses shortens the web addresses inside a line of text until the line fits a
 * width. Each row gives a line, a width and the text that must come out. The measuring function is
 * passed in, so a count of characters takes the place of a font and the widths are exact. The rows
 * follow one another from the mildest shortening to the strongest, then turn to odd addresses and
 * surroundings.
 */
#include "AddressFit.h"

#include <QtTest>

using namespace lorvan;

namespace {

// One unit a character, so that the widths below can be counted by eye.
qreal characters(const QString &text)
{
    // The ellipsis is a single QChar, so it counts as one too.
    return static_cast<qreal>(text.size());
}

} // namespace

class AddressFitTest : public QObject {
    Q_OBJECT

private slots:
    void fitted_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        const QString moved = QStringLiteral("Moved for good to http://127.0.0.1:41417/old/path/new/0");
        // The line is 55 characters long, so 60 leaves it untouched.
        QTest::newRow("fits as it is") << moved << 60 << moved;
        QTest::newRow("the scheme goes first")
            << moved << 50 << QStringLiteral("Moved for good to 127.0.0.1:41417/old/path/new/0");
        // Exactly 46 characters, so a line as wide as the limit still fits.
        QTest::newRow("then the middle of the path, a part at a time")
            << moved << 46 << QStringLiteral("Moved for good to 127.0.0.1:41417/…/path/new/0");
        QTest::newRow("down to its last two parts")
            << moved << 42 << QStringLiteral("Moved for good to 127.0.0.1:41417/…/new/0");
        QTest::newRow("the host and the path's end")
            << moved << 37 << QStringLiteral("Moved for good to 127.0.0.1:41417/…/0");
        // The result has 37 characters: the width of 10 is exceeded rather than the host being
        // cut.
        QTest::newRow("no narrower than the host and one character of the path")
            << moved << 10 << QStringLiteral("Moved for good to 127.0.0.1:41417/…/0");
        // Without the scheme it has 32 characters; cutting the query brings it to 25 and the path
        // stays whole.
        QTest::newRow("the query before the path") << QStringLiteral("To https://example.org/a/b/page?id=12345") << 30
                                                   << QStringLiteral("To example.org/a/b/page?…");
        QTest::newRow("a fragment likewise")
            << QStringLiteral("https://example.org/a/b/page#part-two") << 21 << QStringLiteral("example.org/…/page#…");
        QTest::newRow("a path ending in a slash keeps it")
            << QStringLiteral("https://example.org/docs/guide/intro/") << 20 << QStringLiteral("example.org/…/intro/");
        // 18 for the words, 11 for the host, then a slash, the ellipsis and six letters make 37.
        QTest::newRow("a single part loses its first characters")
            << QStringLiteral("Moved for good to http://example.org/a-long-name") << 37
            << QStringLiteral("Moved for good to example.org/…g-name");
        QTest::newRow("a full stop after the address stays, outside it")
            << QStringLiteral("Gone (at http://example.org/a/b/c, reached by redirect).") << 47
            << QStringLiteral("Gone (at example.org/…/c, reached by redirect).");
        // Comes to 54 characters, so the shorter address can even keep its scheme.
        QTest::newRow("the longer of two addresses is shortened first")
            << QStringLiteral("Moved to http://a.org/x/y, then to http://example.org/one/two/three") << 55
            << QStringLiteral("Moved to http://a.org/x/y, then to example.org/…/three");
        QTest::newRow("a line without an address is left to the screen")
            << QStringLiteral("The server answered 404: the page is gone.") << 20
            << QStringLiteral("The server answered 404: the page is gone.");
    }

    void fitted()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QCOMPARE(fitAddresses(line, width, characters), shown);
    }
};

// No application object is created, as the function under test works on plain strings.
QTEST_APPLESS_MAIN(AddressFitTest)
#include "AddressFitTest.moc"
