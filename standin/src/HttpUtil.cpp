/*
 * Request-reading and response-writing helpers built on httplib and Qt JSON. The reading side
 * extracts the host name and the cookies, and checks redirect targets against local paths. The
 * writing side layers sendError on sendJson, which also marks the response no-store; sendHtml does
 * not. setCookie always scopes the cookie to Path=/.
 */
#include "HttpUtil.h"

#include <QJsonObject>
#include <cctype>

namespace http {

std::string htmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Escapes the five characters that are special in HTML text and quoted attributes; every other
    // byte, including UTF-8, passes through unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Unlike the filename* encoding, '/' stays literal so a path keeps its shape: "a b/c.pdf"
        // becomes "a%20b/c.pdf".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string requestHost(const httplib::Request& req)
{
    std::string host = req.get_header_value("Host");
    // A bracketed IPv6 literal keeps its brackets and loses the port after ']': "[::1]:8940" gives
    // "[::1]". Otherwise everything from the first ':' is cut: "LocalHost:8940" gives "localhost".
    // An empty Host header gives an empty string.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        host = close == std::string::npos ? host : host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

namespace {
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
} // namespace

std::vector<std::pair<std::string, std::string>> requestCookies(const httplib::Request& req)
{
    std::vector<std::pair<std::string, std::string>> cookies;
    // Each Cookie header line is split separately, and the results are appended in header order.
    const size_t n = req.get_header_value_count("Cookie");
    for (size_t i = 0; i < n; ++i) {
        const std::string header = req.get_header_value("Cookie", i);
        size_t pos = 0;
        // The loop runs while pos <= size so the segment after the last ';' is parsed too. Parts
        // without '=' or with an empty name are skipped: "a=1; b; =2; c = 3" yields (a,1) and
        // (c,3).
        while (pos <= header.size()) {
            auto end = header.find(';', pos);
            if (end == std::string::npos)
                end = header.size();
            const std::string part = trim(header.substr(pos, end - pos));
            const auto eq = part.find('=');
            if (eq != std::string::npos && eq > 0)
                cookies.emplace_back(trim(part.substr(0, eq)), trim(part.substr(eq + 1)));
            pos = end + 1;
        }
    }
    return cookies;
}

bool isLocalPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    // A leading "//" or "/\" would make a browser resolve the redirect against another host.
    if (path.size() > 1 && (path[1] == '/' || path[1] == '\\'))
        return false;
    for (unsigned char c : path) {
        // Control characters and backslashes are rejected anywhere in the path, not just at its
        // start.
        if (c < 0x20 || c == 0x7f || c == '\\')
            return false;
    }
    return true;
}

std::string localPathOr(const std::string& path, const std::string& fallback)
{
    return isLocalPath(path) ? path : fallback;
}

std::optional<QJsonDocument> parseJson(const std::string& body)
{
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    // Both a parse error and a null document yield nullopt; a valid top-level object or array is
    // returned as is.
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return std::nullopt;
    return doc;
}

void noStore(httplib::Response& res)
{
    res.set_header("Cache-Control", "no-store");
}

void sendJson(httplib::Response& res, const QJsonDocument& doc, int status)
{
    res.status = status;
    // Every JSON response is marked no-store; HTML from sendHtml is not.
    noStore(res);
    res.set_content(doc.toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& error)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), q(error));
    sendJson(res, QJsonDocument(o), status);
}

void sendHtml(httplib::Response& res, const std::string& html, int status)
{
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

void setCookie(httplib::Response& res, const std::string& name, const std::string& value,
               const CookieOptions& options)
{
    std::string header = name + "=" + value + "; Path=/";
    // Max-Age=0 together with an Expires date in the past tells the browser to delete the cookie;
    // the value is still sent.
    if (options.expire)
        header += "; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT";
    if (options.httpOnly)
        header += "; HttpOnly";
    if (options.sameSiteLax)
        header += "; SameSite=Lax";
    res.set_header("Set-Cookie", header);
}

} // namespace http
