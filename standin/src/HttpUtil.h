#pragma once

#include <QJsonDocument>
#include <QString>
#include <httplib.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Small helpers shared by the route files.
namespace http {

inline QString q(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string s(const QString& q)
{
    return q.toStdString();
}

std::string htmlEscape(const std::string& text);
std::string percentEncode(const std::string& text);

// Host name of the Host header, lower-case, without the port.
std::string requestHost(const httplib::Request& req);

// All cookies the request carries, in order; a name may occur more than once.
std::vector<std::pair<std::string, std::string>> requestCookies(const httplib::Request& req);

// Open redirects are the classic sign-in bug: accept only local paths.
bool isLocalPath(const std::string& path);
std::string localPathOr(const std::string& path, const std::string& fallback);

std::optional<QJsonDocument> parseJson(const std::string& body);

void sendJson(httplib::Response& res, const QJsonDocument& doc, int status = 200);
void sendError(httplib::Response& res, int status, const std::string& error);
void sendHtml(httplib::Response& res, const std::string& html, int status = 200);
void noStore(httplib::Response& res);

struct CookieOptions {
    bool httpOnly = true;
    bool sameSiteLax = true;
    bool expire = false;
};
void setCookie(httplib::Response& res, const std::string& name, const std::string& value,
               const CookieOptions& options);

} // namespace http
