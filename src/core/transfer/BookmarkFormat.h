#pragma once

namespace lorvan {

enum class BookmarkFormat {
    Netscape,   // <!DOCTYPE NETSCAPE-Bookmark-file-1>, what browsers export
    LorvanJson, // {"format":"lorvan-entries","version":1,...}
    PlainText,  // one URL per line; import only
};

} // namespace lorvan
