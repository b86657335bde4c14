/*
 * Reads the reference colours from a JSON file and turns them into plain Qt values for the tests.
 * referenceSchemes() loads the file on first use, and each scheme is built by readScheme(), which
 * calls readPalette() for its palettes. Errors travel as exceptions: simdjson throws on a missing
 * key or a wrong type, and the loader adds its own for bad colours, an unreadable file and an
 * empty list.
 */
#include "ReferenceColours.h"

#include "HexColor.h"

#include <simdjson.h>

#include <stdexcept>
#include <string>

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRgb toColor(simdjson::dom::element element)
{
    const QString text = toQString(element.get_string());
    const std::optional<QRgb> color = lorvan::parseHexColor(text);
    if (!color)
        throw std::runtime_error("not a colour in the reference file: " + text.toStdString());
    return *color;
}

// Whole numbers in the file ("chroma": 36) are integers to the parser.
double toDouble(simdjson::dom::element element)
{
    if (element.is_int64())
        return static_cast<double>(int64_t(element));
    return double(element);
}

ReferencePalette readPalette(std::string_view name, simdjson::dom::object palette)
{
    ReferencePalette result;
    result.name = toQString(name);
    result.hue = toDouble(palette["hue"]);
    result.chroma = toDouble(palette["chroma"]);
    // The tones are an object with the number as its key: "40" with a colour becomes the pair (40,
    // colour), in file order.
    for (simdjson::dom::key_value_pair tone : simdjson::dom::object(palette["tones"]))
        result.tones.append({std::stoi(std::string(tone.key)), toColor(tone.value)});
    return result;
}

ReferenceScheme readScheme(simdjson::dom::object scheme)
{
    ReferenceScheme result;
    // The seed is kept as text as well, since the tests use it to label their rows.
    result.seedText = toQString(scheme["seed"].get_string());
    result.seed = toColor(scheme["seed"]);
    simdjson::dom::object seedHct = scheme["seedHct"];
    result.seedHue = toDouble(seedHct["hue"]);
    result.seedChroma = toDouble(seedHct["chroma"]);
    result.seedTone = toDouble(seedHct["tone"]);
    for (simdjson::dom::key_value_pair palette : simdjson::dom::object(scheme["palettes"]))
        result.palettes.append(readPalette(palette.key, palette.value));
    for (simdjson::dom::key_value_pair role : simdjson::dom::object(scheme["roles"]))
        result.roles.append({toQString(role.key), toColor(role.value)});
    return result;
}

QList<ReferenceScheme> loadReferenceSchemes()
{
    // The parser owns the parsed document, and elements only point into it. Everything is copied
    // into Qt types before it goes out of scope.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = parser.load(LORVAN_MD3_REFERENCE_FILE).get(root); error) {
        throw std::runtime_error(std::string("cannot read " LORVAN_MD3_REFERENCE_FILE ": ")
                                 + simdjson::error_message(error));
    }
    QList<ReferenceScheme> schemes;
    for (simdjson::dom::element scheme : simdjson::dom::array(root["schemes"]))
        schemes.append(readScheme(scheme));
    // An empty list would leave the data-driven tests without rows, and a caller that takes
    // first() without anything to take.
    if (schemes.isEmpty())
        throw std::runtime_error("no schemes in " LORVAN_MD3_REFERENCE_FILE);
    return schemes;
}

} // namespace

const QList<ReferenceScheme> &referenceSchemes()
{
    // Loaded once and kept until the program ends, so references to it stay valid. If loading
    // throws, the next call tries again.
    static const QList<ReferenceScheme> schemes = loadReferenceSchemes();
    return schemes;
}
