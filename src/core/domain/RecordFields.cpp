/*
 * Checks looked-up JSON members for presence and type and turns them into text, throwing a
 * TypeError that names the member and the record when a check fails. The view functions do the
 * checking; the QString ones build on them and add the conversion. When several texts of a record
 * are wanted at once, their views go to a function that sizes one buffer, decodes the texts one
 * after another into it and lets the resulting strings share it by reference count.
 */
#include "domain/RecordFields.h"

#include "errors/Error.h"

#include <QStringDecoder>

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

std::string_view requireTextView(const std::optional<json::Value> &field, const char *key, const char *record)
{
    if (!field)
        failMissing("text", key, record);
    if (!field->isString())
        failWrongType("text", key, record, *field);
    return field->toStringView();
}

// A missing member and an explicit null both give nothing, while an empty string counts as present
// and gives an empty view.
std::optional<std::string_view> optionalTextView(const std::optional<json::Value> &field, const char *key,
                                                 const char *record)
{
    if (!field || field->isNull())
        return std::nullopt;
    if (!field->isString())
        throw TypeError(QStringLiteral("Expected the text \"%1\" in %2 or null, found %3")
                            .arg(QLatin1String(key), QLatin1String(record), found(*field)));
    return field->toStringView();
}

QString requireText(const std::optional<json::Value> &field, const char *key, const char *record)
{
    return toQString(requireTextView(field, key, record));
}

std::optional<QString> optionalText(const std::optional<json::Value> &field, const char *key, const char *record)
{
    const std::optional<std::string_view> text = optionalTextView(field, key, record);
    return text ? std::optional<QString>(toQString(*text)) : std::nullopt;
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

namespace {

// Writes the UTF-16 of valid UTF-8 at `out` (room for utf8.size() units is enough: no
// character takes more UTF-16 units than UTF-8 bytes); returns the end of what it wrote.
char16_t *decodeInto(std::string_view utf8, char16_t *out)
{
    std::size_t i = 0;
    for (; i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80; ++i)
        *out++ = char16_t(utf8[i]);
    // Pure ASCII ends here without a decoder. Otherwise only the rest is decoded: in "naïve" the
    // loop copies "na" and the decoder starts at "ï".
    if (i == utf8.size())
        return out;
    // As QString::fromUtf8 does: a byte order mark is a character like any other.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(utf8.substr(i)));
    return reinterpret_cast<char16_t *>(end);
}

} // namespace

void fillFromOneBlock(const std::optional<std::string_view> *utf8, QString *texts, std::size_t count)
{
    // Counts UTF-8 bytes plus one terminator per text, an upper limit on the UTF-16 units needed:
    // "ab" and "é" reserve 3 + 3 = 6 units and use 3 + 2 = 5.
    qsizetype capacity = 0;
    int present = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (utf8[i]) {
            capacity += qsizetype(utf8[i]->size()) + 1;
            ++present;
        }
    }
    // With no text present, no string would exist to release a block, so none is allocated.
    if (present == 0)
        return;
    auto [block, data] = QTypedArrayData<char16_t>::allocate(capacity);
    Q_CHECK_PTR(block);
    // One reference for each text made from the block.
    block->ref_.storeRelaxed(present);
    char16_t *at = data;
    for (std::size_t i = 0; i < count; ++i) {
        if (!utf8[i])
            continue;
        char16_t *const start = at;
        at = decodeInto(*utf8[i], start);
        // Measured before the terminator is written, so the null is not counted as part of the
        // text.
        const qsizetype length = at - start;
        *at++ = u'\0';
        // The string takes over one of the references stored above without adding its own. That
        // count must therefore equal the number of strings made here: fewer would free the block
        // early, more would leak it.
        texts[i] = QString(QString::DataPointer(block, start, length));
    }
}

} // namespace lorvan::records
