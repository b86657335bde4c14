#pragma once

namespace lorvan {

enum class BookmarkFormat {
    Netscape,   // <!DOCTYPE NETSCAPE-Bookmark-file-1>, what browsers export
    LorvanJson, // {"format":"lorvan-entries","version":1,...}
    PlainText,  // one URL per line
    // import only:
    Pocket,        // Pocket's HTML export: <h1> sections of <ul> lists
    Csv,           // a table with a header row naming its columns (Pocket, Raindrop.io, Instapaper, ...)
    Pinboard,      // Pinboard's JSON: an array of {href, description, extended, tags}
    FirefoxJson,   // Firefox's JSON backup, plain or compressed (.jsonlz4)
    Chromium,      // the Bookmarks file of Chrome, Chromium, Brave, Edge, Vivaldi
    FirefoxPlaces, // a Firefox profile's places.sqlite
};

} // namespace lorvan
