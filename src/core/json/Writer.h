#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace lorvan::json {

class WritableValue;
struct ObjectMember;

// A JSON array being built for writing.
class Array {
public:
    Array() = default;
    Array(std::initializer_list<WritableValue> items);

    Array &append(WritableValue value);
    const std::vector<WritableValue> &items() const { return m_items; }
    std::size_t size() const;

    bool operator==(const Array &other) const;

private:
    std::vector<WritableValue> m_items;
};

// A JSON object being built for writing; members keep the order in which they were inserted.
class Object {
public:
    Object() = default;

    // Appends a member; a key inserted again replaces the earlier value in its old place.
    Object &insert(QString key, WritableValue value);
    const std::vector<ObjectMember> &members() const { return m_members; }
    const WritableValue *value(QStringView key) const; // nullptr when absent
    std::size_t size() const;

    bool operator==(const Object &other) const;

private:
    std::vector<ObjectMember> m_members;
};

// Any value that can be written: null, a boolean, an integer, a double, a string, an array
// or an object.
class WritableValue {
public:
    using Data = std::variant<std::nullptr_t, bool, std::int64_t, double, QString, Array, Object>;

    WritableValue();
    WritableValue(std::nullptr_t);
    WritableValue(bool value);
    WritableValue(int value);
    WritableValue(long value);
    WritableValue(long long value);
    WritableValue(double value);
    WritableValue(QString value);
    WritableValue(const char *utf8);
    WritableValue(Array value);
    WritableValue(Object value);

    const Data &data() const { return m_data; }
    bool operator==(const WritableValue &other) const;

private:
    Data m_data;
};

struct ObjectMember {
    QString key;
    WritableValue value;
    bool operator==(const ObjectMember &other) const = default;
};

// Defined here, once Object's members are complete types (clang needs them for the variant).
inline WritableValue::WritableValue()
    : m_data(nullptr)
{
}
inline WritableValue::WritableValue(std::nullptr_t)
    : m_data(nullptr)
{
}
inline WritableValue::WritableValue(bool value)
    : m_data(value)
{
}
inline WritableValue::WritableValue(int value)
    : m_data(std::int64_t(value))
{
}
inline WritableValue::WritableValue(long value)
    : m_data(std::int64_t(value))
{
}
inline WritableValue::WritableValue(long long value)
    : m_data(std::int64_t(value))
{
}
inline WritableValue::WritableValue(double value)
    : m_data(value)
{
}
inline WritableValue::WritableValue(QString value)
    : m_data(std::move(value))
{
}
inline WritableValue::WritableValue(const char *utf8)
    : m_data(QString::fromUtf8(utf8))
{
}
inline WritableValue::WritableValue(Array value)
    : m_data(std::move(value))
{
}
inline WritableValue::WritableValue(Object value)
    : m_data(std::move(value))
{
}
inline bool WritableValue::operator==(const WritableValue &other) const
{
    return m_data == other.m_data;
}

// Compact RFC 8259 text in UTF-8: no whitespace, members in insertion order, quotes,
// backslashes and control characters escaped, other characters written as UTF-8.
// Doubles that are not finite have no JSON form and are written as null.
QByteArray writeCompact(const WritableValue &value);
QByteArray writeCompact(const Object &object);
QByteArray writeCompact(const Array &array);

} // namespace lorvan::json
