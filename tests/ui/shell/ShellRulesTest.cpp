// The small rules behind the shell screens: the width that picks the wide layout, the checks
// every form shares, and the colour roles the screens read from Theme.

#include "Breakpoints.h"
#include "WindowPlacement.h"
#include "FormRules.h"
#include "Theme.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTest>

#include <limits>

using namespace lorvan;

// Holds table-driven checks of plain functions, with no window and no event loop. Each _data slot
// fills a table, and Qt Test then runs the slot of the same name once per row, where QFETCH reads
// the columns by name. Column names and types must therefore agree between the two. The colour
// test has no table: it loops over a JSON file instead.
class ShellRulesTest : public QObject {
    Q_OBJECT

private slots:
    void mediumScreenIsStrictlyWiderThan640_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("medium");
        QTest::newRow("640") << 640.0 << false;
        QTest::newRow("640.5") << 640.5 << true;
        QTest::newRow("0") << 0.0 << false;
        // Comparisons with not-a-number are false, so an unusable width falls to the small layout.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << true;
    }
    void mediumScreenIsStrictlyWiderThan640()
    {
        QFETCH(double, width);
        QFETCH(bool, medium);
        QCOMPARE(Breakpoints::isMediumScreen(width), medium);
    }

    void firstWindowIsShrunkToTheScreenAndCentred_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Half of the spare room goes on each side: (1920 - 1024) / 2 = 448 and (1080 - 720) / 2 =
        // 180.
        QTest::newRow("room to spare") << QRect(0, 0, 1920, 1080) << QRect(448, 180, 1024, 720);
        QTest::newRow("scaled 200 %") << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540);
        // Each axis is treated on its own: the width is cut to 800 and starts at 0, while the
        // height keeps 720 and gets (1280 - 720) / 2 = 280.
        QTest::newRow("narrow, tall") << QRect(0, 0, 800, 1280) << QRect(0, 280, 800, 720);
        // The offset of the area counts too: y is 32 + (736 - 720) / 2 = 40.
        QTest::newRow("below a top panel") << QRect(0, 32, 1366, 736) << QRect(171, 40, 1024, 720);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 800) << QRect(2048, 40, 1024, 720);
        // An empty area must not shrink the window to nothing, so the wanted size comes back at
        // the origin.
        QTest::newRow("no screen known") << QRect() << QRect(0, 0, 1024, 720);
    }

    void firstWindowIsShrunkToTheScreenAndCentred()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::centredWithin(QSize(1024, 720), available), expected);
    }

    void requiredTextRejectsOnlyEmptyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << "Please enter some text";
        QTest::newRow("one blank") << " "
                                   << "";
        QTest::newRow("tab") << "\t"
                             << "";
        QTest::newRow("word") << "ada"
                              << "";
    }
    void requiredTextRejectsOnlyEmptyText()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(FormRules::requiredText(text), message);
    }

    void passwordsMustMatchExactly_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("match");
        QTest::newRow("equal") << "pw"
                               << "pw" << true;
        QTest::newRow("trailing blank") << "pw"
                                        << "pw " << false;
        QTest::newRow("case") << "pw"
                              << "PW" << false;
        // Both look like the same accented letter, but one is a single code point and the other a
        // letter plus a combining accent. No normalisation is applied before comparing.
        QTest::newRow("composed vs decomposed") << QString::fromUtf8("\u00e9") << QString::fromUtf8("e\u0301") << false;
    }
    void passwordsMustMatchExactly()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(bool, match);
        QCOMPARE(FormRules::passwordsMatch(password, repeated), match);
    }

    // Every role of the reference scheme for the program's seed is a property of the same
    // name, with the reference colour.
    void themeOffersEveryReferenceRole()
    {
        QFile file(QStringLiteral(LORVAN_MD3_REFERENCE_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // Malformed JSON gives an empty array here rather than an error, so the size check below
        // is what catches it.
        const QJsonArray schemes = QJsonDocument::fromJson(file.readAll()).object().value("schemes").toArray();
        QJsonObject roles;
        for (const QJsonValue &scheme : schemes) {
            if (scheme.toObject().value("seed").toString() == "#075985")
                roles = scheme.toObject().value("roles").toObject();
        }
        // Without this check a missing seed would leave nothing to loop over and the test would
        // pass.
        QVERIFY(roles.size() > 30);

        Theme theme;
        for (auto role = roles.begin(); role != roles.end(); ++role) {
            // An unknown property name yields an invalid QVariant.
            const QVariant colour = theme.property(role.key().toLatin1().constData());
            QVERIFY2(colour.isValid(), qPrintable(role.key()));
            // QColor::name() gives lower-case #rrggbb without alpha, so the file must spell its
            // colours that way.
            QCOMPARE(colour.value<QColor>().name(), role.value().toString());
        }
    }
};

QTEST_APPLESS_MAIN(ShellRulesTest)
#include "ShellRulesTest.moc"
