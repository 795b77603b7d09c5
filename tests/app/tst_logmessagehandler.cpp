/*
 * Tests the Qt log message handler, which records debug messages as numbered entries in the
 * settings value directxinfo/directxversion. Each entry reads [n]text-file-function; recorded
 * reads the whole value back, and recordNumbers pulls out the bracketed numbers in order. Before
 * each test, init deletes the settings store file and resets the recorder, so every test starts a
 * fresh run numbered from 0. The cases cover entry format, replacement of the previous run, the
 * per-run cap, skipping of script messages, and concurrent logging.
 */
#include "app/LogMessageHandler.h"
#include "app/Settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <vector>

namespace {

QString recorded()
{
    return Settings::settingValue(QStringLiteral("directxinfo"), QStringLiteral("directxversion")).toString();
}

void log(const QString& text, const char* file = "render.cpp", const char* function = "void init()")
{
    // Line and category are fixed here and appear nowhere in the expected entries; only text, file
    // and function vary.
    const QMessageLogContext context(file, 12, function, "qt.qpa.gl");
    logMessageHandler(QtDebugMsg, context, text);
}

QStringList recordNumbers()
{
    QStringList numbers;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("\\[(\\d+)\\]")).globalMatch(recorded());
    while (it.hasNext())
        numbers << it.next().captured(1);
    return numbers;
}

} // namespace

class TestLogMessageHandler : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(Settings::storeFilePath());
        LogMessageRecorder::resetForTesting();
    }

    void recordFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full context")
            << "GL ready" << QByteArray("gl.cpp") << QByteArray("void f()") << "[0]GL ready-gl.cpp-void f()";
        QTest::newRow("no context") << "bare" << QByteArray() << QByteArray() << "[0]bare--";
        QTest::newRow("non-ASCII text")
            << QStringLiteral("Grafik \u00fc \u56fe") << QByteArray("a.cpp") << QByteArray("g")
            << QStringLiteral("[0]Grafik \u00fc \u56fe-a.cpp-g");
    }

    void recordFormat()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, function);
        // A null QByteArray becomes a null pointer, so the no-context row gives empty file and
        // function parts, as in "[0]bare--".
        log(text, file.isNull() ? nullptr : file.constData(),
            function.isNull() ? nullptr : function.constData());
        QTEST(recorded(), "expected");
    }

    void firstRecordOfARunReplacesThePreviousRun()
    {
        Settings::setSettingValue(QStringLiteral("directxinfo"), QStringLiteral("directxversion"),
                                  QStringLiteral("[0]old run--"));
        // The first call of the run overwrites the stored "[0]old run--" instead of appending to
        // it; the second call appends as [1].
        log(QStringLiteral("new"));
        log(QStringLiteral("second"));
        QCOMPARE(recorded(), QStringLiteral("[0]new-render.cpp-void init()[1]second-render.cpp-void init()"));
    }

    void atMostFifteenRecordsAndScriptMessagesSkipped()
    {
        // A qrc: file with an empty function must be neither recorded nor numbered, since m0 still
        // has to land at [0].
        log(QStringLiteral("from a page"), "qrc:/page.js", "");
        for (int i = 0; i < 20; ++i)
            log(QStringLiteral("m%1").arg(i));
        // Of 20 messages only m0 to m14 stay, one for each number from 0 up to the cap.
        QCOMPARE(recordNumbers().size(), LogMessageRecorder::MaxRecordsPerRun);
        QVERIFY(recorded().startsWith(QStringLiteral("[0]m0-")));
        QVERIFY(recorded().contains(QStringLiteral("[14]m14-")));
        QVERIFY(!recorded().contains(QStringLiteral("m15")));
        QVERIFY(!recorded().contains(QStringLiteral("from a page")));
    }

    void concurrentWritersLoseNoRecord()
    {
        std::vector<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            threads.push_back(QThread::create([t] {
                for (int i = 0; i < 6; ++i)
                    log(QStringLiteral("t%1-%2").arg(t).arg(i));
            }));
        }
        for (QThread* thread : threads)
            thread->start();
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        QStringList expected;
        // Four threads write 24 messages in total; the check is only that the numbers run from 0
        // up to the cap in order with no gap or repeat, not which thread's text landed where.
        for (int i = 0; i < LogMessageRecorder::MaxRecordsPerRun; ++i)
            expected << QString::number(i);
        QCOMPARE(recordNumbers(), expected);
    }
};

QTEST_GUILESS_MAIN(TestLogMessageHandler)
#include "tst_logmessagehandler.moc"
