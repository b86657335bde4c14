// The rules of a window's snack bar queue: one bar at a time in the order raised, each for
// its duration, a single action that runs once, and bars tied to an owner leaving with it.

#include "SnackBarQueue.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

using namespace lorvan;

namespace {

// Checks SnackBarQueue by itself, with a stack-allocated queue in each test and bars that hold a
// message and perhaps an owner, built by one helper. A bar goes in through show() and either shows
// or waits. It leaves when its duration ends, when it is dismissed, when its action is triggered
// or when its owner goes, and the next bar in line then takes its place. The tests read the result
// from message(), waitingCount(), serial() and isShowing().
SnackBarQueue::Bar bar(const QString &message, QObject *owner = nullptr)
{
    SnackBarQueue::Bar result;
    result.message = message;
    result.owner = owner;
    return result;
}

} // namespace

class SnackBarQueueTest : public QObject {
    Q_OBJECT

private slots:
    void barsShowOneAfterAnotherForTheirDuration()
    {
        SnackBarQueue queue;
        QCOMPARE(queue.duration(), 4000);
        queue.setDuration(50);
        // Each bar is recorded as it comes: on a loaded machine the second bar's 50 ms can
        // pass between two looks at the queue.
        QStringList shown;
        connect(&queue, &SnackBarQueue::currentChanged, this, [&] {
            // An emission while nothing shows must add nothing, or the list would end with an
            // extra entry besides "first" and "second".
            if (queue.isShowing())
                shown << queue.message();
        });
        queue.show(bar("first"));
        queue.show(bar("second"));
        QCOMPARE(queue.message(), QStringLiteral("first"));
        QCOMPARE(queue.waitingCount(), 1);
        // Two bars of 50 ms need about 100 ms in all, so the 2000 ms limit leaves a slow machine
        // plenty of room.
        QTRY_VERIFY_WITH_TIMEOUT(!queue.isShowing(), 2000);
        QCOMPARE(shown, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(queue.waitingCount(), 0);
    }

    void equalMessagesAreTwoBars()
    {
        SnackBarQueue queue;
        queue.show(bar("same"));
        queue.show(bar("same"));
        const int first = queue.serial();
        queue.dismiss();
        QVERIFY(queue.isShowing());
        QCOMPARE(queue.message(), QStringLiteral("same"));
        // The text is the same before and after, so the serial, one higher, is what tells that a
        // second bar has come.
        QCOMPARE(queue.serial(), first + 1);
        queue.dismiss();
        QVERIFY(!queue.isShowing());
    }

    void actionLeavesTheBarAndRunsOnce()
    {
        SnackBarQueue queue;
        int runs = 0;
        bool showingWhileRunning = true;
        SnackBarQueue::Bar confirm = bar("Delete?");
        confirm.actionLabel = QStringLiteral("Delete");
        confirm.action = [&] {
            ++runs;
            // The next bar may already show while the action runs, so the flag becomes true only
            // if "Delete?" itself is still up.
            showingWhileRunning = queue.isShowing() && queue.message() == "Delete?";
        };
        queue.show(std::move(confirm));
        queue.show(bar("next"));
        QCOMPARE(queue.actionLabel(), QStringLiteral("Delete"));

        queue.triggerAction();
        QCOMPARE(runs, 1);
        QVERIFY(!showingWhileRunning);
        QCOMPARE(queue.message(), QStringLiteral("next"));
        QCOMPARE(queue.actionLabel(), QString());
        queue.triggerAction(); // a bar without an action ignores it
        QCOMPARE(runs, 1);
        QCOMPARE(queue.message(), QStringLiteral("next"));
    }

    void errorBarsAreMarked()
    {
        SnackBarQueue queue;
        SnackBarQueue::Bar failure = bar("Exception: no");
        failure.error = true;
        queue.show(std::move(failure));
        QVERIFY(queue.isError());
        queue.show(bar("plain"));
        queue.dismiss();
        QVERIFY(!queue.isError());
    }

    void ownedBarsLeaveWhenTheOwnerIsDestroyed()
    {
        SnackBarQueue queue;
        auto *screen = new QObject;
        queue.show(bar("owned, shown", screen));
        queue.show(bar("unowned"));
        queue.show(bar("owned, waiting", screen));
        QCOMPARE(queue.waitingCount(), 2);

        delete screen;
        // Of the two waiting bars one moved up and the other left with its owner, which takes the
        // count from 2 to 0.
        QCOMPARE(queue.message(), QStringLiteral("unowned"));
        QCOMPARE(queue.waitingCount(), 0);
    }

    void closingAScreenRemovesTheBarsOfItemsInsideIt()
    {
        SnackBarQueue queue;
        QQuickItem screen;
        // Declared after its parent, the card is destroyed first and leaves the screen's children
        // before the screen would delete them.
        QQuickItem card(&screen);
        card.setParentItem(&screen);
        QQuickItem otherScreen;
        queue.show(bar("from the card", &card));
        queue.show(bar("from another screen", &otherScreen));
        queue.show(bar("from the screen", &screen));

        // The card's bar is owned by the card and not by the screen, so the queue has to follow
        // the parents of an owner to remove it too.
        queue.dismissOwnedBy(&screen);
        QCOMPARE(queue.message(), QStringLiteral("from another screen"));
        QCOMPARE(queue.waitingCount(), 0);
        queue.dismissOwnedBy(&otherScreen);
        QVERIFY(!queue.isShowing());
    }
};

QTEST_MAIN(SnackBarQueueTest)
#include "SnackBarQueueTest.moc"
