#pragma once

#include "repository/SessionStore.h"

#include <QObject>

#include <memory>

class QSettings;

namespace lorvan {

// The session store of the real program: "url" and "username" in an INI preferences file
// in the user's configuration folder, the token in the platform's secure credential store
// (Secret Service / KWallet through QtKeychain) and nowhere else. The two stores open on
// their own first use and fail on their own: a missing keyring must not keep the login form
// from being filled or a registration from being remembered. The token is read from the
// credential store once, when that store opens; afterwards this object's copy is the one
// that counts, and writes go to the credential store in the background.
class KeychainSessionStore : public QObject, public SessionStore {
    Q_OBJECT
public:
    struct Location {
        QString settingsFile; // empty: the user's "Lorvan/Lorvan.ini"
        QString keychainService = QStringLiteral("Lorvan");
    };

    explicit KeychainSessionStore(QObject *parent = nullptr);
    explicit KeychainSessionStore(Location location, QObject *parent = nullptr);
    ~KeychainSessionStore() override;

    QCoro::Task<std::optional<QString>> read(SessionKey key) override;
    QCoro::Task<> write(SessionKey key, QString value) override;
    QCoro::Task<> remove(SessionKey key) override;

    // Credential store writes not yet finished; savesSettled() is emitted when it drops to 0.
    int pendingSaves() const { return m_pendingSaves; }
    QString settingsFileName() const;

signals:
    void savesSettled();
    void credentialStoreOpened(bool opened, const QString &failure);

private:
    enum class State { Closed, Opening, Open };

    QCoro::Task<> openCredentialStore();
    QCoro::Task<> readStoredToken();
    QSettings &readablePreferences();
    QSettings &writablePreferences();
    void saveTokenInBackground();

    Location m_location;
    std::unique_ptr<QSettings> m_settings;
    State m_credentialState = State::Closed;
    std::optional<QString> m_token;
    int m_pendingSaves = 0;
};

} // namespace lorvan
