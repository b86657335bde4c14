#pragma once

#include "ContainerFace.h"
#include "bloc/jobs/JobState.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class JobBloc;

// QML face of the job container for the merge of two tags, started from the tag edit form:
// `status` follows the merge this face started (the container's other jobs leave it Idle),
// with the step and counts while it runs and the report's summary and text at its end.
class TagMerge : public ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString step READ step NOTIFY stateChanged)
    Q_PROPERTY(int done READ done NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(bool cancelling READ cancelling NOTIFY stateChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY stateChanged)       // the report's one line
    Q_PROPERTY(QString reportText READ reportText NOTIFY stateChanged) // and every item not done
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    enum Status { Idle, Running, Finished, Failed };
    Q_ENUM(Status)

    explicit TagMerge(std::shared_ptr<JobBloc> bloc, QObject *parent = nullptr);
    static TagMerge *create(QQmlEngine *, QJSEngine *);

    Status status() const { return m_status; }
    QString step() const { return m_step; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    bool cancelling() const { return m_cancelling; }
    QString summary() const { return m_summary; }
    QString reportText() const { return m_reportText; }
    QString error() const { return m_error; }

    // Both tags as {id, name} maps.
    Q_INVOKABLE void start(const QVariantMap &from, const QVariantMap &into);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismiss();

private:
    void apply(const JobState &state);

    std::shared_ptr<JobBloc> m_bloc;
    bool m_mine = false; // the container's current job is a merge started here
    Status m_status = Idle;
    QString m_step;
    int m_done = 0;
    int m_total = 0;
    bool m_cancelling = false;
    QString m_summary;
    QString m_reportText;
    QString m_error;
};

} // namespace lorvan
