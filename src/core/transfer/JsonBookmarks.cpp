/*
 * Decodes JSON bytes, recognises whose bookmark file they are and hands the tree to the matching
 * reader. The constructor settles the format, so an object that exists has a recognised shape and
 * links() merely switches on it. Malformed JSON and unknown shapes both surface as
 * BookmarkFileError. The free functions at the end accept the Chromium format alone.
 */
#include "transfer/JsonBookmarks.h"

#include "errors/Error.h"
#include "transfer/BookmarkFileError.h"
#include "transfer/ChromiumReader.h"
#include "transfer/FirefoxJsonReader.h"
#include "transfer/LorvanJsonFormat.h"
#include "transfer/PinboardReader.h"

namespace lorvan {

namespace {

constexpr QByteArrayView jsonByteOrderMark("\xEF\xBB\xBF");

// Both ways of decoding run through here, so callers meet a FormatError as a BookmarkFileError;
// other exceptions pass unchanged.
template<typename Decode> json::Document decodeJsonOrRefuse(Decode &&decode)
{
    try {
        return decode();
    } catch (const FormatError &error) {
        throw BookmarkFileError(QStringLiteral("The file is not complete, valid JSON (%1).").arg(error.text()));
    }
}

// The first match wins: a root that fits two shapes takes the earlier one, so the order of the
// checks matters.
BookmarkFormat jsonShapeFormat(json::Value root)
{
    if (isLorvanJson(root))
        return BookmarkFormat::LorvanJson;
    if (isChromiumBookmarks(root))
        return BookmarkFormat::Chromium;
    if (isFirefoxJson(root))
        return BookmarkFormat::FirefoxJson;
    if (isPinboardJson(root))
        return BookmarkFormat::Pinboard;
    throw BookmarkFileError(QStringLiteral(
        "The file is JSON, but not a bookmark file Lorvan knows: Lorvan reads its own exports, Firefox's bookmark "
        "backups, the Bookmarks file of Chrome, Chromium, Brave, Edge and Vivaldi, and Pinboard's export."));
}

} // namespace

JsonBookmarks JsonBookmarks::decode(QByteArrayView utf8)
{
    if (utf8.startsWith(jsonByteOrderMark))
        utf8 = utf8.sliced(jsonByteOrderMark.size());
    return JsonBookmarks(decodeJsonOrRefuse([utf8] { return json::Document::decode(utf8); }));
}

JsonBookmarks JsonBookmarks::decodeAdopting(QByteArray utf8)
{
    // The mark is cut off by narrowing a view, which decode() does; only an array without one is
    // handed over whole.
    if (utf8.startsWith(jsonByteOrderMark))
        return decode(utf8);
    return JsonBookmarks(decodeJsonOrRefuse([&utf8] { return json::Document::decodeAdopting(std::move(utf8)); }));
}

// The format is worked out from m_document, and members are initialised in declaration order, so
// m_document must be declared before m_format.
JsonBookmarks::JsonBookmarks(json::Document document)
    : m_document(std::move(document))
    , m_format(jsonShapeFormat(m_document.root()))
{
}

QList<BookmarkLink> JsonBookmarks::links() const
{
    const json::Value file = root();
    switch (m_format) {
    case BookmarkFormat::LorvanJson:
        return readLorvanJson(file);
    case BookmarkFormat::Chromium:
        return readChromiumBookmarks(file);
    case BookmarkFormat::FirefoxJson:
        return readFirefoxJson(file);
    case BookmarkFormat::Pinboard:
        return readPinboardJson(file);
    // A format newly returned by jsonShapeFormat needs its own case, or its links come back as an
    // empty list without an error.
    default:
        break;
    }
    return {};
}

} // namespace lorvan

namespace lorvan {

namespace {

JsonBookmarks decodeChromiumFile(QByteArrayView utf8)
{
    JsonBookmarks file = JsonBookmarks::decode(utf8);
    if (file.format() != BookmarkFormat::Chromium)
        throw BookmarkFileError(QStringLiteral("The file is not the Bookmarks file of a Chromium-family browser."));
    return file;
}

} // namespace

QList<BookmarkLink> readChromiumBookmarkFile(QByteArrayView utf8)
{
    return decodeChromiumFile(utf8).links();
}

qsizetype countChromiumBookmarkFile(QByteArrayView utf8)
{
    return countChromiumBookmarks(decodeChromiumFile(utf8).root());
}

} // namespace lorvan
