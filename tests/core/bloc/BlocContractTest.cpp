/*
 * Pins down what a container built on BlocBase promises, using ProbeBloc, whose handlers note
 * their start in a list and whose waits end when a test opens the gate of that name. Added events
 * start later, in order, and may overlap at their waits. An emitted state is current at once but
 * reaches listeners in a later step, and after the first emission a state equal to the current one
 * is dropped. Tests add events or emit directly, then turn the event loop with the QTRY macros or
 * drainPostedSteps().
 */
#include "PostedSteps.h"
#include "ProbeBloc.h"
#include "StateRecorder.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace lorvan;

// Needed for ProbeState to serve as a column type in the data tables.
Q_DECLARE_METATYPE(ProbeState)

namespace {

// Gives the text a recorder keeps for a value state, so "a" becomes "ProbeStateValue { value: a }"
// and expected lists can be written by value alone.
QString valueText(const QString &value)
{
    return toText(ProbeState(ProbeStateValue{value}));
}

} // namespace

// Qt Test runs a slot once per row of the table filled by its namesake ending in _data. No
// container is shared between slots, so they do not depend on the order they run in.
class BlocContractTest : public QObject {
    Q_OBJECT

private slots:
    void valueClassesCompareHashAndPrintByTheirFields_data();
    void valueClassesCompareHashAndPrintByTheirFields();
    void addRunsNoHandlerInsideTheCallAndStartsThemInOrder();
    void handlersOverlapAtTheirWaitsAndAreNeverCancelled();
    void equalStatesAreDroppedAfterTheFirstEmission_data();
    void equalStatesAreDroppedAfterTheFirstEmission();
    void listenersGetEachStateOnceInOrderAfterTheEmittingStep();
    void listenerDoesNotGetTheStateCurrentWhenItSubscribed();
    void cancelledListenersGetNothingMore();
    void escapingErrorIsReportedOnOneLineAndTheStateStays_data();
    void escapingErrorIsReportedOnOneLineAndTheStateStays();
    void closedContainerHandlesNothingMore();
    void destroyedContainerIsNeverResumedByItsHandlers();
};

void BlocContractTest::valueClassesCompareHashAndPrintByTheirFields_data()
{
    QTest::addColumn<ProbeState>("a");
    QTest::addColumn<ProbeState>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("class without fields") << ProbeState(ProbeStateInitial{}) << ProbeState(ProbeStateInitial{}) << true;
    QTest::newRow("same field") << ProbeState(ProbeStateValue{"a"}) << ProbeState(ProbeStateValue{"a"}) << true;
    QTest::newRow("other field") << ProbeState(ProbeStateValue{"a"}) << ProbeState(ProbeStateValue{"b"}) << false;
    QTest::newRow("field differs in case")
        << ProbeState(ProbeStateValue{"a"}) << ProbeState(ProbeStateValue{"A"}) << false;
    // An empty value is still not the same as having no value field.
    QTest::newRow("other class") << ProbeState(ProbeStateInitial{}) << ProbeState(ProbeStateValue{""}) << false;
}

// Equal states must hash alike under the same seed, or hash containers could not find them.
// Unequal states may collide, so nothing is asked of their hashes.
void BlocContractTest::valueClassesCompareHashAndPrintByTheirFields()
{
    QFETCH(ProbeState, a);
    QFETCH(ProbeState, b);
    QFETCH(bool, equal);

    QCOMPARE(a == b, equal);
    if (equal)
        QCOMPARE(qHash(a, 7), qHash(b, 7));
    QCOMPARE(toText(ProbeState(ProbeStateInitial{})), QStringLiteral("ProbeStateInitial"));
    QCOMPARE(toText(ProbeState(ProbeStateValue{"x"})), QStringLiteral("ProbeStateValue { value: x }"));
    // Events of different classes with the same fields are different events.
    QVERIFY(!(ProbeEvent(ProbeEventSet{"x"}) == ProbeEvent(ProbeEventWait{"x"})));
}

// Three events are added in one step. eventAdded fires inside add(), while the handlers start only
// once the event loop turns; then all three start in order, and the first one's wait does not hold
// up the rest.
void BlocContractTest::addRunsNoHandlerInsideTheCallAndStartsThemInOrder()
{
    ProbeBloc bloc;
    QSignalSpy added(&bloc, &BlocBase::eventAdded);

    bloc.add(ProbeEventWait{"w"});
    bloc.add(ProbeEventSet{"s"});
    bloc.add(ProbeEventThrow{"t", true});

    QVERIFY(bloc.started.isEmpty());
    QVERIFY(std::holds_alternative<ProbeStateInitial>(bloc.state()));
    QCOMPARE(added.count(), 3);
    QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("ProbeEventWait"));
    QCOMPARE(added.at(1).at(0).toString(), QStringLiteral("ProbeEventSet { value: s }"));
    QCOMPARE(added.at(2).at(0).toString(), QStringLiteral("ProbeEventThrow"));

    QTRY_COMPARE(bloc.started, QStringList({"Wait:w", "Set:s", "Throw:t"}));
    // Only "s" has been emitted so far: the Wait and Throw handlers are still at their gates.
    QTRY_COMPARE(bloc.state(), ProbeState(ProbeStateValue{"s"}));

    // Must be in place before the gate opens and lets the handler throw.
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in ProbeBloc: t");
    bloc.open("t");
    bloc.open("w");
    QTRY_COMPARE(bloc.state(), ProbeState(ProbeStateValue{"w"}));
}

// Two handlers are left waiting while a third event is handled, and their waits are then ended in
// reverse order.
void BlocContractTest::handlersOverlapAtTheirWaitsAndAreNeverCancelled()
{
    ProbeBloc bloc;
    StateRecorder recorder(bloc);

    bloc.add(ProbeEventWait{"a"});
    bloc.add(ProbeEventWait{"b"});
    bloc.add(ProbeEventSet{"c"});

    // "c" is handled while "a" and "b" still wait: nothing is queued behind them.
    QTRY_COMPARE(recorder.texts, QStringList({valueText("c")}));
    QCOMPARE(bloc.started, QStringList({"Wait:a", "Wait:b", "Set:c"}));
    // Counts handlers that have started but not finished: "a" and "b" wait, "c" is done.
    QCOMPARE(bloc.runningHandlers(), 2);

    // Results are applied in the order the waits end, not the order sent.
    bloc.open("b");
    QTRY_COMPARE(recorder.texts, QStringList({valueText("c"), valueText("b")}));
    bloc.open("a");
    QTRY_COMPARE(recorder.texts, QStringList({valueText("c"), valueText("b"), valueText("a")}));
    QCOMPARE(bloc.runningHandlers(), 0);
}

// Each row gives the start value, the values emitted and those that get through. In the second, x
// x y y x comes out as x y x: a state is compared only with the current one, so an earlier value
// can come back.
void BlocContractTest::equalStatesAreDroppedAfterTheFirstEmission_data()
{
    QTest::addColumn<QString>("initial"); // empty: ProbeStateInitial
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QStringList>("delivered");

    QTest::newRow("first emission equal to the initial state") << "x" << QStringList{"x"} << QStringList{"x"};
    QTest::newRow("repeats after the first")
        << "x" << QStringList{"x", "x", "y", "y", "x"} << QStringList{"x", "y", "x"};
    QTest::newRow("from the initial class") << QString() << QStringList{"a", "a", "b"} << QStringList{"a", "b"};
}

void BlocContractTest::equalStatesAreDroppedAfterTheFirstEmission()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, emitted);
    QFETCH(QStringList, delivered);

    ProbeBloc bloc(initial.isEmpty() ? ProbeState(ProbeStateInitial{}) : ProbeState(ProbeStateValue{initial}));
    StateRecorder recorder(bloc);
    for (const QString &value : emitted)
        bloc.emitNow(ProbeStateValue{value});
    // This value occurs in no row, so it is always delivered. Once it has arrived, everything
    // emitted before it has too, and a repeat that was wrongly kept would show in the list.
    bloc.emitNow(ProbeStateValue{"end"});

    QStringList expected;
    for (const QString &value : delivered)
        expected << valueText(value);
    expected << valueText("end");
    QTRY_COMPARE(recorder.texts, expected);
}

// Both listeners must end up with the same list, and stateDelivered must fire once per state, not
// once per listener: two emissions and two listeners give a count of 2.
void BlocContractTest::listenersGetEachStateOnceInOrderAfterTheEmittingStep()
{
    ProbeBloc bloc;
    StateRecorder first(bloc);
    StateRecorder second(bloc);
    QSignalSpy delivered(&bloc, &BlocBase::stateDelivered);

    bloc.emitNow(ProbeStateValue{"a"});
    bloc.emitNow(ProbeStateValue{"b"});
    // Current at once, delivered only after this step.
    QCOMPARE(bloc.state(), ProbeState(ProbeStateValue{"b"}));
    QVERIFY(first.texts.isEmpty());

    const QStringList expected{valueText("a"), valueText("b")};
    QTRY_COMPARE(first.texts, expected);
    QCOMPARE(second.texts, expected);
    // Each listener got the state emitted at that point, not the one current at delivery.
    QCOMPARE(std::get<ProbeStateValue>(first.states.at(0)).value, QStringLiteral("a"));
    QTRY_COMPARE(delivered.count(), 2);
    QCOMPARE(delivered.at(0).at(0).toString(), valueText("a"));

    // Gives a repeated delivery time to show up, which the waits above would miss.
    drainPostedSteps();
    QCOMPARE(first.texts, expected);
}

// Who gets a state is settled when it is emitted, not when it is delivered. The late listener
// therefore misses "a" although it subscribes before "a" goes out, and the last one gets nothing,
// since subscribing does not replay the current state.
void BlocContractTest::listenerDoesNotGetTheStateCurrentWhenItSubscribed()
{
    ProbeBloc bloc;
    StateRecorder early(bloc);

    bloc.emitNow(ProbeStateValue{"a"});
    StateRecorder late(bloc); // "a" is current, not yet delivered
    bloc.emitNow(ProbeStateValue{"b"});

    QTRY_COMPARE(early.texts, QStringList({valueText("a"), valueText("b")}));
    QCOMPARE(late.texts, QStringList({valueText("b")}));

    StateRecorder afterDelivery(bloc);
    drainPostedSteps();
    QVERIFY(afterDelivery.texts.isEmpty());
}

// For "a", the first listener cancels the second before its turn comes, and the third runs once
// and cancels itself. For "b" only the first is left, which makes three entries in all.
void BlocContractTest::cancelledListenersGetNothingMore()
{
    auto bloc = std::make_unique<ProbeBloc>();
    QStringList seen;
    // Declared ahead of its listen() call, because the first listener's lambda already refers to
    // it.
    Subscription second;
    Subscription first = bloc->listen([&](const ProbeState &state) {
        seen << QStringLiteral("first ") + toText(state);
        second.cancel(); // while a delivery is under way
    });
    second = bloc->listen([&](const ProbeState &state) { seen << QStringLiteral("second ") + toText(state); });
    // Declared apart from its assignment so that the lambda can cancel the very handle that
    // listen() returns.
    Subscription selfCancelling;
    selfCancelling = bloc->listen([&](const ProbeState &state) {
        seen << QStringLiteral("self ") + toText(state);
        selfCancelling.cancel();
    });

    bloc->emitNow(ProbeStateValue{"a"});
    bloc->emitNow(ProbeStateValue{"b"});
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen, QStringList({"first " + valueText("a"), "self " + valueText("a"), "first " + valueText("b")}));
    QVERIFY(!second.isActive());

    // A handle may outlive its container.
    bloc.reset();
    first.cancel();
    QVERIFY(!first.isActive());
}

// An error must be reported the same way whether it is thrown before or after a wait. The third
// row expects the line break to turn into a space, which keeps the report on one line.
void BlocContractTest::escapingErrorIsReportedOnOneLineAndTheStateStays_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<bool>("afterWait");
    QTest::addColumn<QString>("consoleLine");

    QTest::newRow("before any wait") << "boom" << false << "Unhandled error in ProbeBloc: boom";
    QTest::newRow("after a wait") << "late boom" << true << "Unhandled error in ProbeBloc: late boom";
    QTest::newRow("text with line breaks") << "two\nlines" << false << "Unhandled error in ProbeBloc: two lines";
}

void BlocContractTest::escapingErrorIsReportedOnOneLineAndTheStateStays()
{
    QFETCH(QString, errorText);
    QFETCH(bool, afterWait);
    QFETCH(QString, consoleLine);

    ProbeBloc bloc;
    StateRecorder recorder(bloc);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(consoleLine));
    bloc.add(ProbeEventSet{"before"});
    bloc.add(ProbeEventThrow{errorText, afterWait});
    QTRY_COMPARE(bloc.started.size(), 2);
    // The error text is also the name of the gate, so opening it lets the handler go on and throw.
    if (afterWait)
        bloc.open(errorText);
    drainPostedSteps();
    QCOMPARE(bloc.state(), ProbeState(ProbeStateValue{"before"}));

    // The container goes on handling later events.
    bloc.add(ProbeEventSet{"after"});
    QTRY_COMPARE(recorder.texts, QStringList({valueText("before"), valueText("after")}));

    // An event without a handler takes the same way to the log as a thrown error.
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in ProbeBloc: no handler for ProbeEventOrphan");
    bloc.add(ProbeEventOrphan{});
    drainPostedSteps();
}

// At close() one handler is waiting and one event is queued; another event is added afterwards.
// eventAdded counts 2 because the late event is not announced at all, while the queued one was
// announced but never starts.
void BlocContractTest::closedContainerHandlesNothingMore()
{
    ProbeBloc bloc;
    StateRecorder recorder(bloc);
    QSignalSpy added(&bloc, &BlocBase::eventAdded);

    bloc.add(ProbeEventWait{"w"});
    QTRY_COMPARE(bloc.started, QStringList({"Wait:w"}));
    bloc.add(ProbeEventSet{"queued"});
    bloc.close();
    bloc.add(ProbeEventSet{"late"});
    bloc.open("w"); // a handler that was waiting resumes, but its state is dropped
    drainPostedSteps();

    QCOMPARE(added.count(), 2);
    QCOMPARE(bloc.started, QStringList({"Wait:w"}));
    QVERIFY(std::holds_alternative<ProbeStateInitial>(bloc.state()));
    QVERIFY(recorder.texts.isEmpty());
}

// The gates are created outside the container and shared with it, so they outlive it and one can
// still be opened after the container is destroyed.
void BlocContractTest::destroyedContainerIsNeverResumedByItsHandlers()
{
    auto gates = std::make_shared<GateSet>();
    auto bloc = std::make_unique<ProbeBloc>(ProbeStateInitial{}, gates);
    QStringList seen;
    Subscription subscription = bloc->listen([&](const ProbeState &state) { seen << toText(state); });
    bloc->add(ProbeEventWait{"w"});
    QTRY_COMPARE(bloc->started, QStringList({"Wait:w"}));

    bloc.reset();
    // Emits the gate's signal directly, since the open() used elsewhere went away with the
    // container.
    emit gates->gate("w")->opened(); // the wait ends after its container is gone
    drainPostedSteps();
    QVERIFY(seen.isEmpty());
}

// The handler frames left behind by the test above are there by design.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its C name and reads one pattern per line, matched
    // against the functions in a leak's stack. If onWait or runGuarded is renamed, the pattern
    // here has to follow.
    return "leak:lorvan::ProbeBloc::onWait\nleak:lorvan::BlocBase::runGuarded\n";
}

// The container needs a running event loop but no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(BlocContractTest)
#include "BlocContractTest.moc"
