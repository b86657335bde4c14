/*
 * Builds the readable text of a value by walking it recursively and appending to one shared
 * string. Scalars are written directly, numbers go through numberText, and objects first pass
 * through mapMembers so that repeated keys collapse. The result is for reading only: strings are
 * neither quoted nor escaped, so it cannot be parsed back.
 */
#include "json/TextForm.h"

#include "json/NumberText.h"

#include <unordered_map>
#include <vector>

namespace lorvan::json {

namespace {

// The members as a map holds them: each key once, in its first place, with its last value.
std::vector<Member> mapMembers(Value object)
{
    // For {"a":1,"b":2,"a":3} the second "a" finds place 0 and overwrites the member there, which
    // gives a: 3, b: 2. The map's keys are views into the tape, so no key text is copied.
    std::vector<Member> members;
    std::unordered_map<std::string_view, std::size_t> placeOf;
    for (const Member &member : object.members()) {
        const auto [place, inserted] = placeOf.try_emplace(member.key, members.size());
        if (inserted)
            members.push_back(member);
        else
            members[place->second] = member;
    }
    return members;
}

// Recurses once per nesting level, which the decoder limits to kMaxDepth.
void appendTextForm(QString &out, Value value)
{
    using detail::Kind;
    switch (value.kind()) {
    case Kind::Null:
        out += QLatin1String("null");
        return;
    case Kind::False:
        out += QLatin1String("false");
        return;
    case Kind::True:
        out += QLatin1String("true");
        return;
    case Kind::Integer:
    case Kind::Decimal: {
        const std::string text = detail::numberText(value.numberLiteral(), value.isInteger());
        // Number text is plain ASCII, so reading it as Latin-1 is exact.
        out += QLatin1String(text.data(), qsizetype(text.size()));
        return;
    }
    case Kind::String:
        out += value.toQString();
        return;
    case Kind::Array: {
        out += QLatin1Char('[');
        bool first = true;
        for (Value element : value.elements()) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            appendTextForm(out, element);
        }
        out += QLatin1Char(']');
        return;
    }
    case Kind::Object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const Member &member : mapMembers(value)) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += QString::fromUtf8(member.key.data(), qsizetype(member.key.size()));
            out += QLatin1String(": ");
            appendTextForm(out, member.value());
        }
        out += QLatin1Char('}');
        return;
    }
    }
}

} // namespace

QString textForm(Value value)
{
    QString out;
    appendTextForm(out, value);
    return out;
}

} // namespace lorvan::json
