/*
 * Checks how the event and state variants of five bloc families compare, hash and turn into text.
 * Each test slot wraps concrete classes in the family's variant, sends pairs through checkEquality
 * and compares toText results with exact strings. What counts as equal differs by class: some
 * compare their fields, others just the class itself, so an expectation can't be carried over from
 * one family to the next. Nothing here runs a bloc or a server, and the slots share no changing
 * state, so their order does not matter.
 */
#include "bloc/authentication/AuthenticationBlocEvent.h"
#include "bloc/authentication/AuthenticationBlocState.h"
#include "bloc/entries/EntriesEvent.h"
#include "bloc/entries/EntriesState.h"
#include "bloc/jobs/JobEvent.h"
#include "bloc/jobs/JobState.h"
#include "bloc/login/LoginEvent.h"
#include "bloc/login/LoginState.h"
#include "bloc/tags/TagEvent.h"
#include "bloc/tags/TagState.h"

#include <QTest>

using namespace lorvan;

namespace {

// Equal objects must also hash alike; the variant checks "same class" on top of the fields.
template<class Family> void checkEquality(const Family &a, const Family &b, bool equal)
{
    // Both directions are compared, so a comparison that depends on operand order shows up. A
    // failing QCOMPARE normally returns from this helper, not from the calling slot, which goes on
    // with its next check.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    // Unequal objects may share a hash value, so hashes are compared just for equal pairs, both
    // with the same seed.
    if (equal)
        QCOMPARE(qHash(a, 11), qHash(b, 11));
}

Tag tag(const QString &id, const QString &name)
{
    return Tag{id, name};
}

// The url is built from the id, so entry("1", "a") gets one ending in /1. An entry starts without
// notes and with one tag; the later changes to notes and tags[0] depend on that.
Entry entry(const QString &id, const QString &name)
{
    return Entry{id, name, QStringLiteral("https://example.org/") + id, std::nullopt, {tag("t1", "news")}};
}

} // namespace

class ContainerValueClassesTest : public QObject {
    Q_OBJECT

private slots:
    void authenticationClassesAreAllEqualWithinAClass();
    void loginClassesCompareByTheirFieldsAndHideThePassword();
    void entriesClassesCompareOnlyDataByContent();
    void tagClassesCompareListsByContentAndErrorsByText();
    void jobClassesTellJobsAndStepsApart();
};

// These objects are built without field values, so the class held by the variant is what makes two
// of them differ.
void ContainerValueClassesTest::authenticationClassesAreAllEqualWithinAClass()
{
    using Event = AuthenticationBlocEvent;
    using State = AuthenticationBlocState;
    checkEquality(Event(AuthenticationBlocEventLogin{}), Event(AuthenticationBlocEventLogin{}), true);
    checkEquality(Event(AuthenticationBlocEventLogin{}), Event(AuthenticationBlocEventLogout{}), false);
    checkEquality(State(AuthenticationBlocStateLoggedIn{}), State(AuthenticationBlocStateLoggedIn{}), true);
    checkEquality(State(AuthenticationBlocStateLoggedIn{}), State(AuthenticationBlocStateLoggedOut{}), false);
    QCOMPARE(toText(Event(AuthenticationBlocEventLogout{})), QStringLiteral("AuthenticationBlocEventLogout"));
    QCOMPARE(toText(State(AuthenticationBlocStateLoggedIn{})), QStringLiteral("AuthenticationBlocStateLoggedIn"));
}

void ContainerValueClassesTest::loginClassesCompareByTheirFieldsAndHideThePassword()
{
    using Event = LoginEvent;
    using State = LoginState;
    // The password holds a quote, a backslash and a non-ASCII letter, so the equal pair below
    // covers such characters too.
    const LoginButtonPressed pressed{"http://h:1/", "ann", "p\"w\\ä"};
    checkEquality(Event(pressed), Event(LoginButtonPressed{"http://h:1/", "ann", "p\"w\\ä"}), true);
    checkEquality(Event(pressed), Event(LoginButtonPressed{"http://h:1/", "ann", "other"}), false);
    // The url is compared as typed: the missing slash at the end makes a different event.
    checkEquality(Event(pressed), Event(LoginButtonPressed{"http://h:1", "ann", "p\"w\\ä"}), false);
    // Same three values in another class: the class alone keeps a login and a registration apart.
    checkEquality(Event(pressed), Event(LoginRegisterButtonPressed{"http://h:1/", "ann", "p\"w\\ä"}), false);
    checkEquality(Event(LoginLoadInitialData{}), Event(LoginLoadInitialData{}), true);

    // The password must stay out of the text, so that printing an event does not reveal it. The
    // space before the closing brace is part of the expected form.
    QCOMPARE(toText(Event(pressed)), QStringLiteral("LoginButtonPressed {url: http://h:1/, username: ann }"));
    QCOMPARE(toText(Event(LoginRegisterButtonPressed{"u", "bob", "secret"})),
             QStringLiteral("LoginRegisterButtonPressed {url: u, username: bob }"));
    QCOMPARE(toText(Event(LoginLoadInitialData{})), QStringLiteral("LoginLoadInitialData"));

    // Fields are username then url; equality and the text form go url first.
    checkEquality(State(LoginStateInitialData{"ann", "u"}), State(LoginStateInitialData{"ann", "u"}), true);
    // The same two texts in swapped fields must differ; a comparison that mixed up the fields
    // would miss this.
    checkEquality(State(LoginStateInitialData{"ann", "u"}), State(LoginStateInitialData{"u", "ann"}), false);
    checkEquality(State(LoginStateFailure{"Exception: no"}), State(LoginStateFailure{"Exception: no"}), true);
    // The whole error text counts, a shared beginning is not enough.
    checkEquality(State(LoginStateFailure{"Exception: no"}), State(LoginStateFailure{"Exception"}), false);
    checkEquality(State(LoginStateDone{}), State(LoginStateInProgress{}), false);

    QCOMPARE(toText(State(LoginStateInitialData{"ann", "http://h/"})),
             QStringLiteral("LoginStateInitialData { url: http://h/, username: ann }"));
    // The error goes into the text unchanged, so its own braces stand inside the outer ones.
    QCOMPARE(toText(State(LoginStateFailure{"Exception: {error: bad}"})),
             QStringLiteral("LoginStateFailure { error: Exception: {error: bad} }"));
    QCOMPARE(toText(State(LoginStateInitial{})), QStringLiteral("LoginStateInitial"));
    QCOMPARE(toText(State(LoginStateInProgress{})), QStringLiteral("LoginStateInProgress"));
    QCOMPARE(toText(State(LoginStateDone{})), QStringLiteral("LoginStateDone"));
}

void ContainerValueClassesTest::entriesClassesCompareOnlyDataByContent()
{
    using Event = EntriesEvent;
    using State = EntriesState;
    // The entry carried by the event takes no part in equality: deleting entry 1 equals deleting
    // entry 2. Code that compares events can't tell which entry is meant.
    checkEquality(Event(EntriesEventDeleteEntry{entry("1", "a")}), Event(EntriesEventDeleteEntry{entry("2", "b")}),
                  true);
    checkEquality(Event(EntriesEventCreateEntry{}), Event(EntriesEventSaveEntry{}), false);
    QCOMPARE(toText(Event(EntriesEventSaveEntry{entry("1", "a")})), QStringLiteral("EntriesEventSaveEntry"));

    // The message is ignored here, unlike in TagStateError below, so two errors with different
    // texts count as the same state.
    checkEquality(State(EntriesStateError{"one"}), State(EntriesStateError{"two"}), true);
    checkEquality(State(EntriesStateLoading{}), State(EntriesStateLoading{}), true);

    const QList<Entry> list{entry("1", "a"), entry("2", "b")};
    // The second list is built afresh, so the match rests on content and not on shared list data.
    checkEquality(State(EntriesStateData{list}),
                  State(EntriesStateData{QList<Entry>{entry("1", "a"), entry("2", "b")}}), true);
    // Order counts: the same two entries the other way round are a different list.
    checkEquality(State(EntriesStateData{list}), State(EntriesStateData{{entry("2", "b"), entry("1", "a")}}), false);
    checkEquality(State(EntriesStateData{list}), State(EntriesStateData{{entry("1", "a")}}), false);
    checkEquality(State(EntriesStateData{{}}), State(EntriesStateData{{}}), true);

    // Same ids, changed content: a different list for the screens.
    const auto changed = [&](auto change) {
        // The edit goes to a copy, so `list` stays the reference for the later checks. The second
        // entry is the one changed, so the comparison has to go on past a matching first pair.
        QList<Entry> copy = list;
        change(copy[1]);
        return State(EntriesStateData{copy});
    };
    checkEquality(State(EntriesStateData{list}), changed([](Entry &e) { e.name = "renamed"; }), false);
    checkEquality(State(EntriesStateData{list}), changed([](Entry &e) { e.url = "https://moved/"; }), false);
    // An optional that holds a null QString differs from one that holds nothing, so blank notes
    // and missing notes make different lists.
    checkEquality(State(EntriesStateData{list}), changed([](Entry &e) { e.notes = QString(); }), false);
    checkEquality(State(EntriesStateData{list}), changed([](Entry &e) { e.tags.clear(); }), false);
    // The tag keeps its id t1 and gets a new name, so tags inside an entry are compared by content
    // as well.
    checkEquality(State(EntriesStateData{list}), changed([](Entry &e) { e.tags[0].name = "old news"; }), false);
    // The text is the bare class name; neither the entries nor, in the next check, the error
    // message appears.
    QCOMPARE(toText(State(EntriesStateData{list})), QStringLiteral("EntriesStateData"));
    QCOMPARE(toText(State(EntriesStateError{"Exception: x"})), QStringLiteral("EntriesStateError"));
}

void ContainerValueClassesTest::tagClassesCompareListsByContentAndErrorsByText()
{
    using Event = TagEvent;
    using State = TagState;
    // As with entries, the tag inside the event does not count.
    checkEquality(Event(TagEventSaveTag{tag("1", "a")}), Event(TagEventSaveTag{tag("2", "b")}), true);
    checkEquality(Event(TagEventRefresh{}), Event(TagEventDeleteTag{}), false);
    QCOMPARE(toText(Event(TagEventCreateTag{NewTag{"x"}})), QStringLiteral("TagEventCreateTag"));

    const QList<Tag> list{tag("1", "a"), tag("2", "b")};
    checkEquality(State(TagStateData{list}), State(TagStateData{QList<Tag>{tag("1", "a"), tag("2", "b")}}), true);
    // The ids stay 1 and 2; the new name is enough to make the lists differ.
    checkEquality(State(TagStateData{list}), State(TagStateData{{tag("1", "a"), tag("2", "renamed")}}), false);
    checkEquality(State(TagStateData{list}), State(TagStateData{{tag("1", "a")}}), false);
    // One list is the beginning of the other, here and in the check before. A comparison that
    // stopped at the shorter list would call them equal.
    checkEquality(State(TagStateData{list}), State(TagStateData{{tag("1", "a"), tag("2", "b"), tag("3", "c")}}), false);
    checkEquality(State(TagStateError{"Exception: a"}), State(TagStateError{"Exception: a"}), true);
    checkEquality(State(TagStateError{"Exception: a"}), State(TagStateError{"Exception: b"}), false);
    checkEquality(State(TagStateInitial{}), State(TagStateLoading{}), false);
    // The text form omits the message although equality uses it, so two unequal error states can
    // read the same.
    QCOMPARE(toText(State(TagStateError{"Exception: a"})), QStringLiteral("TagStateError"));
    QCOMPARE(toText(State(TagStateData{list})), QStringLiteral("TagStateData"));
}

void ContainerValueClassesTest::jobClassesTellJobsAndStepsApart()
{
    using Event = JobEvent;
    using State = JobState;
    checkEquality(Event(JobEventStartImport{}), Event(JobEventStartImport{}), true);
    checkEquality(Event(JobEventStartImport{}), Event(JobEventCancel{}), false);
    checkEquality(Event(JobEventChangeImportOptions{{true, false}}), Event(JobEventChangeImportOptions{{true, false}}),
                  true);
    // The two option sets differ in their first value alone.
    checkEquality(Event(JobEventChangeImportOptions{{true, false}}), Event(JobEventChangeImportOptions{{false, false}}),
                  false);
    // The text shows the path and leaves out the second field.
    QCOMPARE(toText(Event(JobEventReadImportFile{QStringLiteral("/tmp/b.html"), {}})),
             QStringLiteral("JobEventReadImportFile { path: /tmp/b.html }"));

    // Progress of one job is delivered at every step; a new job is never equal to an old one.
    const JobStateRunning running{1, QStringLiteral("Creating entries"), 3, 10, false};
    checkEquality(State(running), State(running), true);
    // One field changes per check: the count goes from 3 to 4 here, and the closing flag flips in
    // the next line.
    checkEquality(State(running), State(JobStateRunning{1, QStringLiteral("Creating entries"), 4, 10, false}), false);
    checkEquality(State(running), State(JobStateRunning{1, QStringLiteral("Creating entries"), 3, 10, true}), false);
    // Both reports are empty, so the job number alone separates them.
    checkEquality(State(JobStateReport{1, {}}), State(JobStateReport{2, {}}), false);
    // A preview planned again with other options is a new state for the screens.
    ImportPlan plan;
    // One new link, one refused link and one tag give the counts of the preview text below: links
    // 2, new 1, refused 1, tags to create 1, with duplicates and repeated at 0.
    plan.links = {
        PlannedLink{LinkDecision::New, QStringLiteral("A"), QStringLiteral("https://a.example/"), {}, {}, {}},
        PlannedLink{
            LinkDecision::Refused, QStringLiteral("B"), QStringLiteral("javascript:x"), {}, {}, QStringLiteral("r")}};
    plan.tagsToCreate = {QStringLiteral("x")};
    const JobStatePreview preview{
        7, QStringLiteral("/tmp/b.html"), QStringLiteral("b.html"), BookmarkFormat::Netscape, {}, {}, plan};
    // The copy keeps the job number, file and plan, so the difference can come from the changed
    // option alone.
    JobStatePreview replanned = preview;
    replanned.options.dropFragments = true;
    checkEquality(State(preview), State(preview), true);
    checkEquality(State(preview), State(replanned), false);

    QCOMPARE(toText(State(running)), QStringLiteral("JobStateRunning { Creating entries: 3 of 10 }"));
    QCOMPARE(toText(State(preview)),
             QStringLiteral(
                 "JobStatePreview { links: 2, new: 1, duplicates: 0, repeated: 0, refused: 1, tags to create: 1 }"));
    // This word appears in the summary as "1 of 3 created" and, capitalised, in the count line
    // "Created: 1".
    JobReport report(QStringLiteral("created"));
    report.add(ReportOutcome::Done, QStringLiteral("A"), QStringLiteral("https://a.example/"), QString());
    report.add(ReportOutcome::Refused, QStringLiteral("B"), QStringLiteral("javascript:x"),
               QStringLiteral("Not a web address (javascript:)."));
    // notSentReason turns the way the job ended into the reason text, which closes the last line
    // of the full report.
    report.add(ReportOutcome::NotAttempted, QStringLiteral("C"), QStringLiteral("https://c.example/"),
               notSentReason(JobEnd::Cancelled));
    // The end adds "The job was cancelled." to the summary. The large report below sets no end,
    // and its summary stops after the counts.
    report.setEnd(JobEnd::Cancelled);
    // Three links were added and one is Done, hence "1 of 3". Outcomes with a count of zero, here
    // skipped and failed, are left out of this summary.
    QCOMPARE(toText(State(JobStateReport{3, report})),
             QStringLiteral("JobStateReport { 1 of 3 created: 1 refused, 1 not attempted. The job was cancelled. }"));
    // The full text lists zero counts too. Its detail lines hold outcome, name, url and reason
    // separated by tabs; the created link A is counted but gets no line.
    QCOMPARE(report.text(QStringLiteral("Import report")),
             QStringLiteral("Import report\n"
                            "1 of 3 created: 1 refused, 1 not attempted. The job was cancelled.\n"
                            "\n"
                            "Created: 1\n"
                            "Skipped: 0\n"
                            "Refused: 1\n"
                            "Failed: 0\n"
                            "Not attempted: 1\n"
                            "Total: 3\n"
                            "\n"
                            "Refused\tB\tjavascript:x\tNot a web address (javascript:).\n"
                            "Not attempted\tC\thttps://c.example/\tNot sent: the job was cancelled.\n"));
    // Counts of a browser export read as the progress line does, grouped by thousands.
    JobReport large(QStringLiteral("created"));
    // 4940 done and 1060 refused make 6000, so all three numbers in the summary need a thousands
    // comma.
    for (int i = 0; i < 4940; ++i)
        large.add(ReportOutcome::Done, QString(), QString(), QString());
    for (int i = 0; i < 1060; ++i)
        large.add(ReportOutcome::Refused, QString(), QString(), QStringLiteral("r"));
    QCOMPARE(large.summary(), QStringLiteral("4,940 of 6,000 created: 1,060 refused."));
    // The job number 4 does not show up in the text.
    QCOMPARE(toText(State(JobStateFailed{4, QStringLiteral("The file is empty.")})),
             QStringLiteral("JobStateFailed { error: The file is empty. }"));
}

// Runs the slots on a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ContainerValueClassesTest)
#include "ContainerValueClassesTest.moc"
