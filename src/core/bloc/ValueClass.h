#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QString>

#include <concepts>
#include <tuple>
#include <variant>

namespace lorvan {

// Events and states are small immutable value classes. Each one names itself (className)
// and lists the fields that make two of its objects equal (equalityFields(), a tuple that
// is empty when every object of the class equals every other). Equality, hash and the
// default text form are derived from those two, so they cannot drift apart. They are found
// by argument-dependent lookup, so value classes live in namespace lorvan itself.
template<class T>
concept ValueClass = requires(const T &value)
{
    {
        T::className
        } -> std::convertible_to<const char *>;
    value.equalityFields();
};

template<ValueClass T> bool operator==(const T &a, const T &b)
{
    return a.equalityFields() == b.equalityFields();
}

template<ValueClass T> size_t qHash(const T &value, size_t seed = 0)
{
    return std::apply(
        [seed](const auto &...fields) { return qHashMulti(seed, QLatin1StringView(T::className), fields...); },
        value.equalityFields());
}

// A class with a text form of its own provides text(); the others show their class name.
template<ValueClass T> QString toText(const T &value)
{
    if constexpr (requires {
                      {
                          value.text()
                          } -> std::convertible_to<QString>;
                  })
        return value.text();
    else
        return QString::fromLatin1(T::className);
}

// A family (all events, or all states, of one container) is a variant of value classes.
// std::variant's own == already means "same class and equal equality fields".
template<ValueClass... Ts> QString toText(const std::variant<Ts...> &value)
{
    return std::visit([](const auto &alternative) { return toText(alternative); }, value);
}

template<ValueClass... Ts> size_t qHash(const std::variant<Ts...> &value, size_t seed = 0)
{
    return std::visit([seed](const auto &alternative) { return qHash(alternative, seed); }, value);
}

// Position of T among the alternatives of a variant, checked at compile time.
template<class T, class Variant> struct VariantIndex;

template<class T, class... Ts> struct VariantIndex<T, std::variant<Ts...>> {
    static constexpr size_t find()
    {
        constexpr bool matches[] = {std::is_same_v<T, Ts>...};
        for (size_t i = 0; i < sizeof...(Ts); ++i) {
            if (matches[i])
                return i;
        }
        return sizeof...(Ts);
    }
    static constexpr size_t value = find();
    static_assert(value < sizeof...(Ts), "type is not one of the variant's alternatives");
};

template<class T, class Variant> inline constexpr size_t variantIndex = VariantIndex<T, Variant>::value;

} // namespace lorvan
