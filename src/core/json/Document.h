#pragma once

#include "json/Value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace lorvan::json {

// A decoded JSON text (RFC 8259). It owns the decoded data; Values taken from root() stay
// valid as long as the Document lives, also after it has been moved.
class Document {
public:
    // Throws FormatError for an empty text, invalid JSON, trailing content or invalid UTF-8.
    static Document decode(QByteArrayView utf8);
    // The same, decoding inside the given buffer and keeping it: no copy of the text when
    // the caller hands over the only reference to it (std::move), as for a received body.
    static Document decodeAdopting(QByteArray utf8);

    Document(Document &&) noexcept;
    Document &operator=(Document &&) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document();

    Value root() const { return Value(m_tape.get(), 0); }

private:
    explicit Document(std::unique_ptr<detail::Tape> tape);

    std::unique_ptr<detail::Tape> m_tape;
};

} // namespace lorvan::json
