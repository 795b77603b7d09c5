#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <vector>

// What the tests ask for afterwards: the requests the stand-in saw, the page's calls of the
// client handlers and its load beacons. Handlers run on httplib's thread pool, hence the mutex.
class RequestLog {
public:
    RequestLog();

    // Milliseconds since the server started.
    qint64 elapsedMs() const;

    void addRequest(const httplib::Request& req);
    void addCall(const QString& fn, const QJsonArray& args);
    void addBeacon(const QJsonValue& url, const QJsonValue& t);

    QJsonObject snapshot() const;
    void clear();

private:
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_mutex;
    std::vector<QJsonObject> m_requests;
    std::vector<QJsonObject> m_calls;
    std::vector<QJsonObject> m_beacons;
};
