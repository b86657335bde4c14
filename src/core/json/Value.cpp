/*
 * Answers questions about a value from its node in the tape. Accessors check the kind first and
 * throw TypeError with a plain description on a mismatch; then they read a slice of the tape's
 * text or hand out iterators over node indexes. Only toQString copies text.
 */
#include "json/Value.h"

#include "errors/Error.h"

namespace lorvan::json {

using detail::Kind;

const char *Value::typeName() const
{
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::False:
    case Kind::True:
        return "true or false";
    case Kind::Integer:
    case Kind::Decimal:
        return "a number";
    case Kind::String:
        return "a text";
    case Kind::Array:
        return "a list";
    case Kind::Object:
        return "an object";
    }
    return "an unknown value";
}

void Value::requireKind(Kind wanted, const char *expected) const
{
    if (kind() != wanted)
        throw TypeError(
            QStringLiteral("Expected %1, found %2").arg(QLatin1String(expected), QLatin1String(typeName())));
}

bool Value::toBool() const
{
    if (!isBool())
        throw TypeError(QStringLiteral("Expected true or false, found %1").arg(QLatin1String(typeName())));
    return kind() == Kind::True;
}

std::string_view Value::numberLiteral() const
{
    if (!isNumber())
        throw TypeError(QStringLiteral("Expected a number, found %1").arg(QLatin1String(typeName())));
    // The view points into the tape's text, so it must not outlive the Document.
    return std::string_view(m_tape->text.data() + node().first, node().second);
}

std::string_view Value::toStringView() const
{
    requireKind(Kind::String, "a text");
    return std::string_view(m_tape->text.data() + node().first, node().second);
}

QString Value::toQString() const
{
    requireKind(Kind::String, "a text");
    return QString::fromUtf8(m_tape->text.data() + node().first, qsizetype(node().second));
}

std::optional<Value> Value::member(std::string_view key) const
{
    std::optional<Value> found;
    // Runs to the end even after a match, since a later repeat has to win. Each lookup therefore
    // costs time in proportion to the number of members.
    for (const Member &candidate : members()) {
        if (candidate.key == key)
            found = candidate.value();
    }
    return found;
}

std::size_t Value::size() const
{
    if (!isArray() && !isObject())
        throw TypeError(QStringLiteral("Expected a list or an object, found %1").arg(QLatin1String(typeName())));
    // For both container kinds, first holds the count that the decoder stored on closing.
    return node().first;
}

ElementRange Value::elements() const
{
    requireKind(Kind::Array, "a list");
    // Children start right after the container's own node and end at second. An empty list has
    // second equal to m_index + 1, so both iterators are equal and a loop does nothing.
    return {ElementIterator(m_tape, m_index + 1), ElementIterator(m_tape, node().second)};
}

MemberRange Value::members() const
{
    requireKind(Kind::Object, "an object");
    return {MemberIterator(m_tape, m_index + 1), MemberIterator(m_tape, node().second)};
}

} // namespace lorvan::json
