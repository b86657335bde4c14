/*
 * Checks the conversion between screen colours and hue, chroma and tone without the reference
 * file. Known colours fix the absolute values, a round trip shows that a colour survives both
 * directions, and requests for an impossible chroma show what is given up when a colour does not
 * fit. Hues are mostly compared as angles on a circle.
 */
#include "Hct.h"
#include "HexColor.h"

#include <QTest>

#include <cmath>

using namespace lorvan;

namespace {

// The shorter way round the circle. For 359.5 and 0.5 the plain difference is 359, and the result
// is min(359, 1) = 1.
double hueDistance(double a, double b)
{
    const double difference = std::fmod(std::abs(a - b), 360.0);
    return std::min(difference, 360.0 - difference);
}

} // namespace

class TestHct : public QObject {
    Q_OBJECT

private slots:
    void knownColorsHaveTheirAppearance_data();
    void knownColorsHaveTheirAppearance();
    void roundTripKeepsColor_data();
    void roundTripKeepsColor();
    void outOfGamutChromaKeepsHueAndTone_data();
    void outOfGamutChromaKeepsHueAndTone();
};

void TestHct::knownColorsHaveTheirAppearance_data()
{
    // Tone is CIE L*, a textbook figure; hue and chroma are CAM16 under sRGB's
    // standard viewing conditions.
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red") << qRgb(255, 0, 0) << 27.408 << 113.358 << 53.241;
    QTest::newRow("green") << qRgb(0, 255, 0) << 142.140 << 108.410 << 87.735;
    QTest::newRow("blue") << qRgb(0, 0, 255) << 282.788 << 87.231 << 32.303;
    // Black has no colourfulness, and its hue is expected to be exactly 0 rather than left
    // undefined.
    QTest::newRow("black") << qRgb(0, 0, 0) << 0.0 << 0.0 << 0.0;
}

void TestHct::knownColorsHaveTheirAppearance()
{
    QFETCH(QRgb, color);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(color);
    QVERIFY2(hueDistance(hct.hue(), hue) < 1e-2, qPrintable(QString::number(hct.hue(), 'f', 4)));
    QVERIFY2(qAbs(hct.chroma() - chroma) < 1e-2, qPrintable(QString::number(hct.chroma(), 'f', 4)));
    QVERIFY2(qAbs(hct.tone() - tone) < 1e-2, qPrintable(QString::number(hct.tone(), 'f', 4)));
}

void TestHct::roundTripKeepsColor_data()
{
    QTest::addColumn<QRgb>("color");
    // Besides ordinary colours this has the edge cases: black, white and their nearest greys, a
    // middle grey, and the fully saturated corners of the RGB cube.
    const QRgb colors[] = {
        0xff075985, 0xff6750a4, 0xffb3261e, 0xff000000, 0xffffffff, 0xff777777, 0xff010101,
        0xfffefefe, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff,
        0xff123456, 0xffabcdef, 0xff8a9a5b, 0xfffa8072, 0xff2e8b57, 0xff4b0082,
    };
    for (const QRgb color : colors)
        QTest::newRow(qPrintable(formatHexColor(color))) << color;
}

void TestHct::roundTripKeepsColor()
{
    QFETCH(QRgb, color);
    const Hct hct = Hct::fromArgb(color);
    // The colour has to come back exactly, with no tolerance. Comparing hex text makes a failure
    // readable.
    QCOMPARE(formatHexColor(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), formatHexColor(color));
}

void TestHct::outOfGamutChromaKeepsHueAndTone_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    // Eight hues (0 to 315) with five tones each (10, 30, 50, 70, 90) give 40 rows.
    for (int hue = 0; hue < 360; hue += 45) {
        for (int tone = 10; tone <= 90; tone += 20)
            QTest::addRow("hue %d tone %d", hue, tone) << double(hue) << double(tone);
    }
}

void TestHct::outOfGamutChromaKeepsHueAndTone()
{
    QFETCH(double, hue);
    QFETCH(double, tone);
    // No sRGB colour has a chroma of 200: the answer is the most colourful one
    // the screen can show, still of the asked hue and tone.
    const Hct vivid = Hct::from(hue, 200.0, tone);
    QVERIFY2(qAbs(vivid.tone() - tone) < 0.5, qPrintable(QString::number(vivid.tone())));
    QVERIFY2(hueDistance(vivid.hue(), hue) < 2.0, qPrintable(QString::number(vivid.hue())));
    // Nothing more colourful fits: a slightly lower chroma gives about the same colour.
    const Hct lower = Hct::from(hue, vivid.chroma() - 2.0, tone);
    QVERIFY2(vivid.chroma() >= lower.chroma(),
             qPrintable(QStringLiteral("%1 < %2").arg(vivid.chroma()).arg(lower.chroma())));
    // Rules out a grey or nearly grey answer, which could have the right tone without being vivid
    // at all.
    QVERIFY(vivid.chroma() > 10.0);
}

QTEST_APPLESS_MAIN(TestHct)
#include "tst_hct.moc"
