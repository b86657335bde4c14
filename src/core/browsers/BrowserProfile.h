#pragma once

#include "transfer/BookmarkFileReader.h"

#include <QList>
#include <QString>

namespace lorvan {

enum class BrowserFamily {
    Firefox,  // Firefox and its forks: bookmarks in the profile's places.sqlite
    Chromium, // Chrome, Chromium, Brave, Edge, Vivaldi: bookmarks in the profile's Bookmarks file
};

// A browser profile found on this machine, whose bookmarks can be imported without an export.
struct BrowserProfile {
    BrowserFamily family = BrowserFamily::Firefox;
    QString browser; // as the user knows it: "Firefox", "LibreWolf", "Chrome", "Brave", ...,
                     // with " (Flatpak)" or " (Snap)" for those installs
    QString name;    // the profile's name as the browser shows it: "default-release", "Person 1"
    QString folder;  // the profile's folder (absolute)

    bool operator==(const BrowserProfile &) const = default;
};

// The profiles of the browsers installed for the user whose home folder is given, in the
// usual places and in their Flatpak and Snap homes; a browser or profile whose files are
// missing or broken is left out, never an error. Reads a few small files: fast enough for
// the user-interface thread, though callers run it off it.
QList<BrowserProfile> findBrowserProfiles(const QString &home);

// How many bookmarks (links, not folders, nor what a browser keeps in its trash) the profile
// holds. Throws BookmarkFileError, in plain words, when they cannot be read.
qsizetype countBrowserBookmarks(const BrowserProfile &profile);

// The profile's bookmarks as the import reads them, with their tags and folders. Never
// writes to the profile: Firefox's database is read from a private copy, so a running
// browser neither hinders the reading nor is disturbed by it. Throws BookmarkFileError.
BookmarkFile readBrowserBookmarks(const BrowserProfile &profile);

} // namespace lorvan
