#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A real lorvan-server on an ephemeral 127.0.0.1 port with a database in a private folder,
// started with the cheapest password hashing so the suite stays quick.
class ServerProcess {
public:
    explicit ServerProcess(QStringList extraArguments = {});
    ~ServerProcess();

    // Starts the server (again, on the same database after stop()); false with a reason in
    // error() when it did not come up.
    bool start();
    void stop();

    int port() const { return m_port; }
    QString databasePath() const { return m_folder.filePath("lorvan.db"); }
    // Everything the server wrote to stderr so far: its request log.
    QByteArray log();
    QString error() const { return m_error; }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_folder;
    QStringList m_extraArguments;
    QProcess m_process;
    QByteArray m_log;
    QString m_error;
    int m_port = 0;
};
