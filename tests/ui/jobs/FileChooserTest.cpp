// Files named as a user names them in Qt's own file chooser (what a desktop without a GTK or
// portal theme shows, and what runs offscreen): a name typed over the proposed one, a name
// without extension, Save or Enter, the question before a file is replaced, the folder the
// chooser reopens in and where the focus goes when it closes. Against a real lorvan-server.

#include "AppHarness.h"
#include "FreshAccount.h"
#include "ServerProcess.h"
#include "SnackBarQueue.h"
#include "TaskRunner.h"
#include "UiSetup.h"

#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"
#include "transfer/BookmarkFileReader.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QQmlExtensionPlugin>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)
Q_DECLARE_METATYPE(lorvan::BookmarkFormat)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 60000;

QString textOf(AppHarness &app, const QString &objectName)
{
    QQuickItem *item = app.find(objectName);
    return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(objectName);
}

bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// A path as the window names it, the home folder as ~.
QString asShown(const QString &path)
{
    const QString home = QDir::homePath();
    return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Qt's own chooser, once it is shown: the dialog of Qt Quick Dialogs' own implementation.
QObject *shownChooser(AppHarness &app)
{
    QObject *chooser = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QObject *object : app.window()->findChildren<QObject *>()) {
                if (object->inherits("QQuickFileDialogImpl") && object->property("opened").toBool())
                    chooser = object;
            }
            return chooser != nullptr;
        },
        10000);
    return shown ? chooser : nullptr;
}

QQuickItem *itemOf(AppHarness &app, QObject *chooser, const QString &objectName)
{
    auto *popupItem = chooser->property("contentItem").value<QQuickItem *>();
    return app.findVisible([&](QQuickItem *item) {
        return item->objectName() == objectName && isInside(item, popupItem ? popupItem->parentItem() : nullptr);
    });
}

// The chooser's button of this text (its accept button reads "Save" when saving).
QQuickItem *buttonOf(AppHarness &app, QObject *chooser, const QString &text)
{
    auto *popupItem = chooser->property("contentItem").value<QQuickItem *>();
    return app.findVisible([&](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text
            && isInside(item, popupItem ? popupItem->parentItem() : nullptr);
    });
}

// Goes to `folder` in the chooser, as its folder bar would (or, given none, answers the
// folder it opened in), and waits for the folder's files to be listed: a list that fills in
// later must not change what the user types.
void goToFolder(AppHarness &app, QObject *chooser, QString &folder)
{
    if (folder.isEmpty())
        folder = chooser->property("currentFolder").toUrl().toLocalFile();
    else
        chooser->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    QQuickItem *list = itemOf(app, chooser, QStringLiteral("fileDialogListView"));
    QVERIFY(list);
    QTRY_VERIFY([&] {
        auto *files = list->property("model").value<QObject *>();
        return files && files->property("folder").toUrl() == QUrl::fromLocalFile(folder)
            && files->property("status").toInt() == 1; // FolderListModel.Ready
    }());
}

// Types over the text of the field that has the focus, key by key.
void typeOver(AppHarness &app, const QString &text)
{
    QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(app.window(), &press);
        QCoreApplication::sendEvent(app.window(), &release);
    }
}

// In `folder` (see goToFolder), types `name` over the name shown and saves with the Save
// button or with Enter.
void typeName(AppHarness &app, QString &folder, const QString &name, bool enter)
{
    QObject *chooser = shownChooser(app);
    QVERIFY2(chooser, "Qt's own file chooser did not open");
    goToFolder(app, chooser, folder);
    QQuickItem *field = itemOf(app, chooser, QStringLiteral("fileNameTextField"));
    QVERIFY2(field, "the chooser shows no name field");
    // A screen reader names the field as the label beside it does.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(read ? read->text(QAccessible::Name) : QString(), QStringLiteral("File name"));
    app.click(field);
    QTRY_VERIFY(field->hasActiveFocus());
    typeOver(app, name);
    QCOMPARE(field->property("text").toString(), name);
    if (enter) {
        QTest::keyClick(app.window(), Qt::Key_Return);
    } else {
        QQuickItem *save = buttonOf(app, chooser, QStringLiteral("Save"));
        QVERIFY2(save, "the chooser shows no Save button");
        app.click(save);
    }
    QTRY_VERIFY(!chooser->property("opened").toBool());
}

// In `folder`, opens the chooser's location field (Ctrl+L, where a folder's path can be
// typed), types `path` over the folder shown there and presses Enter.
void typeLocation(AppHarness &app, QString &folder, const QString &path)
{
    QObject *chooser = shownChooser(app);
    QVERIFY2(chooser, "Qt's own file chooser did not open");
    goToFolder(app, chooser, folder);
    QObject *bar = nullptr;
    for (QObject *child : chooser->children()) {
        if (child->inherits("QQuickFileDialogImplAttached"))
            bar = child->property("breadcrumbBar").value<QObject *>();
    }
    QVERIFY2(bar, "the chooser shows no folder bar");
    QTest::keyClick(app.window(), Qt::Key_L, Qt::ControlModifier);
    auto *field = bar->property("textField").value<QQuickItem *>();
    QVERIFY2(field, "the folder bar has no location field");
    QTRY_VERIFY(field->isVisible() && field->hasActiveFocus());
    typeOver(app, path);
    QCOMPARE(field->property("text").toString(), path);
    QTest::keyClick(app.window(), Qt::Key_Return);
}

// The question before old.html is replaced, if it is shown.
QQuickItem *question(AppHarness &app)
{
    return app.findVisible(
        [](QQuickItem *item) { return item->property("text").toString() == QString::fromUtf8("Replace “old.html”?"); });
}

void openExport(AppHarness &app)
{
    app.openDrawer();
    app.click(app.findByText(QStringLiteral("Export…")));
    QTRY_VERIFY(app.find(QStringLiteral("ExportPage")));
    app.waitForScreens();
}

std::shared_ptr<MemorySessionStore> accountOfTwo(const QString &url)
{
    auto store = freshAccount(url);
    ApiRepository repository(store, std::make_shared<HttpClient>());
    runToEnd(repository.createNewEntry(
        NewEntry{QStringLiteral("One"), QStringLiteral("https://one.example/"), QStringLiteral("notes"), {}}));
    runToEnd(
        repository.createNewEntry(NewEntry{QStringLiteral("Two"), QStringLiteral("https://two.example/"), {}, {}}));
    return store;
}

} // namespace

class FileChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportGoesToTheNameTyped_data();
    void exportGoesToTheNameTyped();
    void replacingAFileIsAskedFirst();
    void reportIsSavedUnderTheNameTyped();
    void theImportChooserTakesTheFocusAndGivesItBack();
    void aPathTypedIsTheFileWritten_data();
    void aPathTypedIsTheFileWritten();
    void theImportChooserOpensAPathTyped();

private:
    ServerProcess m_server;
    QString m_url;
};

void FileChooserTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

void FileChooserTest::exportGoesToTheNameTyped_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<BookmarkFormat>("format");
    // In the folder it opens in, or in another one the user went to first.
    QTest::newRow("over the proposed name, Save")
        << 400 << false << false << "mine.html" << false << "mine.html" << BookmarkFormat::Netscape;
    QTest::newRow("elsewhere, over the proposed name, Save")
        << 1024 << true << false << "mine.html" << false << "mine.html" << BookmarkFormat::Netscape;
    QTest::newRow("without extension, Save")
        << 1024 << false << false << "mine" << false << "mine.html" << BookmarkFormat::Netscape;
    QTest::newRow("elsewhere, without extension, JSON, Enter")
        << 400 << true << true << "my links" << true << "my links.json" << BookmarkFormat::LorvanJson;
    QTest::newRow("the extension decides, Enter")
        << 1024 << true << false << "mine.json" << true << "mine.json" << BookmarkFormat::LorvanJson;
}

void FileChooserTest::exportGoesToTheNameTyped()
{
    QFETCH(int, width);
    QFETCH(bool, elsewhere);
    QFETCH(bool, json);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, written);
    QFETCH(BookmarkFormat, format);
    QTemporaryDir elsewhereFolder;
    QString folder = elsewhere ? elsewhereFolder.path() : QString();
    AppHarness app(accountOfTwo(m_url), width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    openExport(app);
    if (json)
        app.click(app.find(QStringLiteral("formatJson")));
    QQuickItem *exportButton = app.find(QStringLiteral("chooseExportFile"));
    app.click(exportButton);
    typeName(app, folder, typed, enter);
    const QString path = QDir(folder).filePath(written);
    const auto removed = qScopeGuard([&path] { QFile::remove(path); });

    QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")),
                              QStringLiteral("Exported 2 entries to %1.").arg(asShown(path)), waitMs);
    const BookmarkFile read = readBookmarkFile(path);
    QCOMPARE(read.format, format);
    QCOMPARE(read.links.size(), 2);
    // The focus is back on the button that opened the chooser.
    QTRY_VERIFY(app.activeFocusItem() && isInside(app.activeFocusItem(), exportButton));

    // The chooser opens again where the file was saved, proposing the same name as before.
    app.click(exportButton);
    QObject *again = shownChooser(app);
    QVERIFY(again);
    QCOMPARE(again->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder));
    QQuickItem *name = itemOf(app, again, QStringLiteral("fileNameTextField"));
    QVERIFY(name);
    QCOMPARE(name->property("text").toString(), json ? "lorvan-bookmarks.json" : "lorvan-bookmarks.html");
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!again->property("opened").toBool());
    QTRY_VERIFY(app.activeFocusItem() && isInside(app.activeFocusItem(), exportButton));
}

void FileChooserTest::replacingAFileIsAskedFirst()
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.html"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QString path = folder.path();
    AppHarness app(accountOfTwo(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    openExport(app);

    // Asked, and kept: the chooser comes back.
    app.click(app.find(QStringLiteral("chooseExportFile")));
    typeName(app, path, QStringLiteral("old"), true);
    QTRY_VERIFY(question(app));
    // A screen reader hears the question and why it is asked.
    const QString why
        = QString::fromUtf8("A file of that name already exists in “%1”. Replacing it overwrites what it holds.")
              .arg(QFileInfo(path).fileName());
    QQuickItem *reason = app.findVisible([&why](QQuickItem *item) { return item->property("text").toString() == why; });
    QVERIFY(reason);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(reason);
    QVERIFY2(read && read->text(QAccessible::Name) == why, "the question's text is not on the accessibility bus");
    app.click(app.findByText(QStringLiteral("Cancel")));
    QVERIFY(shownChooser(app));
    QCOMPARE(contentOf(existing), QByteArray("keep me"));
    QVERIFY(!app.find(QStringLiteral("exportMessage")));

    // Asked, and replaced.
    typeName(app, path, QStringLiteral("old.html"), false);
    QTRY_VERIFY(question(app));
    QCOMPARE(contentOf(existing), QByteArray("keep me"));
    app.click(app.findByText(QStringLiteral("Replace")));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")),
                              QStringLiteral("Exported 2 entries to %1.").arg(existing), waitMs);
    QCOMPARE(readBookmarkFile(existing).links.size(), 2);
}

void FileChooserTest::reportIsSavedUnderTheNameTyped()
{
    QTemporaryDir folder;
    const QString links = folder.filePath(QStringLiteral("links.txt"));
    {
        QFile file(links);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("https://a.example/\nhttps://b.example/\n");
    }
    AppHarness app(freshAccount(m_url), 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    // An import dropped onto the window, through its preview to the report.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(links)});
    const QPoint centre(app.window()->width() / 2, app.window()->height() / 2);
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &drop);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
    app.waitForScreens();
    app.click(app.find(QStringLiteral("startImport")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("viewReport")), waitMs);
    app.click(app.find(QStringLiteral("viewReport")));
    QTRY_VERIFY(app.find(QStringLiteral("JobReportPage")));
    app.waitForScreens();

    app.click(app.find(QStringLiteral("copyReport")));
    const QString copied = QGuiApplication::clipboard()->text();
    QQuickItem *saveButton = app.find(QStringLiteral("saveReport"));
    app.click(saveButton);
    QString path = folder.path();
    typeName(app, path, QStringLiteral("my report"), false);
    const QString saved = folder.filePath(QStringLiteral("my report.txt"));
    QTRY_VERIFY(QFile::exists(saved));
    QCOMPARE(QString::fromUtf8(contentOf(saved)), copied);
    QTRY_COMPARE(app.snackBars()->message(), QStringLiteral("The report was saved as %1.").arg(saved));
    QTRY_VERIFY(app.activeFocusItem() && isInside(app.activeFocusItem(), saveButton));
    app.snackBars()->dismiss();

    // A full path typed in the location field, to a folder other than the one shown.
    QTemporaryDir elsewhere;
    const QString typed = elsewhere.filePath(QStringLiteral("firefox.txt"));
    app.click(saveButton);
    typeLocation(app, path, typed);
    QTRY_COMPARE(app.snackBars()->message(), QStringLiteral("The report was saved as %1.").arg(typed));
    QCOMPARE(QString::fromUtf8(contentOf(typed)), copied);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("firefox.txt"))));
}

void FileChooserTest::theImportChooserTakesTheFocusAndGivesItBack()
{
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    // The import screen opens its chooser by itself: the keys go to the chooser.
    QTest::keyClick(app.window(), Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();
    QObject *chooser = shownChooser(app);
    QVERIFY(chooser);
    auto *popupItem = chooser->property("contentItem").value<QQuickItem *>()->parentItem();
    QTRY_VERIFY_WITH_TIMEOUT(app.activeFocusItem() && isInside(app.activeFocusItem(), popupItem), waitMs);
    // The focus shows first in the files listed (as the chooser opens, or else at the first
    // Tab), not in the filter, which the keys typed next would change.
    QTemporaryDir folder;
    QFile listed(QDir(folder.path()).filePath(QStringLiteral("bookmarks.html")));
    QVERIFY(listed.open(QIODevice::WriteOnly));
    listed.close();
    QString shown = folder.path();
    goToFolder(app, chooser, shown);
    QQuickItem *files = itemOf(app, chooser, QStringLiteral("fileDialogListView"));
    QTRY_VERIFY(files->property("count").toInt() == 1);
    const QVariant filter = chooser->property("selectedNameFilter").value<QObject *>()->property("index");
    const auto shownInFiles = [&] {
        QQuickItem *focused = app.activeFocusItem();
        return focused && focused != files && isInside(focused, files) && focused->property("visualFocus").toBool();
    };
    if (!shownInFiles())
        QTest::keyClick(app.window(), Qt::Key_Tab);
    QTRY_VERIFY(shownInFiles());
    for (const char key : QByteArray("jta"))
        QTest::keyClick(app.window(), key);
    QCOMPARE(chooser->property("selectedNameFilter").value<QObject *>()->property("index"), filter);
    // Escape closes the chooser; the screen's own button has the focus; Escape again leaves.
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!chooser->property("opened").toBool());
    QTRY_VERIFY(app.activeFocusItem() && isInside(app.activeFocusItem(), app.find(QStringLiteral("chooseFile"))));
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("ImportPage")));
}

void FileChooserTest::aPathTypedIsTheFileWritten_data()
{
    QTest::addColumn<bool>("location");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("said");
    // The chooser shows ~/shown; "{home}" stands for the home folder's full path. A path
    // written over the location field's folder, or over the name field's name.
    QTest::newRow("full path, location field")
        << true << "{home}/reports/firefox.html" << true << "reports/firefox.html"
        << "Exported 2 entries to ~/reports/firefox.html.";
    QTest::newRow("from home, location field") << true << "~/reports/firefox.html" << true << "reports/firefox.html"
                                               << "Exported 2 entries to ~/reports/firefox.html.";
    QTest::newRow("relative, location field") << true << "sub/firefox.html" << true << "shown/sub/firefox.html"
                                              << "Exported 2 entries to ~/shown/sub/firefox.html.";
    QTest::newRow("full path without extension, name field, Enter")
        << false << "{home}/reports/firefox" << true << "reports/firefox.html"
        << "Exported 2 entries to ~/reports/firefox.html.";
    QTest::newRow("from home, name field, Save") << false << "~/reports/firefox.html" << false << "reports/firefox.html"
                                                 << "Exported 2 entries to ~/reports/firefox.html.";
    QTest::newRow("relative, name field, Save") << false << "sub/firefox.html" << false << "shown/sub/firefox.html"
                                                << "Exported 2 entries to ~/shown/sub/firefox.html.";
    // Nothing is written elsewhere instead.
    QTest::newRow("a folder that does not exist, location field") << true << "~/missing/firefox.html" << true << ""
                                                                  << "The folder ~/missing does not exist.";
    QTest::newRow("a folder that does not exist, name field")
        << false << "{home}/reports/missing/firefox.html" << false << ""
        << "The folder ~/reports/missing does not exist.";
}

void FileChooserTest::aPathTypedIsTheFileWritten()
{
    QFETCH(bool, location);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, written);
    QFETCH(QString, said);
    QTemporaryDir homeFolder;
    const QString home = homeFolder.path();
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const auto homeBack = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
    for (const char *folder : {"shown/sub", "reports"})
        QVERIFY(QDir(home).mkpath(QString::fromLatin1(folder)));
    typed.replace(QStringLiteral("{home}"), home);
    AppHarness app(accountOfTwo(m_url), 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    openExport(app);

    app.click(app.find(QStringLiteral("chooseExportFile")));
    QString shown = QDir(home).filePath(QStringLiteral("shown"));
    if (location)
        typeLocation(app, shown, typed);
    else
        typeName(app, shown, typed, enter);

    if (written.isEmpty()) {
        QTRY_VERIFY(app.findVisible([&said](QQuickItem *item) { return item->property("text").toString() == said; }));
        app.click(app.findByText(QStringLiteral("Choose again")));
        // Back in the chooser, in the closest folder that exists, to name the file otherwise.
        QObject *again = shownChooser(app);
        QVERIFY(again);
        QQuickItem *name = itemOf(app, again, QStringLiteral("fileNameTextField"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("firefox.html"));
        QCOMPARE(again->property("currentFolder").toUrl().toLocalFile(),
                 location ? home : QDir(home).filePath(QStringLiteral("reports")));
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!again->property("opened").toBool());
        QVERIFY(!app.find(QStringLiteral("exportMessage")));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(app, QStringLiteral("exportMessage")), said, waitMs);
        QCOMPARE(readBookmarkFile(QDir(home).filePath(written)).links.size(), 2);
    }
    // No file of the name anywhere else.
    QStringList files;
    for (QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(home).relativeFilePath(it.next());
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
}

// Qt's own chooser would look for a path typed into its location field from the program's
// working folder, and find nothing.
void FileChooserTest::theImportChooserOpensAPathTyped()
{
    QTemporaryDir homeFolder;
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(homeFolder.path()));
    const auto homeBack = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
    QVERIFY(QDir(homeFolder.path()).mkpath(QStringLiteral("saved")));
    {
        QFile links(homeFolder.filePath(QStringLiteral("saved/links.txt")));
        QVERIFY(links.open(QIODevice::WriteOnly));
        links.write("https://a.example/\nhttps://b.example/\n");
    }
    AppHarness app(freshAccount(m_url), 400);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    QTest::keyClick(app.window(), Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(app.find(QStringLiteral("ImportPage")));
    app.waitForScreens();

    QString folder = homeFolder.path();
    typeLocation(app, folder, QStringLiteral("~/saved/links.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("startImport")), waitMs);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    FileChooserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FileChooserTest.moc"
