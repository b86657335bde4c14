#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>
#include <functional>

namespace lorvan {

// The snack bars of one window: bars are shown one at a time, in the order they were raised,
// each for `duration` milliseconds (4 seconds) unless dismissed or acted on first. A bar may
// belong to an owner (usually the screen that raised it): when the owner is destroyed, or
// its screen is closed, its bars leave the queue, so no stale action can be pressed.
//
// Screens raise bars through the SnackBar singleton, which holds the queue; the window's
// SnackBarHost draws the current bar from the properties below.
class SnackBarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each window has one; reach it through SnackBar.queue")

    Q_PROPERTY(bool showing READ isShowing NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    Q_PROPERTY(bool error READ isError NOTIFY currentChanged)
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waitingCount NOTIFY waitingChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    struct Bar {
        QString message;
        QString actionLabel;          // empty: no action
        std::function<void()> action; // run when the action is pressed
        bool error = false;           // red background
        QObject *owner = nullptr;     // optional
    };

    explicit SnackBarQueue(QObject *parent = nullptr);
    ~SnackBarQueue() override;

    void show(Bar bar);

    bool isShowing() const { return m_current.has_value(); }
    QString message() const;
    QString actionLabel() const;
    bool isError() const;
    // Changes with every bar shown, so that a view can restart its entry animation even
    // when two bars in a row carry the same text.
    int serial() const { return m_serial; }
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }
    int duration() const { return m_duration; }
    void setDuration(int milliseconds);

    // The current bar leaves (timeout, swipe): the next one, if any, shows.
    Q_INVOKABLE void dismiss();
    // The current bar's action was pressed: the bar leaves, then its action runs.
    Q_INVOKABLE void triggerAction();
    // Removes every bar, shown or waiting, whose owner is `owner` or an item inside it.
    Q_INVOKABLE void dismissOwnedBy(QObject *owner);

signals:
    void currentChanged();
    void waitingChanged();
    void durationChanged();

private:
    struct Entry {
        Bar bar;
        QPointer<QObject> owner;
        bool hasOwner = false;
    };

    void showNext();
    void forgetOwner(QObject *owner);
    static bool belongsTo(const Entry &entry, QObject *owner);

    std::optional<Entry> m_current;
    std::deque<Entry> m_waiting;
    QTimer m_timer;
    int m_duration = 4000;
    int m_serial = 0;
};

} // namespace lorvan
