/*
 * Pins down which strings count as a valid entry address and what the form says about the others.
 * Qt Test runs url() once for each row that url_data() adds, and each run asks both the plain
 * yes/no function and the form rule, so the two cannot drift apart unnoticed.
 */
#include "EntryFormRules.h"

#include <QtTest>

using namespace lorvan;

class EntryFormRulesTest : public QObject {
    Q_OBJECT

private slots:
    void url_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("web address") << "https://example.org/a/b?q=1" << true;
        QTest::newRow("mail link") << "mailto:someone@example.org" << true;
        // A scheme and its colon are enough; neither a host nor a path has to follow.
        QTest::newRow("any scheme with an empty rest") << "x:" << true;
        QTest::newRow("percent-encoded blank") << "https://example.org/a%20b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("bare host") << "example.org" << false;
        QTest::newRow("host and path without scheme") << "example.org/path" << false;
        QTest::newRow("fragment") << "https://example.org/page#top" << false;
        // The "#" alone causes the rejection, even with nothing after it.
        QTest::newRow("empty fragment") << "https://example.org/#" << false;
        QTest::newRow("blank inside") << "https://example.org/a b" << false;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("leading blank") << " https://example.org" << false;
        QTest::newRow("not a URI") << "::not a uri::" << false;
        QTest::newRow("scheme starting with a digit") << "1http://example.org" << false;
        QTest::newRow("unescaped non-ASCII letter") << "https://example.org/\u00e4" << false;
        QTest::newRow("bad percent escape") << "https://example.org/%zz" << false;
    }
    void url()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidEntryUrl(text), valid);
        // An empty message stands for a valid address. QCOMPARE treats a null and an empty QString
        // as equal.
        QCOMPARE(EntryFormRules::checkUrl(text), valid ? QString() : QStringLiteral("Please enter a valid url"));
    }
};

QTEST_GUILESS_MAIN(EntryFormRulesTest)
#include "EntryFormRulesTest.moc"
