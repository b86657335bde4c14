#pragma once

// A small container made only to exercise the container contract.

#include "bloc/Bloc.h"
#include "errors/Error.h"

#include <QCoroSignal>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

namespace lorvan {

// Emits its value at once.
struct ProbeEventSet {
    static constexpr char className[] = "ProbeEventSet";
    QString value;
    auto equalityFields() const { return std::tie(value); }
    QString text() const { return QStringLiteral("ProbeEventSet { value: %1 }").arg(value); }
};

// Waits until the test opens the gate named by its value, then emits the value.
struct ProbeEventWait {
    static constexpr char className[] = "ProbeEventWait";
    QString value;
    auto equalityFields() const { return std::tie(value); }
};

// Throws an error with this text, after waiting for its gate when `wait` is set.
struct ProbeEventThrow {
    static constexpr char className[] = "ProbeEventThrow";
    QString text;
    bool wait = false;
    auto equalityFields() const { return std::tie(text, wait); }
};

// Has no handler registered.
struct ProbeEventOrphan {
    static constexpr char className[] = "ProbeEventOrphan";
    auto equalityFields() const { return std::tuple<>(); }
};

using ProbeEvent = std::variant<ProbeEventSet, ProbeEventWait, ProbeEventThrow, ProbeEventOrphan>;

struct ProbeStateInitial {
    static constexpr char className[] = "ProbeStateInitial";
    auto equalityFields() const { return std::tuple<>(); }
};

struct ProbeStateValue {
    static constexpr char className[] = "ProbeStateValue";
    QString value;
    auto equalityFields() const { return std::tie(value); }
    QString text() const { return QStringLiteral("ProbeStateValue { value: %1 }").arg(value); }
};

using ProbeState = std::variant<ProbeStateInitial, ProbeStateValue>;

class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// Gates by name; a test may keep them beyond the container's life.
class GateSet {
public:
    Gate *gate(const QString &name)
    {
        auto &slot = m_gates[name];
        if (!slot)
            slot = std::make_unique<Gate>();
        return slot.get();
    }

private:
    std::map<QString, std::unique_ptr<Gate>> m_gates;
};

class ProbeBloc : public Bloc<ProbeEvent, ProbeState> {
public:
    explicit ProbeBloc(ProbeState initial = ProbeStateInitial{},
                       std::shared_ptr<GateSet> gates = std::make_shared<GateSet>())
        : Bloc(QStringLiteral("ProbeBloc"), std::move(initial))
        , m_gates(std::move(gates))
    {
        on(&ProbeBloc::onSet);
        on(&ProbeBloc::onWait);
        on(&ProbeBloc::onThrow);
    }

    // Which handlers started, in order, as "Set:a", "Wait:b", ...
    QStringList started;
    // Lets a test emit outside any handler, to control exactly when states are made.
    void emitNow(ProbeState state) { emitState(std::move(state)); }

    void open(const QString &name) { emit m_gates->gate(name)->opened(); }

private:
    QCoro::Task<> onSet(ProbeEventSet event)
    {
        started << QStringLiteral("Set:") + event.value;
        emitState(ProbeStateValue{event.value});
        co_return;
    }

    QCoro::Task<> onWait(ProbeEventWait event)
    {
        started << QStringLiteral("Wait:") + event.value;
        co_await whileAlive(waitFor(m_gates->gate(event.value)));
        emitState(ProbeStateValue{event.value});
    }

    QCoro::Task<> onThrow(ProbeEventThrow event)
    {
        started << QStringLiteral("Throw:") + event.text;
        if (event.wait) {
            co_await whileAlive(waitFor(m_gates->gate(event.text)));
        }
        throw Error(event.text);
    }

    static QCoro::Task<> waitFor(Gate *gate) { co_await qCoro(gate, &Gate::opened); }

    std::shared_ptr<GateSet> m_gates;
};

} // namespace lorvan
