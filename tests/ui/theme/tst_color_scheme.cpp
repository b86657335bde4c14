/*
 * Checks the colour scheme computed from a seed against the reference file, stage by stage: the
 * seed's hue, chroma and tone, then the tones of each palette, then the final roles. A mistake in
 * an early stage tends to fail the later ones too, so the first failing stage is the place to
 * look. The last two tests need no reference colours: they compare the order of the role names,
 * and the scheme's members with its own list.
 */
#include "ColorScheme.h"
#include "Hct.h"
#include "HexColor.h"
#include "ReferenceColours.h"
#include "TonalSpotPalettes.h"

#include <QTest>

#include <map>

using namespace lorvan;

namespace {

// Maps a palette's name in the reference file to the member that holds it, so one test body can
// serve all palettes.
const std::map<QString, TonalPalette TonalSpotPalettes::*> &palettesByName()
{
    static const std::map<QString, TonalPalette TonalSpotPalettes::*> palettes{
        {QStringLiteral("primary"), &TonalSpotPalettes::primary},
        {QStringLiteral("secondary"), &TonalSpotPalettes::secondary},
        {QStringLiteral("tertiary"), &TonalSpotPalettes::tertiary},
        {QStringLiteral("neutral"), &TonalSpotPalettes::neutral},
        {QStringLiteral("neutralVariant"), &TonalSpotPalettes::neutralVariant},
        {QStringLiteral("error"), &TonalSpotPalettes::error},
    };
    return palettes;
}

} // namespace

// QtTest pairs the slots by name: the one ending in "_data" fills a table, and its partner runs
// once per row. A slot without such a partner runs once.
class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    void seedHasReferenceHct_data();
    void seedHasReferenceHct();
    void palettesMatchReference_data();
    void palettesMatchReference();
    void rolesMatchReference_data();
    void rolesMatchReference();
    void roleNamesFollowReferenceOrder();
    void membersAgreeWithNamedColors();
};

void TestColorScheme::seedHasReferenceHct_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    for (const ReferenceScheme &scheme : referenceSchemes()) {
        QTest::newRow(qPrintable(scheme.seedText))
            << scheme.seed << scheme.seedHue << scheme.seedChroma << scheme.seedTone;
    }
}

void TestColorScheme::seedHasReferenceHct()
{
    QFETCH(QRgb, seed);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    // The reference gives four decimals.
    const Hct hct = Hct::fromArgb(seed);
    // A value rounded to four decimals is off by at most 0.00005, so a tolerance of 0.0001 allows
    // for the rounding and about as much again.
    QVERIFY2(qAbs(hct.hue() - hue) < 1e-4, qPrintable(QString::number(hct.hue(), 'f', 6)));
    QVERIFY2(qAbs(hct.chroma() - chroma) < 1e-4, qPrintable(QString::number(hct.chroma(), 'f', 6)));
    QVERIFY2(qAbs(hct.tone() - tone) < 1e-4, qPrintable(QString::number(hct.tone(), 'f', 6)));
}

// One row for each tone of each palette of each scheme, labelled with seed, palette and tone, so a
// failure names the exact colour.
void TestColorScheme::palettesMatchReference_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("expected");
    for (const ReferenceScheme &scheme : referenceSchemes()) {
        for (const ReferencePalette &palette : scheme.palettes) {
            for (const auto &[tone, color] : palette.tones) {
                // The expected colour is stored as hex text, so that a mismatch prints two
                // readable colours instead of two large integers.
                QTest::addRow("%s %s %d", qPrintable(scheme.seedText), qPrintable(palette.name), tone)
                    << scheme.seed << palette.name << palette.hue << palette.chroma << tone << formatHexColor(color);
            }
        }
    }
}

void TestColorScheme::palettesMatchReference()
{
    QFETCH(QRgb, seed);
    QFETCH(QString, palette);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(int, tone);
    QFETCH(QString, expected);

    const auto found = palettesByName().find(palette);
    // A palette in the file that the table above does not know fails by name here, before the
    // iterator is used.
    QVERIFY2(found != palettesByName().end(), qPrintable(palette));
    // fromSeed() returns a temporary; the chosen palette is copied out of it, as the temporary
    // ends with this statement.
    const TonalPalette tonal = TonalSpotPalettes::fromSeed(seed).*(found->second);
    QVERIFY(qAbs(tonal.hue() - hue) < 1e-4);
    // QCOMPARE on doubles allows only a tiny relative difference, so chroma is held much closer
    // than hue.
    QCOMPARE(tonal.chroma(), chroma);
    QCOMPARE(formatHexColor(tonal.tone(tone)), expected);
}

void TestColorScheme::rolesMatchReference_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");
    for (const ReferenceScheme &scheme : referenceSchemes()) {
        for (const auto &[role, color] : scheme.roles) {
            QTest::addRow("%s %s", qPrintable(scheme.seedText), qPrintable(role))
                << scheme.seed << role << formatHexColor(color);
        }
    }
}

void TestColorScheme::rolesMatchReference()
{
    QFETCH(QRgb, seed);
    QFETCH(QString, role);
    QFETCH(QString, expected);

    const auto colors = ColorScheme::lightFromSeed(seed).namedColors();
    // The colours are held in a local variable above because this iterator points into them.
    const auto found
        = std::find_if(colors.begin(), colors.end(), [&](const auto &named) { return named.first == role; });
    QVERIFY2(found != colors.end(), qPrintable(role + QStringLiteral(" is not a role")));
    QCOMPARE(formatHexColor(found->second), expected);
}

// QCOMPARE on lists checks the length and then position by position, so a missing, extra or
// misplaced name fails, and does so for each scheme in the file.
void TestColorScheme::roleNamesFollowReferenceOrder()
{
    for (const ReferenceScheme &scheme : referenceSchemes()) {
        QStringList expected;
        for (const auto &role : scheme.roles)
            expected.append(role.first);
        QCOMPARE(ColorScheme::roleNames(), expected);
    }
}

// The seed is only a sample: the test is about the two ways of reading one scheme, not about the
// colours themselves.
void TestColorScheme::membersAgreeWithNamedColors()
{
    // Screens read the members by name; tools read the list. Both must say the same.
    const ColorScheme scheme = ColorScheme::lightFromSeed(referenceSchemes().first().seed);
// Takes the name and the value from one word: MEMBER(primary) becomes the pair of "primary" and
// scheme.primary, so the label cannot differ from the member it stands for.
#define MEMBER(name) std::pair(QStringLiteral(#name), scheme.name)
    // The order has to be that of namedColors(), as the lists are compared by position. A new role
    // needs its line here at the same place.
    const QList<std::pair<QString, QRgb>> members{
        MEMBER(primary),
        MEMBER(onPrimary),
        MEMBER(primaryContainer),
        MEMBER(onPrimaryContainer),
        MEMBER(secondary),
        MEMBER(onSecondary),
        MEMBER(secondaryContainer),
        MEMBER(onSecondaryContainer),
        MEMBER(tertiary),
        MEMBER(onTertiary),
        MEMBER(tertiaryContainer),
        MEMBER(onTertiaryContainer),
        MEMBER(error),
        MEMBER(onError),
        MEMBER(errorContainer),
        MEMBER(onErrorContainer),
        MEMBER(background),
        MEMBER(onBackground),
        MEMBER(surface),
        MEMBER(onSurface),
        MEMBER(surfaceVariant),
        MEMBER(onSurfaceVariant),
        MEMBER(outline),
        MEMBER(outlineVariant),
        MEMBER(shadow),
        MEMBER(scrim),
        MEMBER(inverseSurface),
        MEMBER(inverseOnSurface),
        MEMBER(inversePrimary),
        MEMBER(surfaceContainerLowest),
        MEMBER(surfaceContainerLow),
        MEMBER(surfaceContainer),
        MEMBER(surfaceContainerHigh),
        MEMBER(surfaceContainerHighest),
    };
#undef MEMBER
    QCOMPARE(scheme.namedColors(), members);
}

// No application object is created: the tests only calculate colours and need neither an event
// loop nor a display.
QTEST_APPLESS_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
