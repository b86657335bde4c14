#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace lorvan {

class PageFetcher;

// The fetch behind the entry form's title button, for one form:
//   PageTitleFetch { id: titleFetch; onFetched: (title, description) => ... }
//   titleFetch.start(urlField.text)
// A new start() or cancel() drops the fetch under way, whose outcome then never arrives.
// `error` holds the last failure's message until the next start() or cancel().
class PageTitleFetch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // How long a fetch may take, redirects included; 10 s unless a test wants less.
    Q_PROPERTY(int timeLimit READ timeLimit WRITE setTimeLimit NOTIFY timeLimitChanged)

public:
    explicit PageTitleFetch(QObject *parent = nullptr);
    ~PageTitleFetch() override;

    bool running() const { return m_running; }
    QString error() const { return m_error; }
    int timeLimit() const { return m_timeLimit; }
    void setTimeLimit(int milliseconds);

    Q_INVOKABLE void start(const QString &url);
    Q_INVOKABLE void cancel();

signals:
    void fetched(const QString &title, const QString &description);
    void runningChanged();
    void errorChanged();
    void timeLimitChanged();

private:
    void setRunning(bool running);
    void setError(const QString &error);

    std::unique_ptr<PageFetcher> m_fetcher;
    quint64 m_fetches = 0;
    bool m_running = false;
    QString m_error;
    int m_timeLimit = 10000;
};

} // namespace lorvan
