#pragma once

#include "BackgroundJob.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// The files around the jobs, for the screens that choose them: where the choosers open and the
// names they propose, the format a typed name asks for, and the report put on the clipboard
// or into a text file. Holds nothing; the job itself is BackgroundJob's.
class JobFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The format of a file name as typed (by its extension, else the chosen one), and the
    // name with the format's extension (.html, .json) added when it has none.
    Q_INVOKABLE static lorvan::BackgroundJob::Format formatOfFile(const QUrl &file,
                                                                  lorvan::BackgroundJob::Format chosen);
    Q_INVOKABLE static QUrl withExtension(const QUrl &file, lorvan::BackgroundJob::Format format);
    // A file of this name in the documents folder (the home folder without one), for the save
    // chooser to propose.
    Q_INVOKABLE static QUrl suggestedFile(const QString &name);
    // Where the chooser of a file to import opens: the downloads folder, where browsers put
    // their exports, or else the home folder.
    Q_INVOKABLE static QUrl importFolder();

    // A report's text (jobReport.text(title)) on the clipboard.
    Q_INVOKABLE static void copyReport(const QString &text);
    // Answers an error text for the user, empty when the file was written.
    Q_INVOKABLE static QString saveReport(const QUrl &file, const QString &text);
};

} // namespace lorvan
