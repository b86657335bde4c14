/*
 * Turns what a chooser answers or a user types into file URLs, and URLs back into text for
 * messages. Some functions work on the text alone, while those that look for folders or existing
 * files ask the disk at each call. remember() keeps a folder under the chooser's name in one map
 * for the whole process; folderFor() and fileFor() read it back, and use the caller's value when
 * nothing is kept or the folder has gone.
 */
#include "ChosenFile.h"

#include "QtChooserNameField.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace lorvan {

namespace {

// For this run only: a folder kept across runs would outlive the folder itself.
QHash<QString, QString> &lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

// The extensions of a filter's globs: "Bookmark files (*.html *.htm)" gives html, htm.
QStringList extensionsOf(const QString &filter)
{
    static const QRegularExpression glob(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
    QStringList extensions;
    // Lower case, so that "*.HTML" matches a lowered suffix. "All files (*)" has no extension and
    // gives an empty list.
    for (const QRegularExpressionMatch &match : glob.globalMatch(filter))
        extensions << match.captured(1).toLower();
    return extensions;
}

} // namespace

QUrl ChosenFile::localFile(const QUrl &answered)
{
    if (answered.isLocalFile() || answered.isEmpty())
        return answered;
    if (answered.scheme().isEmpty() && QDir::isAbsolutePath(answered.path()))
        return QUrl::fromLocalFile(answered.path());
    return answered;
}

QUrl ChosenFile::withFilterExtension(const QUrl &file, const QString &chosenFilter, const QStringList &filters)
{
    const QStringList chosen = extensionsOf(chosenFilter);
    if (chosen.isEmpty() || file.isEmpty())
        return file;
    const QString suffix = QFileInfo(file.path()).suffix().toLower();
    // An extension of any filter is accepted, not just of the chosen one. With filters for html
    // and txt and txt chosen, "a.html" stays as it is, while "a.b" becomes "a.b.txt".
    for (const QString &filter : filters) {
        if (!suffix.isEmpty() && extensionsOf(filter).contains(suffix))
            return file;
    }
    QUrl named = file;
    named.setPath(file.path() + QLatin1Char('.') + chosen.first());
    return named;
}

QUrl ChosenFile::typedFile(const QString &typed, const QUrl &folder)
{
    QString path = typed;
    // "~/a.txt" keeps its slash after mid(1) and lands in the home folder. "~anna/a.txt" is not
    // expanded and counts as a relative path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        path = QDir::homePath() + path.mid(1);
    } else if (QDir::isRelativePath(path)) {
        if (path.isEmpty() || !folder.isLocalFile())
            return {};
        path = QDir(folder.toLocalFile()).filePath(path);
    }
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

QString ChosenFile::shownPath(const QUrl &file)
{
    const QString path = QDir::cleanPath(file.toLocalFile());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path == home)
        return QStringLiteral("~");
    // The added slash keeps "/home/me2/a.txt" from passing as a file inside "/home/me";
    // "/home/me/a.txt" becomes "~/a.txt".
    if (home != QLatin1String("/") && path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return QDir::toNativeSeparators(path);
}

QString ChosenFile::missingFolder(const QUrl &file)
{
    const QString folder = QFileInfo(file.toLocalFile()).absolutePath();
    return QFileInfo(folder).isDir() ? QString() : shownPath(QUrl::fromLocalFile(folder));
}

QUrl ChosenFile::inNearestFolder(const QUrl &file)
{
    QString folder = QFileInfo(file.toLocalFile()).absolutePath();
    // Climbs one folder at a time; the root is its own parent, which ends the loop. If only
    // /home/me exists, "/home/me/a/b/x.txt" gives "/home/me/x.txt".
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(fileName(file)));
}

bool ChosenFile::exists(const QUrl &file)
{
    return file.isLocalFile() && QFileInfo::exists(file.toLocalFile());
}

QString ChosenFile::fileName(const QUrl &file)
{
    return QFileInfo(file.path()).fileName();
}

QString ChosenFile::folderName(const QUrl &file)
{
    return QFileInfo(file.path()).dir().dirName();
}

QUrl ChosenFile::folderFor(const QString &chooser, const QUrl &folder)
{
    const QString last = lastFolders().value(chooser);
    return !last.isEmpty() && QFileInfo(last).isDir() ? QUrl::fromLocalFile(last) : folder;
}

QUrl ChosenFile::fileFor(const QString &chooser, const QUrl &proposed)
{
    const QString last = lastFolders().value(chooser);
    if (last.isEmpty() || !QFileInfo(last).isDir())
        return proposed;
    return QUrl::fromLocalFile(QDir(last).filePath(fileName(proposed)));
}

void ChosenFile::remember(const QString &chooser, const QUrl &file)
{
    // Keeps the folder, not the file. A URL that is not local leaves the folder kept earlier in
    // place.
    if (file.isLocalFile())
        lastFolders().insert(chooser, QFileInfo(file.toLocalFile()).absolutePath());
}

bool ChosenFile::mendQtChooser(QObject *dialog)
{
    return QtChooserNameField::attend(dialog);
}

} // namespace lorvan
