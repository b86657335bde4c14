#include "browsers/FirefoxProfiles.h"

#include "browsers/IniSections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace lorvan {

namespace {

// profiles.ini lists a few profiles in a few hundred bytes; a larger file is no such list.
constexpr qint64 maxProfilesIniBytes = 1024 * 1024;

bool holdsPlaces(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("places.sqlite"))).isFile();
}

// Firefox names a profile's folder "<random>.<profile name>".
QString nameFromFolder(const QString &folder)
{
    const QString base = QFileInfo(folder).fileName();
    const qsizetype dot = base.indexOf(u'.');
    return dot >= 0 && dot + 1 < base.size() ? base.sliced(dot + 1) : base;
}

// [Profile0], [Profile1], ... with a Path; [General] and [Install...] say other things.
std::optional<QString> profilePathOf(const IniSection &section)
{
    static const QRegularExpression profileSection(QStringLiteral("^Profile[0-9]+$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    if (!profileSection.match(section.name).hasMatch())
        return std::nullopt;
    const QString path = section.value(u"Path").value_or(QString());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

QList<BrowserProfile> profilesOfIni(const QString &root, const QString &browser, const QList<IniSection> &sections)
{
    QList<BrowserProfile> profiles;
    const QDir rootDir(root);
    for (const IniSection &section : sections) {
        const std::optional<QString> found = profilePathOf(section);
        if (!found)
            continue;
        const QString &path = *found;
        // IsRelative=1 is what Firefox writes for a profile in its own folder; a path that is
        // not absolute can only be meant relative to it, whatever the flag says.
        const bool relative = section.value(u"IsRelative") == QStringLiteral("1") || QDir::isRelativePath(path);
        const QString folder = QDir::cleanPath(relative ? rootDir.absoluteFilePath(path) : path);
        if (!holdsPlaces(folder))
            continue;
        QString name = section.value(u"Name").value_or(QString());
        if (name.isEmpty())
            name = nameFromFolder(folder);
        profiles.append(BrowserProfile{BrowserFamily::Firefox, browser, name, folder});
    }
    return profiles;
}

// When profiles.ini is missing or too damaged to lead to any profile, the profile folders are
// still there: each folder with a places.sqlite, in the order of their names.
QList<BrowserProfile> firefoxProfilesInFolders(const QString &root, const QString &browser)
{
    QList<BrowserProfile> profiles;
    const QDir rootDir(root);
    for (const QString &entry : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = QDir::cleanPath(rootDir.absoluteFilePath(entry));
        if (holdsPlaces(folder))
            profiles.append(BrowserProfile{BrowserFamily::Firefox, browser, nameFromFolder(folder), folder});
    }
    return profiles;
}

} // namespace

QList<BrowserProfile> findFirefoxProfiles(const QString &root, const QString &browser)
{
    if (!QFileInfo(root).isDir())
        return {};
    QFile file(QDir(root).filePath(QStringLiteral("profiles.ini")));
    QByteArray ini;
    if (file.open(QIODevice::ReadOnly) && file.size() <= maxProfilesIniBytes)
        ini = file.read(maxProfilesIniBytes);
    const QList<BrowserProfile> listed = profilesOfIni(root, browser, readIniSections(ini));
    return listed.isEmpty() ? firefoxProfilesInFolders(root, browser) : listed;
}

} // namespace lorvan
