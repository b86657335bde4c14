#pragma once

#include "json/Tape.h"

#include <QString>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace lorvan::json {

class Value;
class ElementIterator;
class MemberIterator;
struct ElementRange;
struct MemberRange;

// One member of an object: its key (UTF-8, unescaped) and its value.
struct Member {
    std::string_view key;
    Value value() const;

    const detail::Tape *tape;
    std::uint32_t valueIndex;
};

// A cheap read-only view into a Document. Copy it freely; it is valid while its Document lives.
class Value {
public:
    Value(const detail::Tape *tape, std::uint32_t index)
        : m_tape(tape)
        , m_index(index)
    {
    }

    bool isNull() const { return kind() == detail::Kind::Null; }
    bool isBool() const { return kind() == detail::Kind::True || kind() == detail::Kind::False; }
    bool isNumber() const { return kind() == detail::Kind::Integer || kind() == detail::Kind::Decimal; }
    // A number written without a fraction or an exponent (of any size).
    bool isInteger() const { return kind() == detail::Kind::Integer; }
    bool isString() const { return kind() == detail::Kind::String; }
    bool isArray() const { return kind() == detail::Kind::Array; }
    bool isObject() const { return kind() == detail::Kind::Object; }

    // Each accessor below throws TypeError when the value is of another type.
    bool toBool() const;
    std::string_view numberLiteral() const; // the number exactly as written in the JSON text
    std::string_view toStringView() const;  // UTF-8, escapes already resolved
    QString toQString() const;

    // Objects: the value of the member with this key, or nothing; when a key is repeated the
    // last one wins, as in a map built from the members in order (JSON.parse does the same).
    // Throws TypeError for a non-object.
    std::optional<Value> member(std::string_view key) const;

    // Arrays: number of elements; objects: number of members. Throws TypeError otherwise.
    std::size_t size() const;

    ElementRange elements() const; // throws TypeError for a non-array
    MemberRange members() const;   // every member as written, repeats included; throws TypeError for a non-object

    template<typename Function> void forEachElement(Function &&function) const; // function(Value)
    template<typename Function> void forEachMember(Function &&function) const;  // function(key, Value)

    // Plain words for messages: "a text", "a number", "null", "a list", ...
    const char *typeName() const;

    detail::Kind kind() const { return node().kind; }

private:
    const detail::Node &node() const { return m_tape->nodes[m_index]; }
    void requireKind(detail::Kind kind, const char *expected) const;

    const detail::Tape *m_tape;
    std::uint32_t m_index;
};

class ElementIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    ElementIterator(const detail::Tape *tape, std::uint32_t index)
        : m_tape(tape)
        , m_index(index)
    {
    }
    Value operator*() const { return Value(m_tape, m_index); }
    ElementIterator &operator++()
    {
        m_index = detail::nextIndex(*m_tape, m_index);
        return *this;
    }
    ElementIterator operator++(int)
    {
        ElementIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const ElementIterator &other) const { return m_index == other.m_index; }

private:
    const detail::Tape *m_tape;
    std::uint32_t m_index;
};

class MemberIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Member;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Member;

    // index points at a key node
    MemberIterator(const detail::Tape *tape, std::uint32_t index)
        : m_tape(tape)
        , m_index(index)
    {
    }
    Member operator*() const
    {
        const detail::Node &key = m_tape->nodes[m_index];
        return Member{std::string_view(m_tape->text.data() + key.first, key.second), m_tape, m_index + 1};
    }
    MemberIterator &operator++()
    {
        m_index = detail::nextIndex(*m_tape, m_index + 1);
        return *this;
    }
    MemberIterator operator++(int)
    {
        MemberIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const MemberIterator &other) const { return m_index == other.m_index; }

private:
    const detail::Tape *m_tape;
    std::uint32_t m_index;
};

struct ElementRange {
    ElementIterator first, last;
    ElementIterator begin() const { return first; }
    ElementIterator end() const { return last; }
};

struct MemberRange {
    MemberIterator first, last;
    MemberIterator begin() const { return first; }
    MemberIterator end() const { return last; }
};

inline Value Member::value() const
{
    return Value(tape, valueIndex);
}

template<typename Function> void Value::forEachElement(Function &&function) const
{
    for (Value element : elements())
        function(element);
}

template<typename Function> void Value::forEachMember(Function &&function) const
{
    for (const Member &member : members())
        function(member.key, member.value());
}

} // namespace lorvan::json
