// Finding the browsers' profiles in a home folder made by the test, laid out as each browser
// and each way of installing it lays out its files.
#include "browsers/BrowserProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;

namespace {

// Makes the parent folders first, so a test can name a path deep inside an empty home. A failed
// mkpath shows up as a failed open, and a short write counts as a failure too. qFatal ends the
// whole run, since a half-made layout would make the later comparisons meaningless.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A profile folder with the file that holds its bookmarks.
void makeFirefoxProfile(const QString &folder)
{
    // The tests rely on this file being there, not on what is in it: these 15 bytes are only the
    // start of a database header, yet the profile has to be found.
    writeFile(folder + QStringLiteral("/places.sqlite"), "SQLite format 3");
}

// The Bookmarks file is what makes a folder count as a profile with something to read; folders
// made without it have to stay out of the results.
void makeChromiumProfile(const QString &folder)
{
    writeFile(folder + QStringLiteral("/Bookmarks"), R"({"roots": {}, "version": 1})");
}

// A profiles.ini with one profile in the folder named, the way Firefox writes a new one.
QByteArray oneProfileIni(const char *name, const char *folder)
{
    // IsRelative=1 means that Path is taken from the folder holding profiles.ini, so "ijkl.new" is
    // a sibling of that file. Name and folder go in as they are, so neither may contain a line
    // break.
    return QByteArray("[Profile0]\nName=") + name + "\nIsRelative=1\nPath=" + folder
        + "\n\n[General]\nStartWithLastProfile=1\nVersion=2\n";
}

BrowserProfile firefox(const char *browser, const char *name, const QString &folder)
{
    // The values follow the member order of BrowserProfile: family, browser label, profile name,
    // folder.
    return BrowserProfile{BrowserFamily::Firefox, QString::fromUtf8(browser), QString::fromUtf8(name), folder};
}

BrowserProfile chromium(const char *browser, const char *name, const QString &folder)
{
    return BrowserProfile{BrowserFamily::Chromium, QString::fromUtf8(browser), QString::fromUtf8(name), folder};
}

// Turns a result into text, one profile a line, so that a failed QCOMPARE shows which profile
// differs. The family is not part of the text, so a test that compares only these strings does not
// check it.
QString describe(const QList<BrowserProfile> &profiles)
{
    QStringList lines;
    // The three-argument arg() fills the places in one pass, so a "%2" inside a profile name would
    // stay as it is.
    for (const BrowserProfile &profile : profiles)
        lines << QStringLiteral("%1 · %2 · %3").arg(profile.browser, profile.name, profile.folder);
    return lines.join(u'\n');
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data to build
// the table for the test of the same name. Each test makes its own temporary home, so none depends
// on what another left behind.
class BrowserProfilesTest : public QObject {
    Q_OBJECT

private slots:
    void findsFirefoxProfilesInEveryHome();
    void findsWhatABrokenProfilesIniStillTells_data();
    void findsWhatABrokenProfilesIniStillTells();
    void findsChromiumProfilesByTheirLocalState();
    void findsChromiumProfileFoldersWithoutAUsableLocalState_data();
    void findsChromiumProfileFoldersWithoutAUsableLocalState();
    void listsAProfileReachedTwiceOnce();
    void findsNothingWhereNoBrowserIs();
};

// Checks where Firefox and LibreWolf profiles are looked for and how they are ordered. The two
// homes of the plain Firefox are merged under one label and sorted by name without regard to case,
// which puts "Work" after "new"; the other installations follow, each under its own label.
void BrowserProfilesTest::findsFirefoxProfilesInEveryHome()
{
    QTemporaryDir home;
    const QString firefoxRoot = home.filePath(QStringLiteral(".mozilla/firefox"));
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere/work-profile"));
    // Written by Firefox: an install section, profiles out of order, one at an absolute path
    // and one whose folder never got a database, with Windows line ends.
    QByteArray ini = "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\nLocked=1\n\n"
                     "[Profile1]\nName=default\nIsRelative=1\nPath=wxyz.default\nDefault=1\n\n"
                     "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\n\n"
                     "[Profile2]\nName=Work\nIsRelative=0\nPath="
        + elsewhere.toUtf8()
        + "\n\n"
          "[Profile3]\nName=never used\nIsRelative=1\nPath=efgh.never\n\n"
          "[General]\nStartWithLastProfile=1\nVersion=2\n";
    // Done once the text is complete, so that every line ends in CR LF. A reader that kept the CR
    // would look for a folder called "wxyz.default\r" and find nothing.
    ini.replace("\n", "\r\n");
    writeFile(firefoxRoot + QStringLiteral("/profiles.ini"), ini);
    makeFirefoxProfile(firefoxRoot + QStringLiteral("/wxyz.default"));
    makeFirefoxProfile(firefoxRoot + QStringLiteral("/abcd.default-release"));
    makeFirefoxProfile(elsewhere);
    // The folder exists but has no places.sqlite, so "never used" has to be missing from the
    // result although profiles.ini lists it.
    QDir().mkpath(firefoxRoot + QStringLiteral("/efgh.never"));

    const QString xdg = home.filePath(QStringLiteral(".config/mozilla/firefox"));
    writeFile(xdg + QStringLiteral("/profiles.ini"), oneProfileIni("new", "ijkl.new"));
    makeFirefoxProfile(xdg + QStringLiteral("/ijkl.new"));

    // The order of the rows matters: expected is filled in this order and compared with the result
    // position by position.
    const struct {
        const char *browser;
        const char *root;
    } others[] = {
        {"Firefox (Flatpak)", ".var/app/org.mozilla.firefox/.mozilla/firefox"},
        {"Firefox (Snap)", "snap/firefox/common/.mozilla/firefox"},
        {"LibreWolf", ".librewolf"},
        {"LibreWolf (Flatpak)", ".var/app/io.gitlab.librewolf-community/.librewolf"},
    };
    QList<BrowserProfile> expected = {
        firefox("Firefox", "default", firefoxRoot + QStringLiteral("/wxyz.default")),
        firefox("Firefox", "default-release", firefoxRoot + QStringLiteral("/abcd.default-release")),
        firefox("Firefox", "new", xdg + QStringLiteral("/ijkl.new")),
        firefox("Firefox", "Work", elsewhere),
    };
    // Profile name and folder name are the same in each root, so only the label and the path can
    // show that a profile was put under the wrong browser.
    for (const auto &other : others) {
        const QString root = home.filePath(QString::fromUtf8(other.root));
        writeFile(root + QStringLiteral("/profiles.ini"), oneProfileIni("default-default", "mnop.default-default"));
        makeFirefoxProfile(root + QStringLiteral("/mnop.default-default"));
        expected << firefox(other.browser, "default-default", root + QStringLiteral("/mnop.default-default"));
    }

    const QList<BrowserProfile> found = findBrowserProfiles(home.path());
    // The text comes first because its failure message is readable; the comparison of the lists
    // then covers the profiles themselves.
    QCOMPARE(describe(found), describe(expected));
    QCOMPARE(found, expected);
}

// Each row gives the content of profiles.ini and the profiles still to be found, as a flat list of
// name, folder, name, folder. When the file yields no usable profile, the folders beside it are
// searched instead, and the name is what follows the dot: "wxyz.default" becomes "default".
void BrowserProfilesTest::findsWhatABrokenProfilesIniStillTells_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // name and folder of each profile

    // Named by their folders, by name: the profile folders in each case are two with a database
    // and one without.
    const QStringList folders = {QStringLiteral("default"), QStringLiteral("wxyz.default"),
                                 QStringLiteral("default-release"), QStringLiteral("abcd.default-release")};
    // A null QByteArray stands for no file at all, while the empty but non-null one of the next
    // row makes the test write a file of zero bytes.
    QTest::newRow("no profiles.ini") << QByteArray() << folders;
    QTest::newRow("empty") << QByteArray("") << folders;
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01\x02=\x03\n\x00", 10) << folders;
    QTest::newRow("no profile sections") << QByteArray("[General]\nStartWithLastProfile=1\n") << folders;
    // The cut leaves the path "abcd.def", which names no folder, so the search of the folders has
    // to take over.
    QTest::newRow("cut short") << QByteArray("[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.def")
                               << folders;
    // The section itself is well formed, but its folder holds no database. That leaves no usable
    // profile, which counts the same as an unreadable file.
    QTest::newRow("only a profile without a database")
        << QByteArray("[Profile0]\nName=never\nIsRelative=1\nPath=efgh.never\n") << folders;
    // The heading lacks its bracket, so the keys below it belong to no profile. Since Profile1 is
    // usable, the folders are not searched, and abcd.default-release stays out even though it has
    // a database.
    QTest::newRow("damaged heading") << QByteArray("[Profile0\nName=lost\nIsRelative=1\nPath=abcd.default-release\n"
                                                   "[Profile1]\nName=kept\nIsRelative=1\nPath=wxyz.default\n")
                                     << QStringList{QStringLiteral("kept"), QStringLiteral("wxyz.default")};
    // Lines that are neither heading nor key are skipped, and spaces around key and value are
    // dropped. Profile7 has no IsRelative and is still read as relative; Profile8 has an empty
    // name and takes the one from its folder, "default-release", which sorts before "spaced".
    QTest::newRow("garbage around a profile")
        << QByteArray("\x01\x02garbage\n=\n[Profile7]\n  Name = spaced  \nPath=wxyz.default\nno equals sign\n"
                      "[Profile8]\nName=\nIsRelative=1\nPath=abcd.default-release\n\xff\xfe")
        << QStringList{QStringLiteral("default-release"), QStringLiteral("abcd.default-release"),
                       QStringLiteral("spaced"), QStringLiteral("wxyz.default")};
}

void BrowserProfilesTest::findsWhatABrokenProfilesIniStillTells()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral(".mozilla/firefox"));
    makeFirefoxProfile(root + QStringLiteral("/abcd.default-release"));
    makeFirefoxProfile(root + QStringLiteral("/wxyz.default"));
    QDir().mkpath(root + QStringLiteral("/efgh.never"));
    // isNull, not isEmpty: the "empty" row has to write its file.
    if (!ini.isNull())
        writeFile(root + QStringLiteral("/profiles.ini"), ini);

    QList<BrowserProfile> wanted;
    // Takes the list two at a time: i = 0 gives "default" in wxyz.default, i = 2 gives
    // "default-release" in abcd.default-release.
    for (qsizetype i = 0; i + 1 < expected.size(); i += 2)
        wanted << firefox("Firefox", qPrintable(expected[i]), root + u'/' + expected[i + 1]);
    QCOMPARE(describe(findBrowserProfiles(home.path())), describe(wanted));
}

// Checks that the keys of info_cache in Local State choose the folders and that "name" gives the
// label, so "Profile 3" appears as "Work" and its gaia_name is ignored. Profile 4 is listed but
// has no Bookmarks, and System Profile has Bookmarks but is not listed; both have to be left out.
void BrowserProfilesTest::findsChromiumProfilesByTheirLocalState()
{
    QTemporaryDir home;
    const QString chrome = home.filePath(QStringLiteral(".config/google-chrome"));
    // Two profiles with bookmarks, one without any yet, and folders of the browser's own
    // that Local State does not list as profiles.
    writeFile(chrome + QStringLiteral("/Local State"), R"({
        "browser": {"last_redirect_origin": ""},
        "profile": {"last_used": "Profile 3", "info_cache": {
            "Default": {"name": "Person 1", "is_using_default_name": true},
            "Profile 3": {"name": "Work", "gaia_name": "A. User"},
            "Profile 4": {"name": "No bookmarks yet"}}}})");
    makeChromiumProfile(chrome + QStringLiteral("/Default"));
    makeChromiumProfile(chrome + QStringLiteral("/Profile 3"));
    QDir().mkpath(chrome + QStringLiteral("/Profile 4"));
    makeChromiumProfile(chrome + QStringLiteral("/System Profile"));

    // A Local State with the single profile "Default". The name is pasted into the JSON unescaped,
    // so it may hold no quotes or backslashes.
    const auto localState = [](const char *name) {
        return QByteArray(R"({"profile": {"info_cache": {"Default": {"name": ")") + name + "\"}}}}";
    };
    QList<BrowserProfile> expected = {
        chromium("Chrome", "Person 1", chrome + QStringLiteral("/Default")),
        chromium("Chrome", "Work", chrome + QStringLiteral("/Profile 3")),
    };
    // In the order the result has to have, after plain Chrome. The Flatpak roots use "config"
    // without a dot, whereas the Snap of Brave keeps ".config".
    const struct {
        const char *browser;
        const char *root;
    } others[] = {
        {"Chrome (Flatpak)", ".var/app/com.google.Chrome/config/google-chrome"},
        {"Chromium", ".config/chromium"},
        {"Chromium (Flatpak)", ".var/app/org.chromium.Chromium/config/chromium"},
        {"Chromium (Snap)", "snap/chromium/common/chromium"},
        {"Brave", ".config/BraveSoftware/Brave-Browser"},
        {"Brave (Flatpak)", ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"},
        {"Brave (Snap)", "snap/brave/current/.config/BraveSoftware/Brave-Browser"},
        {"Edge", ".config/microsoft-edge"},
        {"Edge (Flatpak)", ".var/app/com.microsoft.Edge/config/microsoft-edge"},
        {"Vivaldi", ".config/vivaldi"},
        {"Vivaldi (Flatpak)", ".var/app/com.vivaldi.Vivaldi/config/vivaldi"},
    };
    for (const auto &other : others) {
        const QString root = home.filePath(QString::fromUtf8(other.root));
        writeFile(root + QStringLiteral("/Local State"), localState(other.browser));
        makeChromiumProfile(root + QStringLiteral("/Default"));
        // The browser's label serves as the profile name too, so a Local State read from the wrong
        // root shows up in the name.
        expected << chromium(other.browser, other.browser, root + QStringLiteral("/Default"));
    }

    const QList<BrowserProfile> found = findBrowserProfiles(home.path());
    QCOMPARE(describe(found), describe(expected));
    QCOMPARE(found, expected);
}

// The names expected for each content of Local State, in the order of the result. Without a usable
// list the folders are searched: Default and Profile 2 count, but Guest Profile does not, although
// it has bookmarks as well.
void BrowserProfilesTest::findsChromiumProfileFoldersWithoutAUsableLocalState_data()
{
    QTest::addColumn<QByteArray>("localState");
    QTest::addColumn<QStringList>("names");

    const QStringList byFolder = {QStringLiteral("Default"), QStringLiteral("Profile 2")};
    QTest::newRow("no Local State") << QByteArray() << byFolder;
    QTest::newRow("empty") << QByteArray("") << byFolder;
    QTest::newRow("cut short") << QByteArray(R"({"profile": {"info_cache": {"Default": {"na)") << byFolder;
    // Valid JSON, but with an array at the top, so there is no "profile" to look up.
    QTest::newRow("not an object") << QByteArray("[1, 2]") << byFolder;
    QTest::newRow("no profile list") << QByteArray(R"({"profile": {"last_used": "Default"}})") << byFolder;
    QTest::newRow("profile list of another shape")
        << QByteArray(R"({"profile": {"info_cache": ["Default"]}})") << byFolder;
    // A list without entries is treated like a missing one, not as a browser without profiles.
    QTest::newRow("empty profile list") << QByteArray(R"({"profile": {"info_cache": {}}})") << byFolder;
    // A name that is a number, or an entry that is no object, falls back to the name of the
    // folder. The key "../Profile 2" leads out of the browser's folder, so "Outside" may not
    // appear. Guest Profile counts here because the list names it.
    QTest::newRow("a profile without a usable name")
        << QByteArray(R"({"profile": {"info_cache": {"Default": {"name": 7}, "Profile 2": "Work",)"
                      R"( "../Profile 2": {"name": "Outside"}, "Guest Profile": {"name": "Guest"}}}})")
        << QStringList{QStringLiteral("Default"), QStringLiteral("Guest"), QStringLiteral("Profile 2")};
}

void BrowserProfilesTest::findsChromiumProfileFoldersWithoutAUsableLocalState()
{
    QFETCH(QByteArray, localState);
    QFETCH(QStringList, names);
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral(".config/chromium"));
    makeChromiumProfile(root + QStringLiteral("/Default"));
    makeChromiumProfile(root + QStringLiteral("/Profile 2"));
    makeChromiumProfile(root + QStringLiteral("/Guest Profile"));
    // Matches the naming of a profile folder but has no Bookmarks, so no row expects it.
    QDir().mkpath(root + QStringLiteral("/Profile 5"));
    if (!localState.isNull())
        writeFile(root + QStringLiteral("/Local State"), localState);

    QStringList found;
    for (const BrowserProfile &profile : findBrowserProfiles(home.path())) {
        // A failed check returns from the test at once, so the names are compared only when each
        // profile found has the right label and a real Bookmarks file.
        QCOMPARE(profile.browser, QStringLiteral("Chromium"));
        QVERIFY(QFileInfo(profile.folder + QStringLiteral("/Bookmarks")).isFile());
        found << profile.name;
    }
    QCOMPARE(found, names);
}

void BrowserProfilesTest::listsAProfileReachedTwiceOnce()
{
    // Profiles kept where Firefox put them before it followed the XDG folders, with a link
    // from the new place to the old.
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral(".mozilla/firefox"));
    writeFile(root + QStringLiteral("/profiles.ini"), oneProfileIni("default-release", "abcd.default-release"));
    makeFirefoxProfile(root + QStringLiteral("/abcd.default-release"));
    // Makes only the parent, because "firefox" in it has to be the link itself and creating a link
    // fails where something already has that name.
    QDir().mkpath(home.filePath(QStringLiteral(".config/mozilla")));
    QVERIFY(QFile::link(root, home.filePath(QStringLiteral(".config/mozilla/firefox"))));
    const QList<BrowserProfile> expected
        = {firefox("Firefox", "default-release", root + QStringLiteral("/abcd.default-release"))};
    // Both roots lead to the same folder. One entry may remain, and its path has to be the one
    // under .mozilla, not the one through the link.
    QCOMPARE(findBrowserProfiles(home.path()), expected);
}

// Empty browser folders, a plain file in place of LibreWolf's folder and a home that does not
// exist all have to give an empty list rather than an error.
void BrowserProfilesTest::findsNothingWhereNoBrowserIs()
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral(".mozilla/firefox")));
    QDir().mkpath(home.filePath(QStringLiteral(".config/google-chrome")));
    writeFile(home.filePath(QStringLiteral(".librewolf")), "a file where a folder should be");
    QCOMPARE(findBrowserProfiles(home.path()), QList<BrowserProfile>());
    QCOMPARE(findBrowserProfiles(home.filePath(QStringLiteral("no such home"))), QList<BrowserProfile>());
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(BrowserProfilesTest)
#include "BrowserProfilesTest.moc"
