/*
 * Registers the JSON API under /api that the web app calls once signed in. Every route is wrapped
 * by authed, which resolves the session user through ServiceContext::signedInUser and answers 401
 * before the inner handler runs if there is none. Project, task and file listings come from the
 * demo data. Listing messages and marking them read go through the shared MessageStore, keyed by
 * that user.
 */
#include "HttpUtil.h"
#include "Routes.h"
#include "StandinServer.h"

#include <QJsonObject>

namespace {

using AuthedHandler =
    std::function<void(const httplib::Request&, httplib::Response&, const std::string& user)>;

// Every API call needs a valid, signed session.
httplib::Server::Handler authed(ServiceContext& ctx, AuthedHandler handler)
{
    // ctx is captured by reference, so the ServiceContext must outlive the server's handlers; the
    // handler is moved into the closure.
    return [&ctx, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        const auto user = ctx.signedInUser(req);
        if (!user) {
            http::sendError(res, 401, "unauthorized");
            return;
        }
        handler(req, res, *user);
    };
}

} // namespace

void registerApiRoutes(httplib::Server& server, ServiceContext& ctx)
{
    server.Get("/api/projects",
               authed(ctx, [&ctx](const httplib::Request&, httplib::Response& res, const std::string&) {
                   http::sendJson(res, QJsonDocument(demo::projectsJson(ctx.serviceOrigin)));
               }));

    server.Get("/api/me",
               authed(ctx, [](const httplib::Request&, httplib::Response& res, const std::string& user) {
                   QJsonObject me;
                   me.insert(QStringLiteral("name"), http::q(user));
                   http::sendJson(res, QJsonDocument(me));
               }));

    // matches[1] is the path segment between /projects/ and /tasks; an unknown project id gets 404
    // rather than an empty list.
    server.Get(R"(/api/projects/([^/]+)/tasks)",
               authed(ctx, [](const httplib::Request& req, httplib::Response& res, const std::string&) {
                   if (!demo::findProject(req.matches[1])) {
                       http::sendError(res, 404, "no such project");
                       return;
                   }
                   http::sendJson(res, QJsonDocument(demo::tasksJson(req.matches[1])));
               }));

    server.Get(R"(/api/projects/([^/]+)/files)",
               authed(ctx, [](const httplib::Request& req, httplib::Response& res, const std::string&) {
                   if (!demo::findProject(req.matches[1])) {
                       http::sendError(res, 404, "no such project");
                       return;
                   }
                   http::sendJson(res, QJsonDocument(demo::filesJson(req.matches[1])));
               }));

    server.Get("/api/messages",
               authed(ctx, [&ctx](const httplib::Request&, httplib::Response& res, const std::string& user) {
                   http::sendJson(res, QJsonDocument(ctx.messages.list(user, ctx.serviceOrigin)));
               }));

    server.Post(
        R"(/api/messages/([^/]+)/read)",
        authed(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, const std::string& user) {
            // A false result from markRead for this user and id becomes 404; success answers 204
            // with no body.
            if (!ctx.messages.markRead(user, req.matches[1])) {
                http::sendError(res, 404, "no such message");
                return;
            }
            res.status = 204;
        }));
}
