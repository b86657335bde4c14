#include "EntryFormRules.h"

#include <boost/url/parse.hpp>

namespace lorvan {

bool isValidEntryUrl(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return boost::urls::parse_absolute_uri(std::string_view(utf8.constData(), utf8.size())).has_value();
}

QString EntryFormRules::checkUrl(const QString &text)
{
    return isValidEntryUrl(text) ? QString() : QStringLiteral("Please enter a valid url");
}

} // namespace lorvan
