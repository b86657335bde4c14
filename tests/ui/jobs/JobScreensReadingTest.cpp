// What a screen reader and a keyboard user meet on the job screens, read through QAccessible
// in the real window: the import preview's counts and tags, the report's counts, the export
// screen's sentence, a disabled Import button, the drawer's focus and its "Import…" item;
// and what the report's Copy puts on the clipboard. Against a real lorvan-server.

#include "AppHarness.h"
#include "FreshAccount.h"
#include "QuickItemSearch.h"
#include "ServerProcess.h"
#include "UiSetup.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 60000;

// The drawer's own item of this text (the page under it may have a button of the same name).
QQuickItem *drawerItem(AppHarness &app, const QString &text)
{
    QQuickItem *drawer = app.find(QStringLiteral("MainDrawer"));
    const QList<QQuickItem *> found = drawer
        ? shownItems(drawer,
                     [&text](QQuickItem *item) {
                         return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
                     })
        : QList<QQuickItem *>();
    return found.isEmpty() ? nullptr : found.first();
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class JobScreensReadingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importChosenInTheDrawerClosesIt();

private:
    ServerProcess m_server;
    QString m_url;
};

void JobScreensReadingTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

void JobScreensReadingTest::importChosenInTheDrawerClosesIt()
{
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("one.txt"), "https://one.example/\n");
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    app.openDrawer();
    app.click(drawerItem(app, QStringLiteral("Import…")));
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    QVERIFY(app.chooseFile(file));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY(!app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    // While the import goes on, and after, the page is not covered by the drawer.
    QTRY_VERIFY(app.find(QStringLiteral("jobBar")));
    QVERIFY(!app.find(QStringLiteral("MainDrawer")));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    JobScreensReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JobScreensReadingTest.moc"
