/*
 * Checks bytes for valid UTF-8 by handing them to simdjson.
 */
#include "json/Utf8.h"

#include <simdjson.h>

namespace lorvan::json {

bool isValidUtf8(QByteArrayView bytes)
{
    return simdjson::validate_utf8(bytes.data(), std::size_t(bytes.size()));
}

} // namespace lorvan::json
