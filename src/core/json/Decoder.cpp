#include "json/Decoder.h"

#include "errors/Error.h"

#include <simdjson.h>

#include <cstring>
#include <limits>

namespace lorvan::json::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string &out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

class Decoder {
public:
    Decoder(std::string_view input, Tape &tape)
        : m_begin(input.data())
        , m_at(input.data())
        , m_end(input.data() + input.size())
        , m_tape(tape)
    {
    }

    void run();

private:
    struct Open {
        std::uint32_t node;
        std::uint32_t count;
    };

    [[noreturn]] void fail(const QString &what) const
    {
        throw FormatError(QStringLiteral("Invalid JSON: %1").arg(what));
    }
    [[noreturn]] void failUnexpected(const char *expected) const;

    void skipWhitespace()
    {
        while (m_at < m_end && isWhitespace(*m_at))
            ++m_at;
    }
    char peek() const { return m_at < m_end ? *m_at : '\0'; }
    bool atEnd() const { return m_at >= m_end; }
    std::uint32_t textSize() const { return std::uint32_t(m_tape.text.size()); }
    std::uint32_t nodeCount() const { return std::uint32_t(m_tape.nodes.size()); }

    void parseScalarOrOpen();
    void parseKeyAndColon();
    void parseString(Kind kind);
    void parseEscape();
    void parseNumber();
    void parseLiteral(const char *word, std::size_t length, Kind kind);

    const char *m_begin;
    const char *m_at;
    const char *m_end;
    Tape &m_tape;
    std::vector<Open> m_open;
};

void Decoder::failUnexpected(const char *expected) const
{
    if (atEnd())
        fail(QStringLiteral("the text ends where %1 should follow").arg(QLatin1String(expected)));
    const unsigned char c = static_cast<unsigned char>(*m_at);
    const QString found = c >= 0x20 && c < 0x7F ? QStringLiteral("'%1'").arg(QChar(c))
                                                  : QStringLiteral("byte 0x%1").arg(int(c), 2, 16, QChar('0'));
    fail(QStringLiteral("expected %1 at position %2, found %3")
             .arg(QLatin1String(expected))
             .arg(m_at - m_begin + 1)
             .arg(found));
}

void Decoder::run()
{
    skipWhitespace();
    if (atEnd())
        fail(m_begin == m_end ? QStringLiteral("the text is empty") : QStringLiteral("the text holds no value"));

    parseScalarOrOpen();
    for (;;) {
        skipWhitespace();
        if (m_open.empty())
            break;
        Open &open = m_open.back();
        Node &node = m_tape.nodes[open.node];
        const bool inObject = node.kind == Kind::Object;
        // A container that was just opened has no value yet: it may close at once.
        const bool justOpened = open.count == 0;
        const char closer = inObject ? '}' : ']';
        if (peek() == closer) {
            ++m_at;
            node.first = open.count;
            node.second = nodeCount();
            m_open.pop_back();
            continue;
        }
        if (!justOpened) {
            if (peek() != ',')
                failUnexpected(inObject ? "',' or '}'" : "',' or ']'");
            ++m_at;
            skipWhitespace();
        }
        ++open.count;
        if (inObject)
            parseKeyAndColon();
        parseScalarOrOpen();
    }
    if (!atEnd())
        fail(QStringLiteral("more text follows the value at position %1").arg(m_at - m_begin + 1));
}

void Decoder::parseKeyAndColon()
{
    if (peek() != '"')
        failUnexpected("a member name in quotes");
    parseString(Kind::String);
    skipWhitespace();
    if (peek() != ':')
        failUnexpected("':'");
    ++m_at;
    skipWhitespace();
}

void Decoder::parseScalarOrOpen()
{
    switch (peek()) {
    case '{':
    case '[':
        if (m_open.size() >= std::size_t(kMaxDepth))
            fail(QStringLiteral("values are nested more than %1 levels deep").arg(kMaxDepth));
        m_open.push_back(Open{nodeCount(), 0});
        m_tape.nodes.push_back(Node{*m_at == '{' ? Kind::Object : Kind::Array, 0, 0});
        ++m_at;
        return;
    case '"':
        parseString(Kind::String);
        return;
    case 't':
        parseLiteral("true", 4, Kind::True);
        return;
    case 'f':
        parseLiteral("false", 5, Kind::False);
        return;
    case 'n':
        parseLiteral("null", 4, Kind::Null);
        return;
    default:
        if (peek() == '-' || isDigit(peek())) {
            parseNumber();
            return;
        }
        failUnexpected("a value");
    }
}

void Decoder::parseLiteral(const char *word, std::size_t length, Kind kind)
{
    if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
        failUnexpected("a value");
    m_at += length;
    m_tape.nodes.push_back(Node{kind, 0, 0});
}

void Decoder::parseNumber()
{
    const char *start = m_at;
    if (peek() == '-')
        ++m_at;
    if (peek() == '0') {
        ++m_at;
    } else if (isDigit(peek())) {
        while (isDigit(peek()))
            ++m_at;
    } else {
        failUnexpected("a digit");
    }
    Kind kind = Kind::Integer;
    if (peek() == '.') {
        ++m_at;
        if (!isDigit(peek()))
            failUnexpected("a digit after the decimal point");
        while (isDigit(peek()))
            ++m_at;
        kind = Kind::Decimal;
    }
    if (peek() == 'e' || peek() == 'E') {
        ++m_at;
        if (peek() == '+' || peek() == '-')
            ++m_at;
        if (!isDigit(peek()))
            failUnexpected("a digit in the exponent");
        while (isDigit(peek()))
            ++m_at;
        kind = Kind::Decimal;
    }
    const std::uint32_t offset = textSize();
    m_tape.text.append(start, m_at);
    m_tape.nodes.push_back(Node{kind, offset, std::uint32_t(m_at - start)});
}

void Decoder::parseString(Kind kind)
{
    ++m_at; // opening quote
    const std::uint32_t offset = textSize();
    for (;;) {
        const char *chunk = m_at;
        while (m_at < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_at);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++m_at;
        }
        m_tape.text.append(chunk, m_at);
        if (atEnd())
            fail(QStringLiteral("a text in quotes is not closed"));
        if (*m_at == '"') {
            ++m_at;
            break;
        }
        if (*m_at == '\\') {
            parseEscape();
            continue;
        }
        fail(QStringLiteral("a control character (byte 0x%1) stands unescaped in a text at position %2")
                 .arg(int(static_cast<unsigned char>(*m_at)), 2, 16, QChar('0'))
                 .arg(m_at - m_begin + 1));
    }
    m_tape.nodes.push_back(Node{kind, offset, textSize() - offset});
}

void Decoder::parseEscape()
{
    ++m_at; // backslash
    const char c = peek();
    switch (c) {
    case '"': m_tape.text += '"'; break;
    case '\\': m_tape.text += '\\'; break;
    case '/': m_tape.text += '/'; break;
    case 'b': m_tape.text += '\b'; break;
    case 'f': m_tape.text += '\f'; break;
    case 'n': m_tape.text += '\n'; break;
    case 'r': m_tape.text += '\r'; break;
    case 't': m_tape.text += '\t'; break;
    case 'u': {
        auto readHex4 = [this](const char *at) -> int {
            if (m_end - at < 4)
                return -1;
            int value = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(at[i]);
                if (digit < 0)
                    return -1;
                value = value * 16 + digit;
            }
            return value;
        };
        const int unit = readHex4(m_at + 1);
        if (unit < 0)
            fail(QStringLiteral("'\\u' must be followed by four hexadecimal digits at position %1").arg(m_at - m_begin + 1));
        m_at += 5;
        std::uint32_t codePoint = std::uint32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u' ? readHex4(m_at + 2) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                codePoint = 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (std::uint32_t(low) - 0xDC00);
                m_at += 6;
            } else {
                codePoint = 0xFFFD; // a lone surrogate has no UTF-8 form
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        appendUtf8(m_tape.text, codePoint);
        return;
    }
    default:
        failUnexpected("an escape character (one of \" \\ / b f n r t u)");
    }
    ++m_at;
}

} // namespace

void decodeInto(std::string_view utf8, Tape &tape)
{
    if (utf8.size() >= std::numeric_limits<std::uint32_t>::max())
        throw FormatError(QStringLiteral("Invalid JSON: the text is too large (4 GiB or more)"));
    if (!simdjson::validate_utf8(utf8.data(), utf8.size()))
        throw FormatError(QStringLiteral("Invalid JSON: the text is not valid UTF-8"));
    tape.nodes.clear();
    tape.text.clear();
    tape.nodes.reserve(utf8.size() / 16 + 1);
    tape.text.reserve(utf8.size());
    Decoder(utf8, tape).run();
}

} // namespace lorvan::json::detail
