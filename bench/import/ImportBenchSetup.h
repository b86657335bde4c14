#pragma once

// What both import benchmarks start from: a quiet lorvan-server, a browser export of N links
// on disk; each round takes a fresh account (test::freshAccount).
#include "BrowserExport.h"
#include "FreshAccount.h"
#include "ServerProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace lorvan::bench {

// Starts the server without its request log; answers its base URL, or an empty one (with the
// reason on standard error) when it did not start.
inline QString startQuietServer(ServerProcess &server)
{
    server.process().setStandardErrorFile(QProcess::nullDevice());
    if (!server.start()) {
        std::fprintf(stderr, "lorvan-server did not start: %s\n", qPrintable(server.error()));
        return {};
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

// Writes the export into the folder; answers its path, or an empty one if it was not written.
inline QString writeBrowserExport(const QTemporaryDir &folder, int links)
{
    const QString path = folder.filePath(QStringLiteral("bookmarks.html"));
    QFile file(path);
    const QByteArray html = browserExport(links);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return {};
    std::printf("file: %d links, %.1f MB\n", links, html.size() / 1e6);
    return path;
}

} // namespace lorvan::bench
