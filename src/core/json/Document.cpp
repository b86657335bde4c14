/*
 * Creates the tape a Document owns and has the decoder fill it, from a copy of the text or from
 * the buffer handed over. The tape lives on the heap, so its address, which Values hold, survives
 * a move.
 */
#include "json/Document.h"

#include "json/Decoder.h"

namespace lorvan::json {

Document Document::decode(QByteArrayView utf8)
{
    auto tape = std::make_unique<detail::Tape>();
    detail::decodeInto(std::string_view(utf8.data(), std::size_t(utf8.size())), *tape);
    return Document(std::move(tape));
}

Document Document::decodeAdopting(QByteArray utf8)
{
    auto tape = std::make_unique<detail::Tape>();
    tape->text = std::move(utf8);
    detail::decodeInPlace(*tape);
    return Document(std::move(tape));
}

Document::Document(std::unique_ptr<detail::Tape> tape)
    : m_tape(std::move(tape))
{
}

Document::Document(Document &&) noexcept = default;
Document &Document::operator=(Document &&) noexcept = default;
Document::~Document() = default;

} // namespace lorvan::json
