/*
 * Turns JSON text into a flat list of nodes in one forward pass, without recursion. The two entry
 * functions check size and UTF-8 first; then a Decoder walks the text held by the tape and appends
 * one node for each key and value it meets. Containers still open wait on a stack, and their node
 * is completed when the closing bracket is read. Strings are unescaped over their own source
 * bytes, so node offsets refer to the altered buffer. A syntax error throws FormatError and leaves
 * the tape partly filled.
 */
#include "json/Decoder.h"

#include "errors/Error.h"

#include <simdjson.h>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>

namespace lorvan::json::detail {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isWhitespace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Gives -1 for a character that is no hexadecimal digit, which makes readHex4 reject the escape.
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

// Writes the UTF-8 form of a code point; the six bytes of the escape it came from leave room.
char *writeUtf8(char *out, std::uint32_t codePoint)
{
    // The size of the code point picks the number of bytes: U+00E9 is below 0x800 and becomes 0xC0
    // | 0x03 and 0x80 | 0x29, the bytes C3 A9.
    if (codePoint < 0x80) {
        *out++ = char(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = char(0xC0 | (codePoint >> 6));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = char(0xE0 | (codePoint >> 12));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = char(0xF0 | (codePoint >> 18));
        *out++ = char(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

bool isStringSpecial(char c)
{
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // as below 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte == '"' || byte == '\\' || byte < 0x20;
}

// First quote, backslash or control character at or after `at`, or `end`. The rest after
// the wide steps goes eight bytes per step: the bit tricks flag exactly the lowest matching
// byte of a word, which is all the search needs.
char *findStringSpecial(char *at, char *end)
{
#ifdef __SSE2__
    // Sixteen bytes per step where the processor has SSE2 (every x86-64 does): strings are
    // most of a list of records, and this scan is the hottest loop of the decoder.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    // A wide load needs sixteen readable bytes, so the shorter rest is left to the loops below.
    while (end - at >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // SSE2 has no unsigned "less than" for bytes: the larger of the byte and 0x1F equals 0x1F
        // exactly when the byte is at most 0x1F.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(block, lastControl), lastControl);
        const __m128i special
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)), control);
        // Bit n of the mask stands for byte n of the block, so the lowest set bit is the first
        // match.
        if (const int mask = _mm_movemask_epi8(special))
            return at + __builtin_ctz(unsigned(mask));
        at += 16;
    }
#endif
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // Sets the high bit of a zero byte: 0x00 - 1 borrows and gives 0xFF, and ~word drops bytes
    // whose high bit was set before. The XOR below turns a byte equal to the sought character into
    // zero. A borrow can raise a false flag only above a true match.
    auto zeroBytes = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    while (end - at >= 8) {
        std::uint64_t word;
        // memcpy reads the word from an address that need not be aligned.
        std::memcpy(&word, at, 8);
        const std::uint64_t found
            = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) | ((word - ones * 0x20) & ~word & highs);
        // The flag of byte n is bit 8n + 7, so the shift by 3 gives n: a match in the third byte
        // sets bit 23, and 23 >> 3 is 2. This takes the lowest byte of the word as the first in
        // memory, as on little-endian processors.
        if (found)
            return at + (__builtin_ctzll(found) >> 3);
        at += 8;
    }
    while (at < end && !isStringSpecial(*at))
        ++at;
    return at;
}

// Makes one run over one tape. The pointers go into the buffer of tape.text, so that text must not
// be resized or replaced during the run.
class Decoder {
public:
    // Works on tape.text, which it owns: strings are unescaped in place
    // (an escape never gets longer once decoded), numbers are left where they stand.
    explicit Decoder(Tape &tape)
        : m_begin(tape.text.data())
        , m_at(tape.text.data())
        , m_end(tape.text.data() + tape.text.size())
        , m_tape(tape)
    {
    }

    void run();

private:
    // A container whose closing bracket has not been read yet. It refers to its node by index
    // because the node vector may move as it grows; count is the number of children started so
    // far.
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
    // The '\0' at the end matches nothing the grammar looks for, so callers can compare without
    // testing for the end first.
    char peek() const { return m_at < m_end ? *m_at : '\0'; }
    bool atEnd() const { return m_at >= m_end; }
    // The cast loses nothing, since requireDecodable refuses texts too long for 32-bit offsets.
    std::uint32_t offsetOf(const char *at) const { return std::uint32_t(at - m_begin); }
    std::uint32_t nodeCount() const { return std::uint32_t(m_tape.nodes.size()); }

    void parseScalarOrOpen();
    void parseKeyAndColon();
    void parseString();
    char *parseEscape(char *write);
    void parseNumber();
    void parseLiteral(const char *word, std::size_t length, Kind kind);

    char *m_begin;
    char *m_at;
    char *m_end;
    Tape &m_tape;
    // The innermost open container is last, and the size is the current nesting depth.
    std::vector<Open> m_open;
};

// Describes the byte at m_at: printable ASCII as itself, another byte in hexadecimal, such as 0x0a
// for a line feed. Positions are counted in bytes from 1.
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

// Each turn of the loop either closes the innermost container or reads one more child of it, so
// deep nesting costs heap memory and not call stack.
void Decoder::run()
{
    skipWhitespace();
    if (atEnd())
        fail(m_begin == m_end ? QStringLiteral("the text is empty") : QStringLiteral("the text holds no value"));

    parseScalarOrOpen();
    for (;;) {
        skipWhitespace();
        // A scalar at the top level opens nothing, so the loop ends here in its first turn.
        if (m_open.empty())
            break;
        // Both references hold only until the parse calls at the end of the turn, which may grow
        // either vector. That is why the count is raised before those calls.
        Open &open = m_open.back();
        Node &node = m_tape.nodes[open.node];
        const bool inObject = node.kind == Kind::Object;
        // A container that was just opened has no value yet: it may close at once.
        const bool justOpened = open.count == 0;
        const char closer = inObject ? '}' : ']';
        if (peek() == closer) {
            ++m_at;
            // For [1,[2]] the nodes are outer, 1, inner, 2. The inner list closes with first 1 and
            // second 4, then the outer one with first 2 and second 4.
            node.first = open.count;
            node.second = nodeCount();
            m_open.pop_back();
            continue;
        }
        // After a comma the closer is not tested again, so in "[1,]" the bracket reaches
        // parseScalarOrOpen and is refused as no value.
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

// Leaves the key as a String node directly before the node of its value, the order on which
// MemberIterator relies.
void Decoder::parseKeyAndColon()
{
    if (peek() != '"')
        failUnexpected("a member name in quotes");
    parseString();
    skipWhitespace();
    if (peek() != ':')
        failUnexpected("':'");
    ++m_at;
    skipWhitespace();
}

// Appends exactly one node: a finished scalar, or a container whose children run() then reads.
// Whitespace must have been skipped before.
void Decoder::parseScalarOrOpen()
{
    switch (peek()) {
    case '{':
    case '[':
        // Tested before opening, so kMaxDepth containers may be open at once and one more is
        // refused.
        if (m_open.size() >= std::size_t(kMaxDepth))
            fail(QStringLiteral("values are nested more than %1 levels deep").arg(kMaxDepth));
        m_open.push_back(Open{nodeCount(), 0});
        m_tape.nodes.push_back(Node{*m_at == '{' ? Kind::Object : Kind::Array, 0, 0});
        ++m_at;
        return;
    case '"':
        parseString();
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
    // The length is compared first so that memcmp stays inside the text. What follows the word is
    // left to run(), which refuses the "x" of "truex".
    if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
        failUnexpected("a value");
    m_at += length;
    m_tape.nodes.push_back(Node{kind, 0, 0});
}

// Checks the grammar and records where the literal stands; nothing is converted, so no number can
// overflow here.
void Decoder::parseNumber()
{
    const char *start = m_at;
    if (peek() == '-')
        ++m_at;
    // A leading zero stands alone: "012" ends as the number 0, and run() then refuses the "1".
    if (peek() == '0') {
        ++m_at;
    } else if (isDigit(peek())) {
        while (isDigit(peek()))
            ++m_at;
    } else {
        failUnexpected("a digit");
    }
    // The kind follows the spelling and not the value, so "1e3" is a Decimal.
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
    m_tape.nodes.push_back(Node{kind, offsetOf(start), std::uint32_t(m_at - start)});
}

void Decoder::parseString()
{
    ++m_at; // opening quote
    char *const start = m_at;
    // Up to the first escape nothing has to move, so a string without escapes is never written to.
    m_at = findStringSpecial(m_at, m_end);
    char *write = m_at;
    for (;;) {
        if (atEnd())
            fail(QStringLiteral("a text in quotes is not closed"));
        if (*m_at == '"')
            break;
        if (*m_at != '\\') {
            fail(QStringLiteral("a control character (byte 0x%1) stands unescaped in a text at position %2")
                     .arg(int(static_cast<unsigned char>(*m_at)), 2, 16, QChar('0'))
                     .arg(m_at - m_begin + 1));
        }
        // From here write lags behind m_at. In a\nb the line feed goes to offset 1, and the b
        // moves from offset 3 to offset 2, which gives a length of 3.
        write = parseEscape(write);
        char *chunk = m_at;
        m_at = findStringSpecial(m_at, m_end);
        // The two ranges may overlap, which memcpy does not allow.
        std::memmove(write, chunk, std::size_t(m_at - chunk));
        write += m_at - chunk;
    }
    ++m_at; // closing quote
    m_tape.nodes.push_back(Node{Kind::String, offsetOf(start), std::uint32_t(write - start)});
}

// Decodes the escape at m_at into write and returns the place after the written bytes; m_at ends
// just behind the escape.
char *Decoder::parseEscape(char *write)
{
    ++m_at; // backslash
    const char c = peek();
    char simple = 0;
    switch (c) {
    case '"':
        simple = '"';
        break;
    case '\\':
        simple = '\\';
        break;
    case '/':
        simple = '/';
        break;
    case 'b':
        simple = '\b';
        break;
    case 'f':
        simple = '\f';
        break;
    case 'n':
        simple = '\n';
        break;
    case 'r':
        simple = '\r';
        break;
    case 't':
        simple = '\t';
        break;
    case 'u':
        break;
    default:
        failUnexpected("an escape character (one of \" \\ / b f n r t u)");
    }
    if (simple) {
        ++m_at;
        *write = simple;
        return write + 1;
    }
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
        fail(
            QStringLiteral("'\\u' must be followed by four hexadecimal digits at position %1").arg(m_at - m_begin + 1));
    m_at += 5;
    std::uint32_t codePoint = std::uint32_t(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        const int low = m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u' ? readHex4(m_at + 2) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            codePoint = 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (std::uint32_t(low) - 0xDC00);
            m_at += 6;
        } else {
            codePoint = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        codePoint = 0xFFFD;
    }
    return writeUtf8(write, codePoint);
}

} // namespace

namespace {

// Has to pass before a Decoder runs: nodes hold 32-bit offsets, and parseString lets bytes from
// 0x80 up through unexamined.
void requireDecodable(std::string_view utf8)
{
    if (utf8.size() >= std::numeric_limits<std::uint32_t>::max())
        throw FormatError(QStringLiteral("Invalid JSON: the text is too large (4 GiB or more)"));
    if (!simdjson::validate_utf8(utf8.data(), utf8.size()))
        throw FormatError(QStringLiteral("Invalid JSON: the text is not valid UTF-8"));
}

void decodeText(Tape &tape)
{
    tape.nodes.clear();
    // Room for one node per eight bytes of text, which a list of records stays under; only
    // the part that gets filled is ever touched, and growing later would copy it all.
    tape.nodes.reserve(std::size_t(tape.text.size()) / 8 + 1);
    Decoder(tape).run();
}

} // namespace

void decodeInto(std::string_view utf8, Tape &tape)
{
    // Checked before the copy, so a refused text leaves the tape as it was.
    requireDecodable(utf8);
    tape.text = QByteArray(utf8.data(), qsizetype(utf8.size()));
    decodeText(tape);
}

void decodeInPlace(Tape &tape)
{
    // constData() does not detach, so a shared buffer is not copied just for the check.
    requireDecodable(std::string_view(tape.text.constData(), std::size_t(tape.text.size())));
    decodeText(tape);
}

} // namespace lorvan::json::detail
