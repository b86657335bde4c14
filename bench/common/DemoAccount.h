#pragma once

#include "ServerProcess.h"

#include "repository/MemorySessionStore.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace lorvan::bench {

// A lorvan-server of its own with one account, "bench", holding `entries` generated entries
// (the server's demo data), and a session signed in to it, for the benchmarks of the window.
class DemoAccount {
public:
    static inline const QString user = QStringLiteral("bench");

    explicit DemoAccount(int entries);

    // Starts the server; false (and why, on stderr) when it does not come up.
    bool start();
    // Runs `sql` on the server's database, beside the running server (WAL lets both write):
    // through the API, preparing the data alone would take as long as what is measured.
    // False (and why, on stderr) when it fails.
    bool changeData(const QByteArray &sql) const;
    // Signs in as the user, as the login form does; the session to hand to the window.
    std::shared_ptr<MemorySessionStore> signIn() const;

private:
    ServerProcess m_server;
};

// The QObject held in the property `name` of `object`, or null.
QObject *objectProperty(QObject *object, const char *name);
// Says what failed on stderr; the benchmark's exit code.
int fail(const char *what);

} // namespace lorvan::bench
