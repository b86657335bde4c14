/*
 * Drives and reads the program's window for the tests of the job screens. Items are looked up by
 * object name through the harness, then clicked at a scene position or read through their
 * properties. Screens and dialogs change over time, so the helpers that press something poll until
 * the window has reached the state they need. reportAfterJob builds on settledItem to get from a
 * running job to the value behind its report page.
 */
#include "ScreenActions.h"

#include "domain/Entry.h"

#include <QTest>

namespace lorvan::test {

QQuickItem *card(AppHarness &app, const char *objectName, const char *property, const QString &value)
{
    return app.findVisible([&](QQuickItem *item) {
        if (item->objectName() != QLatin1String(objectName))
            return false;
        const QVariant shown = item->property(property);
        // The name is wrapped in a QByteArray because comparing two char pointers would compare
        // addresses, not text.
        const QString name = QByteArray(property) == "entry" ? shown.value<Entry>().name : shown.toString();
        return name == value;
    });
}

QQuickItem *settledItem(AppHarness &app, const QString &objectName)
{
    QQuickItem *found = nullptr;
    QRectF last;
    const bool settled = QTest::qWaitFor([&] {
        found = app.find(objectName);
        const QRectF at = found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
        // Two polls in a row must give the same non-empty rectangle. The first poll cannot
        // succeed, as `last` starts empty, and an item that vanishes empties it again.
        const bool still = found && !at.isEmpty() && at == last;
        last = at;
        return still;
    });
    return settled ? found : nullptr;
}

void ctrlClick(AppHarness &app, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
}

QString textOf(AppHarness &app, const QString &objectName)
{
    QQuickItem *item = app.find(objectName);
    return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(objectName);
}

QObject *openDialog(AppHarness &app, const QString &dialog)
{
    for (QObject *found : app.window()->findChildren<QObject *>(dialog)) {
        if (found->property("opened").toBool())
            return found;
    }
    return nullptr;
}

void answerDialog(AppHarness &app, const QString &dialog, const QString &button)
{
    const auto dialogButton = [&] {
        return app.findVisible([&](QQuickItem *item) {
            if (item->objectName() != button)
                return false;
            // The dialog is a pop-up: its surface item is a child of the dialog object.
            for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
                if (up->objectName() == dialog || (up->parent() && up->parent()->objectName() == dialog))
                    return true;
            }
            return false;
        });
    };
    QQuickItem *pressed = nullptr;
    // Searches again on each try, since the button may not exist until the dialog has opened.
    QTRY_VERIFY2((pressed = dialogButton()) != nullptr, qPrintable(dialog + u' ' + button));
    app.click(pressed);
    QTRY_VERIFY(!dialogButton());
}

QString accessibleText(QQuickItem *item, QAccessible::Text kind)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(kind) : QString();
}

JobReportValue reportAfterJob(AppHarness &app, int waitMs)
{
    JobReportValue report;
    // The QTRY macros leave the enclosing function with a bare return, which a function with a
    // result cannot have. Inside this lambda a failure only ends the steps, and the caller gets a
    // default report.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
        app.click(settledItem(app, QStringLiteral("viewReport")));
        QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
        app.waitForScreens();
        report = app.find(QStringLiteral("JobReportPage"))->property("_report").value<JobReportValue>();
    }();
    return report;
}

int sumOf(const JobReportValue &report)
{
    return report.done() + report.skipped() + report.refused() + report.failed() + report.notAttempted();
}

} // namespace lorvan::test
