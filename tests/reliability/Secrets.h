#pragma once

// Helpers for proving where a session's secrets are and are not.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace lorvan::test {

// A value no file or console line can hold by chance.
inline QString uniqueMarker(const QString &prefix)
{
    return prefix + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The forms in which a secret would show up if it leaked: as written, as UTF-8 escaped
// inside JSON text, and as Latin-1.
inline QList<QByteArray> leakFormsOf(const QString &secret)
{
    QByteArray escaped = secret.toUtf8();
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    QList<QByteArray> forms{secret.toUtf8(), escaped};
    if (secret.toLatin1() != secret.toUtf8())
        forms.append(secret.toLatin1());
    return forms;
}

// Files below `folder` (recursively) whose bytes contain the secret in any of its forms.
inline QStringList filesHolding(const QString &folder, const QString &secret)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &form : leakFormsOf(secret)) {
            if (bytes.contains(form)) {
                found << path;
                break;
            }
        }
    }
    return found;
}

inline bool textHolds(const QByteArray &text, const QString &secret)
{
    for (const QByteArray &form : leakFormsOf(secret)) {
        if (text.contains(form))
            return true;
    }
    return false;
}

// The token as the keyring holds it, looked up with the keyring's own command-line tool
// (QtKeychain files it under server = the service name, user = the key); none if absent.
inline std::optional<QString> keyringToken(const QString &service)
{
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"), {"lookup", "server", service, "user", "token"});
    if (!lookup.waitForFinished(30000) || lookup.exitStatus() != QProcess::NormalExit || lookup.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

} // namespace lorvan::test
