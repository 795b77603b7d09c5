/*
 * Drives the service program named by QUORVANA_STANDIN and talks to it over plain HTTP. start
 * launches it on port 0 with an endpoints-file path inside the temporary directory, then reads
 * standard output until a "listening on" line yields the host and port; every origin and request
 * helper depends on those values. useForClient hands the endpoints file to the client through the
 * environment. The record helpers read the JSON record at /__record, so requestsTo,
 * waitForLoadBeacons and waitForCalls each fetch the whole record again and filter it.
 */
#include "kit/StandinProcess.h"

#include "kit/TestKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebEngineView>

StandinProcess::StandinProcess() = default;

StandinProcess::~StandinProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        // A program that ignores terminate for five seconds is killed, then given two more seconds
        // to exit.
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
}

bool StandinProcess::start(const QStringList& extraArguments)
{
    const QString program = qEnvironmentVariable("QUORVANA_STANDIN");
    if (program.isEmpty()) {
        qWarning("QUORVANA_STANDIN is not set");
        return false;
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--endpoints-out"), endpointsFile()} +
                               extraArguments);
    if (!process.waitForStarted(5000))
        return false;
    static const QRegularExpression listening(QStringLiteral("listening on http://([^:]+):(\\d+)"));
    // Output accumulates across polls because the listening line may arrive split over several
    // reads.
    QByteArray output;
    return TestKit::waitUntil(
               [&] {
                   process.waitForReadyRead(100);
                   output += process.readAllStandardOutput();
                   const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
                   if (match.hasMatch()) {
                       host = match.captured(1);
                       port = quint16(match.captured(2).toUInt());
                   }
                   // The wait also ends if the program exits; the port check after it then turns
                   // that case into failure.
                   return port != 0 || process.state() == QProcess::NotRunning;
               },
               10000) &&
           port != 0;
}

bool StandinProcess::signIn(QWebEngineView* view) const
{
    // accountOrigin uses the name localhost rather than the captured host, so sign-in runs on that
    // origin.
    view->load(QUrl(accountOrigin() + QStringLiteral("/signin?return=/projects")));
    if (!TestKit::waitForPageCondition(view->page(),
                                       QStringLiteral("!!document.getElementById('signin-form')")))
        return false;
    // Runs only once the form exists; fills both fields with the demo credentials and submits the
    // form by script.
    TestKit::runJavaScript(view->page(), QStringLiteral("document.getElementById('username').value = 'demo';"
                                                        "document.getElementById('password').value = 'demo';"
                                                        "document.getElementById('signin-form').submit();"));
    // Success means the browser came back to /projects and the body carries data-signed-in="true".
    return TestKit::waitForPageCondition(
        view->page(), QStringLiteral("location.pathname === '/projects' && document.body && "
                                     "document.body.dataset.signedIn === 'true'"));
}

void StandinProcess::useForClient() const
{
    // Set in this process's environment, so it reaches the client in this process and child
    // processes started afterwards.
    qputenv("QUORVANA_ENDPOINTS", endpointsFile().toLocal8Bit());
}

QByteArray StandinProcess::get(const QString& path, int* status) const
{
    return TestKit::httpRequest("GET", QUrl(origin() + path), status);
}

QJsonObject StandinProcess::record() const
{
    // An unreachable service or a body that is not JSON gives an empty object, so callers then see
    // no requests, beacons or calls.
    return QJsonDocument::fromJson(get(QStringLiteral("/__record"))).object();
}

void StandinProcess::clearRecord() const
{
    TestKit::httpRequest("DELETE", QUrl(origin() + QStringLiteral("/__record")));
}

QList<QJsonObject> StandinProcess::requestsTo(const QString& path) const
{
    QList<QJsonObject> matching;
    // Keeps the record's order, so the first match is the oldest.
    const QJsonArray requests = record().value(QStringLiteral("requests")).toArray();
    for (const QJsonValue& request : requests) {
        if (request.toObject().value(QStringLiteral("path")).toString() == path)
            matching << request.toObject();
    }
    return matching;
}

bool StandinProcess::waitForLoadBeacons(int count, int timeoutMs) const
{
    return TestKit::waitUntil(
        [&] { return record().value(QStringLiteral("beacons")).toArray().size() >= count; }, timeoutMs);
}

QList<QJsonArray> StandinProcess::waitForCalls(const QString& fn, int count, int timeoutMs) const
{
    QList<QJsonArray> calls;
    // The result of waitUntil is ignored: on time-out the calls found by the last poll are
    // returned, possibly fewer than count or none.
    TestKit::waitUntil(
        [&] {
            // Emptied each poll because every poll re-reads the whole record; without it, matches
            // would be counted twice.
            calls.clear();
            const QJsonArray recorded = record().value(QStringLiteral("calls")).toArray();
            for (const QJsonValue& call : recorded) {
                if (call.toObject().value(QStringLiteral("fn")).toString() == fn)
                    calls << call.toObject().value(QStringLiteral("args")).toArray();
            }
            return calls.size() >= count;
        },
        timeoutMs);
    return calls;
}
