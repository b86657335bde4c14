/*
 * Accepts a text only if Boost.URL can parse its UTF-8 form as an absolute URI.
 */
#include "domain/EntryUrlRule.h"

#include <boost/url/parse.hpp>

namespace lorvan {

bool isValidEntryUrl(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return boost::urls::parse_absolute_uri(std::string_view(utf8.constData(), utf8.size())).has_value();
}

} // namespace lorvan
