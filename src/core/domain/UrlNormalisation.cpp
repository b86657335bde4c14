/*
 * Rebuilds a parsed URI piece by piece, changing only the parts where differences in spelling
 * carry no meaning. Both public functions encode the text as UTF-8 and share one routine for the
 * work; they differ in the type they return, and both fall back to the input when it does not
 * parse.
 */
#include "domain/UrlNormalisation.h"

#include <boost/url/parse.hpp>

#include <optional>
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
            // Together with the loop's own step this passes the whole escape: in "%2FA" the index
            // goes from 0 to 3, giving "%2Fa".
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

// The normalised form of a URI; nothing for a text that is not one.
std::optional<std::string> normalisedForm(std::string_view utf8)
{
    // A scheme is required, so a relative text such as "page/1" gives nothing here.
    const auto parsed = boost::urls::parse_uri(utf8);
    if (!parsed)
        return std::nullopt;
    const boost::urls::url_view url = *parsed;

    // Lowered before the port check, which compares with lower-case names: "HTTPS" with port 443
    // must lose its port too.
    const std::string scheme = lowerAscii(url.scheme());
    std::string out;
    // The one extra byte is for the "/" that may be added; no other step makes the text longer.
    out.reserve(utf8.size() + 1);
    out += scheme;
    out += ':';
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
    // Without an authority an empty path stays empty, because there is no host for the "/" to
    // follow.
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
    return out;
}

} // namespace

std::string normaliseUrlUtf8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), std::size_t(utf8.size()));
    std::optional<std::string> form = normalisedForm(view);
    return form ? std::move(*form) : std::string(view);
}

QString normaliseUrl(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::optional<std::string> form
        = normalisedForm(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return form ? QString::fromUtf8(form->data(), qsizetype(form->size())) : text;
}

} // namespace lorvan
