// Hooks for the end-to-end tests, all under /__ so they never collide with the app's routes.
#include "HttpUtil.h"
#include "Routes.h"
#include "StandinServer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Only token characters pass: anything up to space, DEL and above, or one of the listed separators
// rejects the name, so "a b" and "a=b" fail, and so does an empty name.
bool isCookieName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7f ||
            std::string("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string::npos)
            return false;
    }
    return true;
}

// Looser than names: spaces, '=' and quotes pass, while control characters, DEL and ';' fail,
// since ';' would start a new cookie attribute. Bytes from 0x80 up pass, and an empty value is
// allowed.
bool isCookieValue(const std::string& value)
{
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f || c == ';')
            return false;
    }
    return true;
}

std::optional<QJsonObject> jsonObjectBody(const httplib::Request& req)
{
    // A body that fails to parse and one that parses to an array or scalar both become nullopt, so
    // callers give one 400 answer for either.
    const auto doc = http::parseJson(req.body);
    if (!doc || !doc->isObject())
        return std::nullopt;
    return doc->object();
}

} // namespace

void registerTestRoutes(httplib::Server& server, ServiceContext& ctx)
{
    // The cookie is written raw with only Path=/, so tests can plant any cookie, including session
    // cookies.
    server.Get("/__test/set-cookie", [](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("name");
        const std::string value = req.get_param_value("value");
        // has_param is checked separately because an absent name and an empty one both read as
        // empty; isCookieName rejects the empty one too.
        if (!req.has_param("name") || !isCookieName(name) || !isCookieValue(value)) {
            http::sendError(res, 400, "expected a valid name and value");
            return;
        }
        res.set_header("Set-Cookie", name + "=" + value + "; Path=/");
        res.status = 204;
    });

    // A message arriving for the signed-in user, or for the demo user when the caller (a test
    // outside the browser) has no session.
    server.Post("/__test/message", [&ctx](const httplib::Request& req, httplib::Response& res) {
        const auto body = jsonObjectBody(req);
        // These lambdas dereference body, so they may run only after the !body test in the
        // condition has short-circuited.
        const auto text = [&body](const char* key) {
            return body->value(QLatin1String(key)).toString();
        };
        const auto isText = [&body](const char* key) {
            const QJsonValue v = body->value(QLatin1String(key));
            // A missing field counts as text and reads as an empty string, while numbers, null or
            // objects are rejected.
            return v.isString() || v.isUndefined();
        };
        if (!body || !body->value(QStringLiteral("sender")).isString() || text("sender").isEmpty() ||
            !isText("subject") || !isText("body") || !isText("projectId")) {
            http::sendError(res, 400, "expected {\"sender\": string, \"subject\": string, \"body\": string}");
            return;
        }
        demo::Message message;
        message.projectId = http::s(text("projectId"));
        message.from = http::s(text("sender"));
        message.subject = http::s(text("subject"));
        message.text = http::s(text("body"));
        // Without a valid session the message goes to the configured demo user.
        const std::string user = ctx.signedInUser(req).value_or(ctx.options.user);
        http::sendJson(res, QJsonDocument(ctx.messages.add(user, message, ctx.serviceOrigin)), 201);
    });

    server.Post("/__record/call", [&ctx](const httplib::Request& req, httplib::Response& res) {
        const auto body = jsonObjectBody(req);
        const QJsonValue args = body ? body->value(QStringLiteral("args")) : QJsonValue();
        if (!body || !body->value(QStringLiteral("fn")).isString() ||
            !(args.isArray() || args.isUndefined())) {
            http::sendError(res, 400, "expected {\"fn\": string, \"args\": array}");
            return;
        }
        ctx.log.addCall(body->value(QStringLiteral("fn")).toString(), args.toArray());
        res.status = 204;
    });

    server.Post("/__beacon/load", [&ctx](const httplib::Request& req, httplib::Response& res) {
        const auto body = jsonObjectBody(req);
        if (!body) {
            http::sendError(res, 400, "expected a JSON object");
            return;
        }
        // url and t are passed on as raw JSON values, undefined when missing, with no type check.
        ctx.log.addBeacon(body->value(QStringLiteral("url")), body->value(QStringLiteral("t")));
        res.status = 204;
    });

    server.Get("/__record", [&ctx](const httplib::Request&, httplib::Response& res) {
        http::sendJson(res, QJsonDocument(ctx.log.snapshot()));
    });

    server.Delete("/__record", [&ctx](const httplib::Request&, httplib::Response& res) {
        ctx.log.clear();
        res.status = 204;
    });
}
