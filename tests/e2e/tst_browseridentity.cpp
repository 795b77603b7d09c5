#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QJsonObject>
#include <QtTest>

// What the service sees of the client: its user agent and preferred languages, as sent by the
// real client program.
class TestBrowserIdentity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(standin.start()); }

    void headersOfThePageRequest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("acceptLanguage");
        // The system reports each chosen language in three spellings.
        QTest::newRow("no language (C locale)") << QString() << "en-US";
        QTest::newRow("one language") << "de"
                                      << "de,de-DE;q=0.67,de-Latn-DE;q=0.33";
        QTest::newRow("two languages")
            << "de:fr"
            << "de,de-DE;q=0.83,de-Latn-DE;q=0.67,fr;q=0.50,fr-FR;q=0.33,fr-Latn-FR;q=0.17";
        QTest::newRow("four languages") << "ja:ko:de:fr"
                                        << "ja,ja-JP;q=0.92,ja-Jpan-JP;q=0.83,ko;q=0.75,ko-KR;q=0.67,ko-Kore-"
                                           "KR;q=0.58,de;q=0.50,de-DE;q=0.42,"
                                           "de-Latn-DE;q=0.33,fr;q=0.25,fr-FR;q=0.17,fr-Latn-FR;q=0.08";
    }

    void headersOfThePageRequest()
    {
        QFETCH(QString, language);
        standin.clearRecord();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVANA_ENDPOINTS"), standin.endpointsFile());
        environment.insert(QStringLiteral("LANGUAGE"), language);
        const auto client = TestKit::startClient({}, environment);
        // Ends the client on every way out of the test, including a failed check that returns
        // early.
        const auto stopClient = qScopeGuard([&client] {
            client->terminate();
            client->waitForFinished(10000);
        });
        QVERIFY(standin.waitForLoadBeacons(1));

        // Only the first page request is checked; later ones may come from reloads.
        const QList<QJsonObject> pageRequests = standin.requestsTo(QStringLiteral("/projects"));
        QVERIFY(!pageRequests.isEmpty());
        const QJsonObject headers = pageRequests.first().value(QStringLiteral("headers")).toObject();
        QTEST(headers.value(QStringLiteral("Accept-Language")).toString(), "acceptLanguage");
        const QString userAgent = headers.value(QStringLiteral("User-Agent")).toString();
        QVERIFY2(userAgent.endsWith(QStringLiteral(" Quorvana/1.9.1")), qPrintable(userAgent));
        QVERIFY2(!userAgent.contains(QStringLiteral("QtWebEngine")), qPrintable(userAgent));
        QVERIFY2(userAgent.startsWith(QStringLiteral("Mozilla/5.0 (")), qPrintable(userAgent));
    }

private:
    StandinProcess standin;
};

QTEST_GUILESS_MAIN(TestBrowserIdentity)
#include "tst_browseridentity.moc"
