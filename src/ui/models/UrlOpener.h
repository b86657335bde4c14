#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// Opens an entry's link (or many) in the system's application for it (the browser for web addresses).
// The text is parsed as an RFC 3986 URI reference first; a text that does not parse, or has no
// scheme and so names nothing to open, is dropped. The caller gets no message either way: a
// link that cannot be opened leaves the screen as it was.
class UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Answers whether the link was handed to the system (not whether it opened).
    Q_INVOKABLE static bool open(const QString &text);
    // Opens each link as open() does; answers how many were handed to the system.
    Q_INVOKABLE static int openAll(const QStringList &texts);
    // Puts the links on the clipboard, one per line.
    Q_INVOKABLE static void copy(const QStringList &texts);
};

} // namespace lorvan
