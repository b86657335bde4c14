#include "domain/RecordFields.h"

#include "errors/Error.h"

namespace lorvan::records {

namespace {

QString found(const json::Value &value)
{
    return QLatin1String(value.typeName());
}

[[noreturn]] void failMissing(const char *kind, const char *key, const char *record)
{
    throw TypeError(QStringLiteral("Expected the %1 \"%2\" in %3, but it is missing")
                        .arg(QLatin1String(kind), QLatin1String(key), QLatin1String(record)));
}

[[noreturn]] void failWrongType(const char *kind, const char *key, const char *record, const json::Value &value)
{
    throw TypeError(QStringLiteral("Expected the %1 \"%2\" in %3, found %4")
                        .arg(QLatin1String(kind), QLatin1String(key), QLatin1String(record), found(value)));
}

} // namespace

void requireObject(json::Value value, const char *record)
{
    if (!value.isObject())
        throw TypeError(QStringLiteral("Expected %1 as an object, found %2").arg(QLatin1String(record), found(value)));
}

void requireArray(json::Value value, const char *what)
{
    if (!value.isArray())
        throw TypeError(QStringLiteral("Expected %1, found %2").arg(QLatin1String(what), found(value)));
}

QString requireText(const std::optional<json::Value> &field, const char *key, const char *record)
{
    if (!field)
        failMissing("text", key, record);
    if (!field->isString())
        failWrongType("text", key, record, *field);
    return toQString(field->toStringView());
}

std::optional<QString> optionalText(const std::optional<json::Value> &field, const char *key, const char *record)
{
    if (!field || field->isNull())
        return std::nullopt;
    if (!field->isString())
        throw TypeError(QStringLiteral("Expected the text \"%1\" in %2 or null, found %3")
                            .arg(QLatin1String(key), QLatin1String(record), found(*field)));
    return toQString(field->toStringView());
}

json::Value requireList(const std::optional<json::Value> &field, const char *key, const char *record)
{
    if (!field)
        failMissing("list", key, record);
    if (!field->isArray())
        failWrongType("list", key, record, *field);
    return *field;
}

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace lorvan::records
