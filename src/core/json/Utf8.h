#pragma once

#include <QByteArrayView>

namespace lorvan::json {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// past U+10FFFF). Fast enough to run over tens of megabytes without being noticed.
bool isValidUtf8(QByteArrayView bytes);

} // namespace lorvan::json
