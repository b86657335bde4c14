/*
 * Builds JSON values in memory and serialises them by recursive descent into one byte buffer. Each
 * writeCompact overload creates the buffer and passes it by reference to helpers that append to
 * it. writeValue picks the helper from the type the variant holds, and arrays and objects come
 * back to writeValue for their children, so nesting depth becomes call depth.
 */
#include "json/Writer.h"

#include <charconv>
#include <cmath>

namespace lorvan::json {

Array::Array(std::initializer_list<WritableValue> items)
    : m_items(items)
{
}

Array &Array::append(WritableValue value)
{
    m_items.push_back(std::move(value));
    return *this;
}

std::size_t Array::size() const
{
    return m_items.size();
}

bool Array::operator==(const Array &other) const
{
    return m_items == other.m_items;
}

Object &Object::insert(QString key, WritableValue value)
{
    // A linear scan finds the key, as the vector that keeps the order has no index beside it;
    // building n distinct keys costs about n²/2 comparisons.
    for (ObjectMember &member : m_members) {
        if (member.key == key) {
            member.value = std::move(value);
            return *this;
        }
    }
    m_members.push_back(ObjectMember{std::move(key), std::move(value)});
    return *this;
}

// The pointer leads into m_members, so an insert that adds a key may reallocate the vector and
// leave it dangling.
const WritableValue *Object::value(QStringView key) const
{
    for (const ObjectMember &member : m_members) {
        if (member.key == key)
            return &member.value;
    }
    return nullptr;
}

std::size_t Object::size() const
{
    return m_members.size();
}

bool Object::operator==(const Object &other) const
{
    // Order counts here: the same members inserted in a different order compare unequal.
    return m_members == other.m_members;
}

namespace {

void writeString(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters below.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

template<typename Number> void writeNumber(QByteArray &out, Number number)
{
    char buffer[32];
    // The shortest form that reads back exactly, whatever the locale; it needs at most 20
    // characters for an int64 and 24 for a double, so 32 cannot overflow. A double of 3.0 comes
    // out as 3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr - buffer);
}

void writeValue(QByteArray &out, const WritableValue &value);

void writeArray(QByteArray &out, const Array &array)
{
    out += '[';
    bool first = true;
    for (const WritableValue &item : array.items()) {
        if (!first)
            out += ',';
        first = false;
        writeValue(out, item);
    }
    out += ']';
}

void writeObject(QByteArray &out, const Object &object)
{
    out += '{';
    bool first = true;
    for (const ObjectMember &member : object.members()) {
        if (!first)
            out += ',';
        first = false;
        writeString(out, member.key);
        out += ':';
        writeValue(out, member.value);
    }
    out += '}';
}

struct ValueWriter {
    QByteArray &out;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool value) const { out += value ? "true" : "false"; }
    void operator()(std::int64_t value) const { writeNumber(out, value); }
    void operator()(double value) const
    {
        // to_chars would write inf or nan here, which no JSON parser has to accept.
        if (std::isfinite(value))
            writeNumber(out, value);
        else
            out += "null";
    }
    void operator()(const QString &value) const { writeString(out, value); }
    void operator()(const Array &value) const { writeArray(out, value); }
    void operator()(const Object &value) const { writeObject(out, value); }
};

void writeValue(QByteArray &out, const WritableValue &value)
{
    std::visit(ValueWriter{out}, value.data());
}

} // namespace

QByteArray writeCompact(const WritableValue &value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

QByteArray writeCompact(const Object &object)
{
    QByteArray out;
    writeObject(out, object);
    return out;
}

QByteArray writeCompact(const Array &array)
{
    QByteArray out;
    writeArray(out, array);
    return out;
}

} // namespace lorvan::json
