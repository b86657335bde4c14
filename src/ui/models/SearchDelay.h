#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// Holds the latest search text and tells when typing has paused. A value equal to the held one
// is ignored (a cursor move reports the same text again); any other value restarts the quiet
// period. Listeners re-read the field's own text when told, not `value`.
class SearchDelay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int quietPeriod READ quietPeriod WRITE setQuietPeriod NOTIFY quietPeriodChanged)

public:
    explicit SearchDelay(QObject *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);

    int quietPeriod() const { return m_timer.interval(); }
    void setQuietPeriod(int milliseconds);

signals:
    void valueChanged();
    void quietPeriodChanged();
    // The quiet period after the last accepted value ran out.
    void settled();

private:
    QString m_value;
    QTimer m_timer;
};

} // namespace lorvan
