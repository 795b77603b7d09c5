/*
 * Runs tinyproxy as a child process that demands Basic authentication. start picks a free loopback
 * port, writes a config file with the constructor's user and password into the temporary
 * directory, launches the proxy with it and waits until the port accepts connections.
 * configureClient writes the proxy's address and that port into the client's Web-Proxy settings
 * group, so it is only meaningful after start has succeeded; before that the port is zero.
 * forwarded checks a request recorded by the service for the proxy's name in its Via header.
 */
#include "kit/ProxyProcess.h"

#include "app/Settings.h"
#include "kit/TestKit.h"

#include <QFile>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

ProxyProcess::ProxyProcess(const QString& user, const QString& password)
    : user(user)
    , password(password)
{}

ProxyProcess::~ProxyProcess()
{
    // Only a running proxy is asked to terminate, with the wait capped at five seconds.
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        process.waitForFinished(5000);
    }
}

bool ProxyProcess::start()
{
    {
        // Listening on port 0 lets the system choose a free port; the probe closes at the end of
        // this block so tinyproxy can bind the same port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        listeningPort = probe.serverPort();
    }
    const QString config = dir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 60\nLogLevel Connect\nMaxClients 20\n"
                              "BasicAuth %2 %3\n")
                   .arg(listeningPort)
                   .arg(user, password)
                   .toUtf8());
    file.close();
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -d keeps tinyproxy in the foreground, so QProcess tracks the proxy itself rather than a
    // launcher that exits.
    process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config});
    if (!process.waitForStarted(5000))
        return false;
    // A started process may not be listening yet, so connection attempts of up to 100 ms each are
    // repeated for up to five seconds.
    return TestKit::waitUntil(
        [this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, listeningPort);
            return socket.waitForConnected(100);
        },
        5000);
}

void ProxyProcess::configureClient(const QString& storedUser) const
{
    const QString group = QStringLiteral("Web-Proxy");
    Settings::setSettingValue(group, QStringLiteral("UseProxyType"), 3);
    Settings::setSettingValue(group, QStringLiteral("ProxyType"), 0);
    Settings::setSettingValue(group, QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    Settings::setSettingValue(group, QStringLiteral("Port"), listeningPort);
    Settings::setSettingValue(group, QStringLiteral("Username"), storedUser);
}

bool ProxyProcess::forwarded(const QJsonObject& recordedRequest)
{
    const QJsonObject headers = recordedRequest.value(QStringLiteral("headers")).toObject();
    return headers.value(QStringLiteral("Via")).toString().contains(QLatin1String("tinyproxy"));
}
