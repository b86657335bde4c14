#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// What a file chooser answered, made ready to use, and the folder each chooser reopens in
// (FileChooser.qml).
class ChosenFile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A local file's URL. Qt's own chooser of Qt 6.4 answers a name typed into it as a URL
    // without the file scheme ("/home/me/mine.html"), whose local path is empty.
    Q_INVOKABLE static QUrl localFile(const QUrl &answered);
    // `file` with the extension of the filter chosen ("Text files (*.txt)" gives ".txt") when
    // its name does not already end in an extension of one of the chooser's filters.
    Q_INVOKABLE static QUrl withFilterExtension(const QUrl &file, const QString &chosenFilter,
                                                const QStringList &filters);
    // The file a path typed into a chooser names: from the home folder when it starts with ~,
    // as it stands when absolute, else from `folder`; empty for an empty path.
    static QUrl typedFile(const QString &typed, const QUrl &folder);
    Q_INVOKABLE static bool exists(const QUrl &file);
    // Where a file is, as a message tells it: its path, the home folder as ~
    // ("~/reports/firefox.txt").
    Q_INVOKABLE static QString shownPath(const QUrl &file);
    // The folder the file would go into (as shownPath), when that folder does not exist;
    // empty when it does.
    Q_INVOKABLE static QString missingFolder(const QUrl &file);
    // A file of the same name in the closest folder above it that exists.
    Q_INVOKABLE static QUrl inNearestFolder(const QUrl &file);
    Q_INVOKABLE static QString fileName(const QUrl &file);
    Q_INVOKABLE static QString folderName(const QUrl &file);

    // Where the chooser named `chooser` opens: the folder the user last chose a file in with
    // it while the program runs, else `folder`; for a proposed file, that file's name there.
    Q_INVOKABLE static QUrl folderFor(const QString &chooser, const QUrl &folder);
    Q_INVOKABLE static QUrl fileFor(const QString &chooser, const QUrl &proposed);
    Q_INVOKABLE static void remember(const QString &chooser, const QUrl &file);

    // Mends Qt's own chooser, if that is what the FileDialog `dialog` shows once opened (see
    // QtChooserNameField); false when it shows the desktop's chooser.
    Q_INVOKABLE static bool mendQtChooser(QObject *dialog);
};

} // namespace lorvan
