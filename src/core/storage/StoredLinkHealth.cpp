/*
 * Translates link classes to their stored words and back through one table, so both directions
 * agree as long as each class and word appears there once.
 */
#include "storage/StoredLinkHealth.h"

#include <array>
#include <utility>

namespace lorvan {

namespace {

constexpr std::array<std::pair<StoredLinkClass, const char16_t *>, 5> linkClassNames{{
    {StoredLinkClass::Ok, u"ok"},
    {StoredLinkClass::Moved, u"moved"},
    {StoredLinkClass::Gone, u"gone"},
    {StoredLinkClass::Failing, u"failing"},
    {StoredLinkClass::Unsure, u"unsure"},
}};

} // namespace

QString storedLinkClassName(StoredLinkClass linkClass)
{
    for (const auto &[value, name] : linkClassNames) {
        if (value == linkClass)
            return QString::fromUtf16(name);
    }
    // Reached only for a value that the table does not list.
    return QStringLiteral("unsure");
}

std::optional<StoredLinkClass> storedLinkClassNamed(QStringView name)
{
    // The match is exact and case-sensitive: "moved" gives Moved, "Moved" gives nothing.
    for (const auto &[value, text] : linkClassNames) {
        if (name == QStringView(text))
            return value;
    }
    return std::nullopt;
}

} // namespace lorvan
