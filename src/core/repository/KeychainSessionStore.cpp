#include "repository/KeychainSessionStore.h"

#include "errors/Error.h"

#include <QCoroSignal>
#include <QSettings>

#include <chrono>

#include <qt6keychain/keychain.h>

namespace lorvan {

namespace {

const QString tokenKey = QStringLiteral("token");
constexpr int readAttempts = 2;
constexpr std::chrono::seconds readAnswerTimeout{30};

QString unavailable(const QString &reason)
{
    return QStringLiteral("The secure credential store is not available: ") + reason;
}

// Only the two plain values have a place in the preferences file. A "token" found there
// (left by something else) is never read.
QString preferencesKey(SessionKey key)
{
    return key == SessionKey::Url ? QStringLiteral("url") : QStringLiteral("username");
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QObject *parent)
    : KeychainSessionStore(Location{}, parent)
{
}

KeychainSessionStore::KeychainSessionStore(Location location, QObject *parent)
    : QObject(parent)
    , m_location(std::move(location))
{
}

KeychainSessionStore::~KeychainSessionStore() = default;

QString KeychainSessionStore::settingsFileName() const
{
    if (m_settings)
        return m_settings->fileName();
    if (!m_location.settingsFile.isEmpty())
        return m_location.settingsFile;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lorvan"), QStringLiteral("Lorvan"))
        .fileName();
}

QCoro::Task<> KeychainSessionStore::openCredentialStore()
{
    if (m_credentialState == State::Open)
        co_return;
    if (m_credentialState == State::Opening) {
        // Somebody else is opening right now: share that opening and its outcome.
        const auto [opened, failure] = co_await qCoro(this, &KeychainSessionStore::credentialStoreOpened);
        if (!opened)
            throw StoreError(failure);
        co_return;
    }
    co_await readStoredToken();
}

QCoro::Task<> KeychainSessionStore::readStoredToken()
{
    m_credentialState = State::Opening;
    QString failure = unavailable(QStringLiteral("it did not answer."));
    for (int attempt = 0; attempt < readAttempts && m_credentialState == State::Opening; ++attempt) {
        auto *job = new QKeychain::ReadPasswordJob(m_location.keychainService, this);
        job->setKey(tokenKey);
        // QCoro resumes this coroutine through a queued call on the job. A job that deletes
        // itself once finished can be gone before that call is delivered (whoever flushes
        // deferred deletions first, as any nested wait does), and the opening would never end.
        job->setAutoDelete(false);
        job->start();
        if (!co_await qCoro(job, &QKeychain::Job::finished, readAnswerTimeout)) {
            // Now and then a lookup is never answered. QtKeychain runs one job at a time, so
            // the unanswered one must go before another can ask; by now any reply would have
            // come (D-Bus gives up on a call after 25 s).
            delete job;
            continue;
        }
        switch (job->error()) {
        case QKeychain::NoError:
            m_token = job->textData();
            m_credentialState = State::Open;
            break;
        case QKeychain::EntryNotFound:
            m_token.reset();
            m_credentialState = State::Open;
            break;
        default:
            failure = unavailable(job->errorString());
            m_credentialState = State::Closed;
            break;
        }
        job->deleteLater();
    }
    if (m_credentialState != State::Open) {
        // Closed again, so that the next operation gets a fresh attempt.
        m_credentialState = State::Closed;
        emit credentialStoreOpened(false, failure);
        throw StoreError(failure);
    }
    emit credentialStoreOpened(true, QString());
}

QSettings &KeychainSessionStore::readablePreferences()
{
    if (!m_settings) {
        auto settings = m_location.settingsFile.isEmpty()
            ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lorvan"),
                                          QStringLiteral("Lorvan"))
            : std::make_unique<QSettings>(m_location.settingsFile, QSettings::IniFormat);
        // QSettings reads its file when it is made and would answer "no value" for every
        // key of a file it could not read; that must not pass for an empty store. Not kept,
        // so that the next operation tries again.
        switch (settings->status()) {
        case QSettings::NoError:
            break;
        case QSettings::AccessError:
            throw StoreError(QStringLiteral("The preferences file cannot be read: ") + settings->fileName());
        case QSettings::FormatError:
            throw StoreError(QStringLiteral("The preferences file is damaged and cannot be read: ")
                             + settings->fileName());
        }
        m_settings = std::move(settings);
    }
    return *m_settings;
}

QSettings &KeychainSessionStore::writablePreferences()
{
    QSettings &settings = readablePreferences();
    // QSettings saves later, by itself, and would lose a value it cannot save without a word.
    if (!settings.isWritable())
        throw StoreError(QStringLiteral("The preferences file cannot be written: ") + settings.fileName());
    return settings;
}

QCoro::Task<std::optional<QString>> KeychainSessionStore::read(SessionKey key)
{
    if (key == SessionKey::Token) {
        co_await openCredentialStore();
        // A copy: QCoro's co_return moves from what it is given, which would empty the
        // stored token after its first read.
        std::optional<QString> token = m_token;
        co_return token;
    }
    const QVariant value = readablePreferences().value(preferencesKey(key));
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<> KeychainSessionStore::write(SessionKey key, QString value)
{
    if (key == SessionKey::Token) {
        co_await openCredentialStore();
        m_token = std::move(value);
        saveTokenInBackground();
    } else {
        // QSettings keeps the value in memory at once and writes its file later by itself.
        writablePreferences().setValue(preferencesKey(key), value);
    }
}

QCoro::Task<> KeychainSessionStore::remove(SessionKey key)
{
    if (key == SessionKey::Token) {
        co_await openCredentialStore();
        m_token.reset();
        saveTokenInBackground();
    } else {
        writablePreferences().remove(preferencesKey(key));
    }
}

void KeychainSessionStore::saveTokenInBackground()
{
    // QtKeychain runs its jobs one after another, so the stored token ends up being the
    // last one written here, whatever the timing.
    QKeychain::Job *job = nullptr;
    if (m_token) {
        auto *writing = new QKeychain::WritePasswordJob(m_location.keychainService, this);
        writing->setTextData(*m_token);
        job = writing;
    } else {
        job = new QKeychain::DeletePasswordJob(m_location.keychainService, this);
    }
    job->setKey(tokenKey);
    ++m_pendingSaves;
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *finished) {
        const bool removingMissing = finished->error() == QKeychain::EntryNotFound;
        if (finished->error() != QKeychain::NoError && !removingMissing) {
            qWarning("Could not save the session in the secure credential store: %s",
                     qUtf8Printable(finished->errorString()));
        }
        if (--m_pendingSaves == 0)
            emit savesSettled();
    });
    job->start();
}

} // namespace lorvan
