/*
 * Stores the UTF-8 bytes beside the text, so the pointer from what() lives as long as the error.
 */
#include "errors/Error.h"

namespace lorvan {

Error::Error(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

QString errorText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->text();
    return QString::fromUtf8(error.what());
}

} // namespace lorvan
