/*
 * Parses the same bytes with simdjson and walks both trees in step, throwing std::logic_error at
 * the first difference. The verdicts are compared first, and the values only when both parsers
 * accept. Numbers are compared through our literal, converted to the type simdjson chose.
 */
#include "SimdjsonOracle.h"

#include <simdjson.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using lorvan::json::Value;

[[noreturn]] void disagree(const std::string &what)
{
    throw std::logic_error("simdjson disagrees: " + what);
}

bool sameNumber(const Value &ours, const simdjson::dom::element &theirs)
{
    const std::string literal(ours.numberLiteral());
    switch (theirs.type()) {
    case simdjson::dom::element_type::INT64: {
        std::int64_t value = 0;
        const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        // from_chars stops at the first character that does not fit, so "1.0" gives 1 without an
        // error here; the isInteger comparison in compareValues is what tells the two apart.
        return result.ec == std::errc() && value == std::int64_t(theirs);
    }
    // simdjson uses this type for integers above the signed range, from 9223372036854775808 up,
    // which would overflow the case before.
    case simdjson::dom::element_type::UINT64: {
        std::uint64_t value = 0;
        const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        return result.ec == std::errc() && value == std::uint64_t(theirs);
    }
    case simdjson::dom::element_type::DOUBLE:
        return std::strtod(literal.c_str(), nullptr) == double(theirs);
    default:
        return false;
    }
}

// Recurses once per nesting level, so simdjson's own depth limit on the parsed tree also bounds
// the stack used here.
void compareValues(const Value &ours, const simdjson::dom::element &theirs)
{
    using Type = simdjson::dom::element_type;
    switch (theirs.type()) {
    case Type::ARRAY: {
        if (!ours.isArray())
            disagree("array expected");
        const simdjson::dom::array array = theirs;
        auto mine = ours.elements().begin();
        std::size_t count = 0;
        for (simdjson::dom::element element : array) {
            // Tested before mine is dereferenced: with two elements on our side, a third one from
            // simdjson arrives at count 2 and is reported instead of read past our end.
            if (count++ >= ours.size())
                disagree("array longer");
            compareValues(*mine, element);
            ++mine;
        }
        if (count != ours.size())
            disagree("array shorter");
        return;
    }
    case Type::OBJECT: {
        if (!ours.isObject())
            disagree("object expected");
        const simdjson::dom::object object = theirs;
        auto mine = ours.members().begin();
        std::size_t count = 0;
        for (const simdjson::dom::key_value_pair member : object) {
            if (count++ >= ours.size())
                disagree("object longer");
            // Members are paired by position, so reordering them or dropping a repeated name on
            // one side counts as a difference.
            if ((*mine).key != member.key)
                disagree("member name or order");
            compareValues((*mine).value(), member.value);
            ++mine;
        }
        if (count != ours.size())
            disagree("object shorter");
        return;
    }
    case Type::STRING:
        if (!ours.isString() || ours.toStringView() != std::string_view(theirs))
            disagree("string");
        return;
    case Type::INT64:
    case Type::UINT64:
    case Type::DOUBLE:
        if (!ours.isNumber() || !sameNumber(ours, theirs))
            disagree("number");
        // simdjson reads "-0" as a double to keep its sign; for us it is the integer 0.
        if (ours.isInteger() != (theirs.type() != Type::DOUBLE) && ours.numberLiteral() != "-0")
            disagree("integer or not");
        return;
    case Type::BOOL:
        if (!ours.isBool() || ours.toBool() != bool(theirs))
            disagree("boolean");
        return;
    case Type::NULL_VALUE:
        if (!ours.isNull())
            disagree("null");
        return;
    }
}

} // namespace

// A null ours means that our decoder refused the input; refusedForDepth matters only then, and
// only if simdjson accepts.
void compareWithSimdjson(std::string_view bytes, const Value *ours, bool refusedForDepth)
{
    // Kept between calls to reuse its buffers. The parsed element points into them, so it is valid
    // only until the next parse.
    static simdjson::dom::parser parser;
    // simdjson may read beyond the end of its input, hence the copy with padding.
    const simdjson::padded_string padded(bytes);
    simdjson::dom::element theirs;
    const simdjson::error_code error = parser.parse(padded).get(theirs);
    if (error) {
        // Valid JSON that simdjson cannot hold: big or out-of-range numbers, lone surrogates.
        const bool beyondSimdjson = error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE
            || error == simdjson::STRING_ERROR;
        if (ours && !beyondSimdjson)
            disagree(std::string("we accept what it refuses: ") + simdjson::error_message(error));
        return;
    }
    if (!ours) {
        if (!refusedForDepth)
            disagree("we refuse what it accepts");
        return;
    }
    compareValues(*ours, theirs);
}
