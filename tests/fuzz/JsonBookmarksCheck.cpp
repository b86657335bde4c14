// Bookmark files in JSON and Firefox's compressed backups, on arbitrary bytes: whatever the
// content, a reader either gives links or refuses the file with a BookmarkFileError, never
// another error; the count of a Chromium-family file agrees with its reading; and a backup
// never unpacks to more than its header says.
#include "FuzzCheck.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/ChromiumReader.h"
#include "transfer/JsonBookmarks.h"
#include "transfer/MozLz4.h"

#include <QByteArray>
#include <QtEndian>

#include <lz4.h>

#include <algorithm>
#include <stdexcept>

namespace {

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

void checkJson(QByteArrayView bytes)
{
    try {
        const lorvan::JsonBookmarks file = lorvan::JsonBookmarks::decode(bytes);
        const QList<lorvan::BookmarkLink> links = file.links();
        if (file.format() == lorvan::BookmarkFormat::Chromium) {
            const auto kept = std::count_if(links.begin(), links.end(),
                                            [](const lorvan::BookmarkLink &link) { return link.refusal.isEmpty(); });
            require(lorvan::countChromiumBookmarks(file.root()) == kept,
                    "the count of a Chromium file disagrees with its reading");
        }
    } catch (const lorvan::BookmarkFileError &) {
        // refused in plain words: fine
    }
}

void checkCompressed(QByteArrayView bytes)
{
    // The input behind the magic: its first 4 bytes are the size, the rest is the block.
    const QByteArray backup = QByteArray("mozLz40\0", 8) + bytes.toByteArray();
    try {
        const QByteArray unpacked = lorvan::unpackMozLz4(backup);
        require(backup.size() >= 12 && unpacked.size() <= qsizetype(qFromLittleEndian<quint32>(backup.data() + 8)),
                "a backup unpacked to more than its header says");
    } catch (const lorvan::BookmarkFileError &) {
    }

    // The input packed as Firefox packs it comes back unchanged.
    QByteArray block(LZ4_compressBound(int(bytes.size())), Qt::Uninitialized);
    block.truncate(LZ4_compress_default(bytes.data(), block.data(), int(bytes.size()), int(block.size())));
    QByteArray size(4, Qt::Uninitialized);
    qToLittleEndian(quint32(bytes.size()), size.data());
    require(lorvan::unpackMozLz4(QByteArray("mozLz40\0", 8) + size + block) == bytes,
            "a packed input did not unpack to itself");
}

} // namespace

void checkFuzzInput(std::string_view bytes)
{
    const QByteArrayView input(bytes.data(), qsizetype(bytes.size()));
    checkJson(input);
    checkCompressed(input);
}
