/*
 * Runs the server as a child process for tests. start() reads the server's standard output until
 * it announces its port, and keeps that number for port(). stop() ends the process and gathers the
 * rest of its standard error, which log() collects across runs.
 */
#include "ServerProcess.h"

#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

ServerProcess::ServerProcess(QStringList extraArguments)
    : m_extraArguments(std::move(extraArguments))
{
    // A crashed test must not leave servers behind.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

ServerProcess::~ServerProcess()
{
    stop();
}

bool ServerProcess::start()
{
    QStringList arguments{"--db", databasePath(), "--listen", "127.0.0.1:0", "--fast-hash"};
    arguments += m_extraArguments;
    m_process.start(LORVAN_SERVER_PATH, arguments);
    if (!m_process.waitForStarted()) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening("^listening on 127\\.0\\.0\\.1:(\\d+)$");
    while (true) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            const auto match = listening.match(line);
            if (match.hasMatch()) {
                m_port = match.captured(1).toInt();
                return true;
            }
        }
        // The 30 seconds bound each wait for new output, not the whole start. The wait also fails
        // when the process exits early.
        if (!m_process.waitForReadyRead(30000)) {
            m_error = "the server did not start: " + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
    }
}

void ServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A server that ignores the polite request for 10 seconds is killed, so the wait below can
    // end.
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
    log();
}

QByteArray ServerProcess::log()
{
    m_log += m_process.readAllStandardError();
    return m_log;
}
