#include "browsers/BrowserProfile.h"

#include "browsers/ChromiumProfiles.h"
#include "browsers/FirefoxProfiles.h"
#include "browsers/PlacesCopy.h"
#include "browsers/PlacesReader.h"
#include "transfer/BookmarkFileError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace lorvan {

namespace {

// Where each browser keeps its profiles, relative to the home folder, in the order the
// profiles are listed: by browser, each install as packaged by its makers, then the Flatpak
// and Snap ones.
struct BrowserHome {
    BrowserFamily family;
    const char *browser;
    const char *folder;
};
constexpr BrowserHome browserHomes[] = {
    {BrowserFamily::Firefox, "Firefox", ".mozilla/firefox"},
    // where newer releases of Firefox put new profiles, following the XDG folders
    {BrowserFamily::Firefox, "Firefox", ".config/mozilla/firefox"},
    {BrowserFamily::Firefox, "Firefox (Flatpak)", ".var/app/org.mozilla.firefox/.mozilla/firefox"},
    {BrowserFamily::Firefox, "Firefox (Snap)", "snap/firefox/common/.mozilla/firefox"},
    {BrowserFamily::Firefox, "LibreWolf", ".librewolf"},
    {BrowserFamily::Firefox, "LibreWolf (Flatpak)", ".var/app/io.gitlab.librewolf-community/.librewolf"},
    {BrowserFamily::Chromium, "Chrome", ".config/google-chrome"},
    {BrowserFamily::Chromium, "Chrome (Flatpak)", ".var/app/com.google.Chrome/config/google-chrome"},
    {BrowserFamily::Chromium, "Chromium", ".config/chromium"},
    {BrowserFamily::Chromium, "Chromium (Flatpak)", ".var/app/org.chromium.Chromium/config/chromium"},
    {BrowserFamily::Chromium, "Chromium (Snap)", "snap/chromium/common/chromium"},
    {BrowserFamily::Chromium, "Brave", ".config/BraveSoftware/Brave-Browser"},
    {BrowserFamily::Chromium, "Brave (Flatpak)", ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"},
    {BrowserFamily::Chromium, "Brave (Snap)", "snap/brave/current/.config/BraveSoftware/Brave-Browser"},
    {BrowserFamily::Chromium, "Edge", ".config/microsoft-edge"},
    {BrowserFamily::Chromium, "Edge (Flatpak)", ".var/app/com.microsoft.Edge/config/microsoft-edge"},
    {BrowserFamily::Chromium, "Vivaldi", ".config/vivaldi"},
    {BrowserFamily::Chromium, "Vivaldi (Flatpak)", ".var/app/com.vivaldi.Vivaldi/config/vivaldi"},
};

QString cannotReadText(const BrowserProfile &profile)
{
    return QStringLiteral("The bookmarks of %1 could not be read").arg(profile.browser);
}

// Reads from a private copy of the profile's places.sqlite, with every failure in words.
template<class Read> auto withPlacesCopy(const BrowserProfile &profile, Read read)
{
    try {
        PlacesCopy copy(profile.folder);
        return read(copy.database());
    } catch (const SqliteError &error) {
        QString reason;
        switch (error.code()) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            reason = QStringLiteral("places.sqlite is damaged");
            break;
        case SQLITE_FULL:
            reason = QStringLiteral("there is no room left for a copy of them");
            break;
        case SQLITE_ERROR: // a table or column that the reading needs is not there
            reason = QStringLiteral("places.sqlite is not laid out as Firefox lays it out");
            break;
        default:
            reason = QStringLiteral("SQLite could not %1").arg(error.text());
        }
        throw BookmarkFileError(QStringLiteral("%1: %2.").arg(cannotReadText(profile), reason));
    } catch (const Error &error) {
        throw BookmarkFileError(QStringLiteral("%1: %2.").arg(cannotReadText(profile), error.text()));
    }
}

BookmarkFile readChromiumBookmarks(const BrowserProfile &profile)
{
    try {
        return readBookmarkFile(QDir(profile.folder).filePath(QStringLiteral("Bookmarks")));
    } catch (const BookmarkFileError &error) {
        throw BookmarkFileError(QStringLiteral("%1. %2").arg(cannotReadText(profile), error.text()));
    }
}

} // namespace

QList<BrowserProfile> findBrowserProfiles(const QString &home)
{
    QList<BrowserProfile> profiles;
    QSet<QString> seen; // a folder reached twice through a link is listed once
    const QDir homeDir(home);
    for (const BrowserHome &browserHome : browserHomes) {
        const QString root = homeDir.absoluteFilePath(QString::fromLatin1(browserHome.folder));
        const QString browser = QString::fromLatin1(browserHome.browser);
        QList<BrowserProfile> found = browserHome.family == BrowserFamily::Firefox
            ? findFirefoxProfiles(root, browser)
            : findChromiumProfiles(root, browser);
        for (BrowserProfile &profile : found) {
            const QString real = QFileInfo(profile.folder).canonicalFilePath();
            if (!seen.contains(real)) {
                seen.insert(real);
                profiles.append(std::move(profile));
            }
        }
    }
    // By browser in the order above, then by name; two profiles of one name by folder.
    const auto rankOf = [](const QString &browser) {
        return std::find_if(std::begin(browserHomes), std::end(browserHomes),
                            [&browser](const BrowserHome &home) { return browser == QLatin1String(home.browser); })
            - std::begin(browserHomes);
    };
    std::stable_sort(profiles.begin(), profiles.end(), [&rankOf](const BrowserProfile &a, const BrowserProfile &b) {
        if (a.browser != b.browser)
            return rankOf(a.browser) < rankOf(b.browser);
        if (const int byName = a.name.compare(b.name, Qt::CaseInsensitive); byName != 0)
            return byName < 0;
        return a.folder < b.folder;
    });
    return profiles;
}

qsizetype countBrowserBookmarks(const BrowserProfile &profile)
{
    if (profile.family == BrowserFamily::Chromium) {
        // Not those the reader refuses by themselves (what Vivaldi keeps in its trash): they
        // are no longer bookmarks to the user.
        const QList<BookmarkLink> links = readChromiumBookmarks(profile).links;
        return std::count_if(links.begin(), links.end(),
                             [](const BookmarkLink &link) { return link.refusal.isEmpty(); });
    }
    return withPlacesCopy(profile, [](SqliteDatabase &database) { return countPlacesBookmarks(database); });
}

BookmarkFile readBrowserBookmarks(const BrowserProfile &profile)
{
    if (profile.family == BrowserFamily::Chromium)
        return readChromiumBookmarks(profile);
    return withPlacesCopy(profile, [](SqliteDatabase &database) {
        return BookmarkFile{BookmarkFormat::FirefoxPlaces, readPlacesBookmarks(database), {}};
    });
}

} // namespace lorvan
