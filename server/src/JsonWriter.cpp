/*
 * Builds JSON by appending to one string, while m_hasMember keeps a flag per open object or array
 * that tells whether it already has a member. Each value passes through separate(), which decides
 * on the comma. Begin and end calls must be balanced by the caller, since nothing here checks
 * them.
 */
#include "JsonWriter.h"

namespace lorvan {

JsonWriter &JsonWriter::beginObject()
{
    separate();
    m_text += '{';
    m_hasMember.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    m_text += '}';
    // Uncovers the parent's flag, which was set when this object was opened, so the next sibling
    // gets its comma.
    m_hasMember.pop_back();
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    separate();
    m_text += '[';
    m_hasMember.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_text += ']';
    m_hasMember.pop_back();
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    string(name);
    m_text += ':';
    // Set only after string() has written the name, because the separate() call inside it would
    // otherwise use the flag up.
    m_afterKey = true;
    return *this;
}

JsonWriter &JsonWriter::string(std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    separate();
    m_text += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            m_text += "\\\"";
            break;
        case '\\':
            m_text += "\\\\";
            break;
        case '\n':
            m_text += "\\n";
            break;
        case '\r':
            m_text += "\\r";
            break;
        case '\t':
            m_text += "\\t";
            break;
        case '\b':
            m_text += "\\b";
            break;
        case '\f':
            m_text += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                m_text += "\\u00";
                m_text += hexDigits[(c >> 4) & 0xf];
                m_text += hexDigits[c & 0xf];
            } else {
                m_text += c;
            }
        }
    }
    m_text += '"';
    return *this;
}

JsonWriter &JsonWriter::null()
{
    separate();
    m_text += "null";
    return *this;
}

void JsonWriter::separate()
{
    // The value after a key belongs to the member whose comma was settled when the key was
    // written.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasMember.empty())
        return;
    if (m_hasMember.back())
        m_text += ',';
    m_hasMember.back() = true;
}

std::string jsonError(std::string_view message)
{
    JsonWriter out;
    out.beginObject().key("error").string(message).endObject();
    return out.take();
}

} // namespace lorvan
