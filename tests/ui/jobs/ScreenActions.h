#pragma once

#include "AppHarness.h"
#include "JobReportValue.h"

#include <QAccessible>
#include <QQuickItem>
#include <QString>

namespace lorvan::test {

// What the job screens' tests do as a user does, and read as a user reads, in the program's
// window.

// The shown card of this objectName whose `property` (an `entry`'s name, or a text) is `value`.
QQuickItem *card(AppHarness &app, const char *objectName, const char *property, const QString &value);
// The shown item of this objectName once it stands still where it is drawn (a bar may slide
// in): the place to click. Null if there is none.
QQuickItem *settledItem(AppHarness &app, const QString &objectName);
// A click with Ctrl held in the middle of the item: picks a card.
void ctrlClick(AppHarness &app, QQuickItem *item);
// The text of the item of this objectName, or "(no <name>)" when there is none.
QString textOf(AppHarness &app, const QString &objectName);
// The open dialog of this objectName, or null.
QObject *openDialog(AppHarness &app, const QString &dialog);
// Presses the dialog's button of this objectName ("confirm" or "dismiss"), and waits for the
// dialog to close.
void answerDialog(AppHarness &app, const QString &dialog, const QString &button);
QString accessibleText(QQuickItem *item, QAccessible::Text kind);
// Waits for the job to end and opens its report; answers the report as the screen shows it.
JobReportValue reportAfterJob(AppHarness &app, int waitMs);
// Every outcome's count added up, to compare with the total.
int sumOf(const JobReportValue &report);

} // namespace lorvan::test
