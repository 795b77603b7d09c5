/*
 * Collects three lists of JSON entries: requests, handler calls and beacons. Each entry is stamped
 * with milliseconds since construction. An entry is built outside the lock and only the push_back
 * is locked. snapshot copies all three lists under one lock so they match each other, and clear
 * empties them together.
 */
#include "RequestLog.h"

#include "HttpUtil.h"

RequestLog::RequestLog()
    : m_start(std::chrono::steady_clock::now())
{}

qint64 RequestLog::elapsedMs() const
{
    const auto d = std::chrono::steady_clock::now() - m_start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

void RequestLog::addRequest(const httplib::Request& req)
{
    QJsonObject headers;
    // req.headers can repeat a name. Repeated values are joined with ", " in the order httplib
    // stores them.
    for (const auto& [name, value] : req.headers) {
        // httplib adds the peer and local addresses as pseudo headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        const QString key = http::q(name);
        const QString previous = headers.value(key).toString();
        headers.insert(key, previous.isEmpty() ? http::q(value)
                                               : previous + QStringLiteral(", ") + http::q(value));
    }
    // The query is the raw, undecoded text after the first '?' of the target, or an empty string
    // when there is none.
    const auto queryStart = req.target.find('?');
    QJsonObject entry;
    entry.insert(QStringLiteral("method"), http::q(req.method));
    entry.insert(QStringLiteral("path"), http::q(req.path));
    entry.insert(QStringLiteral("query"),
                 queryStart == std::string::npos ? QString() : http::q(req.target.substr(queryStart + 1)));
    entry.insert(QStringLiteral("host"), http::q(req.get_header_value("Host")));
    entry.insert(QStringLiteral("headers"), headers);
    // The time is taken before the lock, so when handlers race, entries can land slightly out of
    // t_ms order.
    entry.insert(QStringLiteral("t_ms"), elapsedMs());

    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(entry);
}

void RequestLog::addCall(const QString& fn, const QJsonArray& args)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("fn"), fn);
    entry.insert(QStringLiteral("args"), args);
    entry.insert(QStringLiteral("t_ms"), elapsedMs());

    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(entry);
}

void RequestLog::addBeacon(const QJsonValue& url, const QJsonValue& t)
{
    QJsonObject entry;
    // Missing members are recorded as null rather than dropped.
    entry.insert(QStringLiteral("url"), url.isUndefined() ? QJsonValue() : url);
    entry.insert(QStringLiteral("t"), t.isUndefined() ? QJsonValue() : t);
    entry.insert(QStringLiteral("t_ms"), elapsedMs());

    std::lock_guard<std::mutex> lock(m_mutex);
    m_beacons.push_back(entry);
}

QJsonObject RequestLog::snapshot() const
{
    const auto toArray = [](const std::vector<QJsonObject>& entries) {
        QJsonArray a;
        for (const QJsonObject& e : entries)
            a.append(e);
        return a;
    };
    // The lock is held for the whole copy, so no add can slip in between the three arrays.
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonObject o;
    o.insert(QStringLiteral("requests"), toArray(m_requests));
    o.insert(QStringLiteral("calls"), toArray(m_calls));
    o.insert(QStringLiteral("beacons"), toArray(m_beacons));
    return o;
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_calls.clear();
    m_beacons.clear();
}
