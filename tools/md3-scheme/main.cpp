// md3-scheme: prints the light colour scheme grown from a seed colour, as JSON,
// so a designer can check the colours without starting the application.

#include "ColorScheme.h"
#include "HexColor.h"

#include <QString>

#include <cstdio>

namespace {

// Members keep the order of namedColors(), which the tool's test compares. Names go in without
// JSON escaping, so they must not contain quotes or backslashes.
void printScheme(const lorvan::ColorScheme &scheme)
{
    QString json = QStringLiteral("{\n");
    const auto colors = scheme.namedColors();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // The last pair gets no comma, as JSON allows none there: with three colours, i = 2 makes
        // 3 < 3 false.
        json += QStringLiteral("  \"%1\": \"%2\"%3\n")
                    .arg(colors[i].first, lorvan::formatHexColor(colors[i].second),
                         i + 1 < colors.size() ? QStringLiteral(",") : QString());
    }
    json += QStringLiteral("}\n");
    std::fputs(json.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // argv[0] counts too, so 2 means exactly one argument. An unquoted #075985 starts a comment in
    // most shells, so it arrives as no argument and ends here.
    if (argc != 2) {
        std::fputs("usage: md3-scheme '#rrggbb'\n"
                   "Prints the light Material colour scheme grown from the seed colour.\n",
                   stderr);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const std::optional<QRgb> seed = lorvan::parseHexColor(input);
    if (!seed) {
        std::fprintf(stderr,
                     "md3-scheme: \"%s\" is not a colour; write it as # and six hexadecimal "
                     "digits, for example '#075985'.\n",
                     input.toLocal8Bit().constData());
        return 2;
    }
    printScheme(lorvan::ColorScheme::lightFromSeed(*seed));
    return 0;
}
