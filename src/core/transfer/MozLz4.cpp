#include "transfer/MozLz4.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/BookmarkFileReader.h"

#include <QtEndian>

#include <lz4.h>

namespace lorvan {

namespace {

constexpr QByteArrayView mozLz4Magic("mozLz40\0", 8);
constexpr qsizetype mozLz4HeaderSize = 8 + 4;

} // namespace

bool isMozLz4(QByteArrayView bytes)
{
    return bytes.startsWith(mozLz4Magic);
}

QByteArray unpackMozLz4(QByteArrayView bytes)
{
    if (bytes.size() < mozLz4HeaderSize)
        throw BookmarkFileError(QStringLiteral("The compressed Firefox backup ends too early: it looks cut short."));
    const quint32 size = qFromLittleEndian<quint32>(bytes.data() + mozLz4Magic.size());
    // Checked before anything is allocated: the header alone could ask for 4 GB.
    if (size > quint32(maxBookmarkFileBytes)) {
        throw BookmarkFileError(QStringLiteral(
            "The compressed Firefox backup unpacks to more than 50 MB, which is more than Lorvan imports at once."));
    }
    const QByteArrayView block = bytes.sliced(mozLz4HeaderSize);
    QByteArray unpacked(qsizetype(size), Qt::Uninitialized);
    // The safe decoder never reads past the block nor writes past the size the header gives:
    // a block cut short, damaged, or larger unpacked than the header says fails here.
    const int written = LZ4_decompress_safe(block.data(), unpacked.data(), int(block.size()), int(size));
    if (written < 0) {
        throw BookmarkFileError(
            QStringLiteral("The compressed Firefox backup is damaged or cut short: it cannot be unpacked."));
    }
    unpacked.truncate(written);
    return unpacked;
}

} // namespace lorvan
