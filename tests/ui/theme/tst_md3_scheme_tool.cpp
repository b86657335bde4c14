/*
 * Runs the md3-scheme program as a separate process and judges it by exit code, standard output
 * and standard error alone. Each _data method fills the rows that Qt Test feeds, one at a time, to
 * the test method it is named after. Accepted seeds must print the roles held in
 * referenceSchemes(); refused arguments must give a message and no output.
 */
#include "HexColor.h"
#include "ReferenceColours.h"

#include <QProcess>
#include <QTest>

#include <simdjson.h>

#include <string>

namespace {

// The defaults stand for a run that did not end normally: -1 fails both the check for 0 and the
// check for a positive code.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(LORVAN_MD3_SCHEME_PATH), arguments);
    // waitForFinished is also false when the program could not be started. A crash needs the exit
    // status, since exitCode() means nothing then.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestMd3SchemeTool : public QObject {
    Q_OBJECT

private slots:
    void printsReferenceRoles_data();
    void printsReferenceRoles();
    void rejectsWhatIsNotAColor_data();
    void rejectsWhatIsNotAColor();
};

void TestMd3SchemeTool::printsReferenceRoles_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("scheme");
    const QList<ReferenceScheme> &schemes = referenceSchemes();
    for (int i = 0; i < schemes.size(); ++i)
        QTest::newRow(qPrintable(schemes[i].seedText)) << schemes[i].seedText << i;
    // mid(1) drops the first character, so a seed text of #6750a4 is passed as 6750A4 and must
    // still give scheme 0.
    QTest::newRow("upper case, no hash") << schemes[0].seedText.mid(1).toUpper() << 0;
}

void TestMd3SchemeTool::printsReferenceRoles()
{
    QFETCH(QString, argument);
    QFETCH(int, scheme);
    const ReferenceScheme &reference = referenceSchemes().at(scheme);

    const ToolRun run = runTool({argument});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    // Read the output with a parser that keeps member order: the order is part
    // of what the tool promises.
    simdjson::dom::parser parser;
    const std::string text = run.out.toStdString();
    simdjson::dom::object printed;
    // get() returns an error code, zero being success: broken JSON and a top level that is no
    // object both fail here.
    QVERIFY2(!parser.parse(text).get(printed), run.out.constData());
    QList<std::pair<QString, QString>> roles;
    for (simdjson::dom::key_value_pair member : printed) {
        std::string_view value;
        QVERIFY(!member.value.get_string().get(value));
        roles.append({QString::fromUtf8(member.key.data(), qsizetype(member.key.size())),
                      QString::fromUtf8(value.data(), qsizetype(value.size()))});
    }
    QList<std::pair<QString, QString>> expected;
    for (const auto &[role, color] : reference.roles)
        expected.append({role, lorvan::formatHexColor(color)});
    QCOMPARE(roles, expected);
}

void TestMd3SchemeTool::rejectsWhatIsNotAColor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("empty") << QStringList{QString()};
    QTest::newRow("word") << QStringList{QStringLiteral("blue")};
    QTest::newRow("five digits") << QStringList{QStringLiteral("#07598")};
    QTest::newRow("seven digits") << QStringList{QStringLiteral("#0759851")};
    QTest::newRow("not hexadecimal") << QStringList{QStringLiteral("#07598g")};
    QTest::newRow("with alpha") << QStringList{QStringLiteral("#ff075985")};
    QTest::newRow("two seeds") << QStringList{QStringLiteral("#075985"), QStringLiteral("#6750a4")};
}

void TestMd3SchemeTool::rejectsWhatIsNotAColor()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runTool(arguments);
    QVERIFY(run.exitCode > 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.trimmed().isEmpty());
    // Only a lone argument reaches parseHexColor and is quoted back; with none or two the tool
    // prints its usage instead.
    if (arguments.size() == 1)
        QVERIFY2(run.err.contains(("\"" + arguments.first() + "\" is not a colour").toUtf8()), run.err.constData());
}

QTEST_GUILESS_MAIN(TestMd3SchemeTool)
#include "tst_md3_scheme_tool.moc"
