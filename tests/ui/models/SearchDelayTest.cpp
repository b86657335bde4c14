/*
 * Checks how SearchDelay turns a burst of value changes into one settled signal. Each test drives
 * a fresh object through setValue and counts valueChanged, which comes at once, apart from
 * settled, which comes after the quiet period. The tests run on real time, so they depend on the
 * event loop turning inside the spies' wait calls.
 */
#include "SearchDelay.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lorvan;

class SearchDelayTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithThreeHundredMilliseconds()
    {
        SearchDelay delay;
        QCOMPARE(delay.value(), QString());
        QCOMPARE(delay.quietPeriod(), 300);
    }

    void fastChangesSettleOnce()
    {
        SearchDelay delay;
        QSignalSpy settled(&delay, &SearchDelay::settled);
        QSignalSpy changed(&delay, &SearchDelay::valueChanged);
        delay.setValue(QStringLiteral("a"));
        delay.setValue(QStringLiteral("ab"));
        delay.setValue(QStringLiteral("abc"));
        QCOMPARE(changed.count(), 3);
        // The wait ends as soon as the signal arrives; 2000 is just the upper limit for a slow
        // machine.
        QVERIFY(settled.wait(2000));
        QCOMPARE(delay.value(), QStringLiteral("abc"));
        // Every change restarted the same period: no second signal is left pending.
        QVERIFY(!settled.wait(700));
        QCOMPARE(settled.count(), 1);
    }

    void equalValueIsIgnored()
    {
        SearchDelay delay;
        QSignalSpy settled(&delay, &SearchDelay::settled);
        QSignalSpy changed(&delay, &SearchDelay::valueChanged);

        delay.setValue(QString()); // the initial value again, as a cursor move reports it
        // 700 ms is more than twice the 300 ms period, so a timer started by the equal value would
        // have fired by now.
        QVERIFY(!settled.wait(700));
        QCOMPARE(changed.count(), 0);

        delay.setValue(QStringLiteral("news"));
        QVERIFY(settled.wait(2000));
        delay.setValue(QStringLiteral("news"));
        QVERIFY(!settled.wait(700));
        QCOMPARE(settled.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    void periodEndsUnheardWhenDiscarded()
    {
        int settledCount = 0;
        auto delay = std::make_unique<SearchDelay>();
        connect(delay.get(), &SearchDelay::settled, this, [&] { ++settledCount; });
        delay->setValue(QStringLiteral("x"));
        // Destroyed while its period is still running. The lambda counts in a local of this test,
        // which outlives the object.
        delay.reset();

        // A witness that outlasts the quiet period.
        QTimer witness;
        witness.setSingleShot(true);
        witness.start(700);
        QSignalSpy witnessed(&witness, &QTimer::timeout);
        QVERIFY(witnessed.wait(2000));
        QCOMPARE(settledCount, 0);
    }
};

QTEST_GUILESS_MAIN(SearchDelayTest)
#include "SearchDelayTest.moc"
