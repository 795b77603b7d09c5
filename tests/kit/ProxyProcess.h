#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A real HTTP proxy (tinyproxy) on a free loopback port that asks for Basic authentication.
class ProxyProcess {
public:
    ProxyProcess(const QString& user, const QString& password);
    ~ProxyProcess();

    bool start();
    quint16 port() const { return listeningPort; }
    // Stores a manual HTTP proxy configuration for this proxy in the client's settings.
    void configureClient(const QString& storedUser) const;

    // Whether the stand-in's record of a request shows it came through the proxy.
    static bool forwarded(const QJsonObject& recordedRequest);

private:
    QString user;
    QString password;
    QTemporaryDir dir;
    QProcess process;
    quint16 listeningPort = 0;
};
