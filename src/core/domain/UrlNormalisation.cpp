#include "domain/UrlNormalisation.h"

#include <boost/url/parse.hpp>

#include <string>
#include <string_view>

namespace lorvan {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lowered(text);
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        // Percent escapes keep their digits as written: "%2F" and "%2f" are left to the server.
        if (lowered[i] == '%') {
            i += 2;
            continue;
        }
        if (lowered[i] >= 'A' && lowered[i] <= 'Z')
            lowered[i] = char(lowered[i] - 'A' + 'a');
    }
    return lowered;
}

bool isDefaultPort(std::string_view scheme, std::string_view port)
{
    if (port.empty())
        return true;
    if (scheme == "http" || scheme == "ws")
        return port == "80";
    if (scheme == "https" || scheme == "wss")
        return port == "443";
    if (scheme == "ftp")
        return port == "21";
    return false;
}

} // namespace

QString normaliseUrl(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto parsed = boost::urls::parse_uri(std::string_view(utf8.constData(), utf8.size()));
    if (!parsed)
        return text;
    const boost::urls::url_view url = *parsed;

    const std::string scheme = lowerAscii(url.scheme());
    std::string out = scheme + ':';
    if (url.has_authority()) {
        out += "//";
        if (url.has_userinfo()) {
            out += std::string_view(url.encoded_userinfo());
            out += '@';
        }
        out += lowerAscii(url.encoded_host());
        if (url.has_port() && !isDefaultPort(scheme, url.port())) {
            out += ':';
            out += std::string_view(url.port());
        }
    }
    const std::string_view path = url.encoded_path();
    if (path.empty() && url.has_authority())
        out += '/';
    else
        out += path;
    if (url.has_query()) {
        out += '?';
        out += std::string_view(url.encoded_query());
    }
    if (url.has_fragment()) {
        out += '#';
        out += std::string_view(url.encoded_fragment());
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

} // namespace lorvan
