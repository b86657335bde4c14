#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace lorvan {

// Firefox keeps its bookmark backups (bookmarkbackups/*.jsonlz4) compressed: the magic
// "mozLz40\0", the unpacked size as 4 bytes little-endian, then one LZ4 block.
bool isMozLz4(QByteArrayView bytes);

// The unpacked content. Throws BookmarkFileError, in plain words, for a file cut short inside
// its header, one that unpacks to more than a file Lorvan imports, or a block that does not unpack.
QByteArray unpackMozLz4(QByteArrayView bytes);

} // namespace lorvan
