// Runs every saved input of one fuzz target once through its check, so that inputs that
// once found a fault keep being tried on every build, without clang or libFuzzer.
#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <stdexcept>

class CheckCorpusTest : public QObject {
    Q_OBJECT

private slots:
    void passesTheCheck_data();
    void passesTheCheck();
};

void CheckCorpusTest::passesTheCheck_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(LORVAN_FUZZ_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), "the corpus folder is empty");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void CheckCorpusTest::passesTheCheck()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    try {
        checkFuzzInput(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::logic_error &error) {
        QFAIL(error.what());
    }
}

QTEST_APPLESS_MAIN(CheckCorpusTest)
#include "CheckCorpusTest.moc"
