#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class QWebEngineView;

// The stand-in service on a free loopback port, for one test program.
class StandinProcess {
public:
    StandinProcess();
    ~StandinProcess();

    // Starts the program named by QUORVANA_STANDIN and waits until it listens.
    bool start(const QStringList& extraArguments = {});
    // Makes the client of this process (and clients it starts) use this instance.
    void useForClient() const;

    QString origin() const { return QStringLiteral("http://%1:%2").arg(host).arg(port); }
    QString accountOrigin() const { return QStringLiteral("http://localhost:%1").arg(port); }
    // The same server under 0.0.0.0, a name the browser does not treat as loopback and so sends
    // through a configured proxy.
    QString proxiedOrigin() const { return QStringLiteral("http://0.0.0.0:%1").arg(port); }
    QString endpointsFile() const { return dir.filePath(QStringLiteral("endpoints.ini")); }
    quint16 listeningPort() const { return port; }

    // Signs the demo user in through the account host's form, in the view; back on the app page.
    bool signIn(QWebEngineView* view) const;

    // GET of a path on the service origin, straight, never through a proxy.
    QByteArray get(const QString& path, int* status = nullptr) const;
    QJsonObject record() const;
    void clearRecord() const;
    // The recorded requests for a path, oldest first.
    QList<QJsonObject> requestsTo(const QString& path) const;
    // Waits until the page sent its load beacon `count` times in all.
    bool waitForLoadBeacons(int count, int timeoutMs = 30000) const;
    // Waits until the page API was called with fn; returns the argument lists of all such calls.
    QList<QJsonArray> waitForCalls(const QString& fn, int count = 1, int timeoutMs = 15000) const;

private:
    QTemporaryDir dir;
    QProcess process;
    QString host;
    quint16 port = 0;
};
