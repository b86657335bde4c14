#include "browsers/ChromiumProfiles.h"

#include "errors/Error.h"
#include "json/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace lorvan {

namespace {

// Local State keeps settings and a little about each profile: some hundred kilobytes at most.
constexpr qint64 maxLocalStateBytes = 16 * 1024 * 1024;

bool holdsBookmarks(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("Bookmarks"))).isFile();
}

// A profile folder's name as Local State gives it must name a folder right inside the user
// data folder.
bool isPlainFolderName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

// The folders and names of profile.info_cache in Local State, in its order; nothing when the
// file is missing, broken or holds no such list.
std::optional<QList<std::pair<QString, QString>>> profilesOfLocalState(const QString &root)
{
    QFile file(QDir(root).filePath(QStringLiteral("Local State")));
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxLocalStateBytes)
        return std::nullopt;
    try {
        const json::Document document = json::Document::decode(file.read(maxLocalStateBytes));
        const json::Value top = document.root();
        if (!top.isObject())
            return std::nullopt;
        const std::optional<json::Value> profile = top.member("profile");
        if (!profile || !profile->isObject())
            return std::nullopt;
        const std::optional<json::Value> cache = profile->member("info_cache");
        if (!cache || !cache->isObject() || cache->size() == 0)
            return std::nullopt;
        QList<std::pair<QString, QString>> profiles;
        cache->forEachMember([&profiles](std::string_view key, json::Value info) {
            const QString folder = QString::fromUtf8(key.data(), qsizetype(key.size()));
            QString name;
            if (info.isObject()) {
                if (const auto given = info.member("name"); given && given->isString())
                    name = given->toQString().trimmed();
            }
            profiles.append({folder, name.isEmpty() ? folder : name});
        });
        return profiles;
    } catch (const Error &) {
        return std::nullopt;
    }
}

// Without a usable Local State: the folders the browser makes for its profiles, "Default"
// and "Profile 1", "Profile 2", ..., named by their folder.
QList<std::pair<QString, QString>> chromiumProfileFolders(const QString &root)
{
    static const QRegularExpression profileFolder(QStringLiteral("^(Default|Profile [0-9]+)$"));
    QList<std::pair<QString, QString>> profiles;
    for (const QString &entry : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (profileFolder.match(entry).hasMatch())
            profiles.append({entry, entry});
    }
    return profiles;
}

} // namespace

QList<BrowserProfile> findChromiumProfiles(const QString &root, const QString &browser)
{
    if (!QFileInfo(root).isDir())
        return {};
    const std::optional<QList<std::pair<QString, QString>>> inLocalState = profilesOfLocalState(root);
    const QList<std::pair<QString, QString>> listed = inLocalState ? *inLocalState : chromiumProfileFolders(root);
    QList<BrowserProfile> profiles;
    const QDir rootDir(root);
    for (const auto &[folderName, name] : listed) {
        if (!isPlainFolderName(folderName))
            continue;
        const QString folder = QDir::cleanPath(rootDir.absoluteFilePath(folderName));
        if (holdsBookmarks(folder))
            profiles.append(BrowserProfile{BrowserFamily::Chromium, browser, name, folder});
    }
    return profiles;
}

} // namespace lorvan
