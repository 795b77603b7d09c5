/*
 * Registers the browser-facing pages and static files: the app shell at /projects, the help page,
 * a ping endpoint, assets from WebAssets, and generated project logos and avatars. HTML pages are
 * templates rendered through WebAssets::render with values built here. serveAsset refuses to hand
 * out raw templates, so their placeholders never reach the browser unfilled. The app shell embeds
 * a JSON config from pageConfig, which carries both origins and the user taken from the request's
 * session.
 */
#include "Avatars.h"
#include "HttpUtil.h"
#include "Routes.h"
#include "StandinServer.h"

#include <QJsonObject>

namespace {

// The page learns where to sign in from this object; JSON inside <script> must not contain "</".
std::string pageConfig(const ServiceContext& ctx, const std::optional<std::string>& user)
{
    QJsonObject config;
    config.insert(QStringLiteral("appName"), QStringLiteral("Quorvana"));
    config.insert(QStringLiteral("serviceOrigin"), http::q(ctx.serviceOrigin));
    config.insert(QStringLiteral("accountOrigin"), http::q(ctx.accountOrigin));
    config.insert(QStringLiteral("signInUrl"), http::q(ctx.accountOrigin + "/signin?return=/projects"));
    config.insert(QStringLiteral("signOutUrl"), QStringLiteral("/signout"));
    // A signed-out request stores JSON null under user, which the page can test for.
    config.insert(QStringLiteral("user"), user ? QJsonValue(http::q(*user)) : QJsonValue());
    std::string json = QJsonDocument(config).toJson(QJsonDocument::Compact).toStdString();
    std::string escaped;
    for (char c : json) {
        if (c == '<')
            escaped += "\\u003c";
        else
            escaped += c;
    }
    return escaped;
}

void serveAsset(const ServiceContext& ctx, const std::string& name, httplib::Response& res)
{
    const WebAssets::Asset* asset = ctx.assets.find(name);
    // Templates are only served rendered, through their own routes.
    const bool isTemplate = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
    // The ".." check backs up the route pattern, which already limits names to letters, digits,
    // dot, underscore and hyphen with no slash.
    if (!asset || isTemplate || name.find("..") != std::string::npos) {
        res.status = 404;
        return;
    }
    // no-cache lets the browser keep a copy but makes it revalidate on each use.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(asset->body, asset->contentType);
}

} // namespace

void registerPageRoutes(httplib::Server& server, ServiceContext& ctx)
{
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/projects"); });

    server.Get("/projects", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // Each load must reach us: the tests count page loads.
        http::noStore(res);
        // The user is read per request, so the one template serves both signed-in and signed-out
        // visitors.
        http::sendHtml(res,
                       ctx.assets.render("app.html", {{"CONFIG", pageConfig(ctx, ctx.signedInUser(req))}}));
    });

    server.Get("/help", [&ctx](const httplib::Request&, httplib::Response& res) {
        // The origin is HTML-escaped here because render inserts values as given.
        http::sendHtml(
            res, ctx.assets.render("help.html", {{"ACCOUNT_ORIGIN", http::htmlEscape(ctx.accountOrigin)}}));
    });

    server.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
        http::noStore(res);
        res.set_content("pong", "text/plain");
    });

    server.Get(R"(/static/([A-Za-z0-9._-]+))", [&ctx](const httplib::Request& req, httplib::Response& res) {
        serveAsset(ctx, req.matches[1], res);
    });

    server.Get("/favicon.ico", [&ctx](const httplib::Request&, httplib::Response& res) {
        serveAsset(ctx, "favicon.svg", res);
    });

    // Only hex ids reach findProject; a well-formed id with no matching project gets 404.
    server.Get(R"(/logos/([0-9a-f]+)\.svg)", [](const httplib::Request& req, httplib::Response& res) {
        const demo::Project* project = demo::findProject(req.matches[1]);
        if (!project) {
            res.status = 404;
            return;
        }
        res.set_header("Cache-Control", "max-age=3600");
        res.set_content(demo::logoSvg(*project), "image/svg+xml");
    });

    // Any id of 1 to 40 hex digits gets an image, with no lookup against the project list.
    server.Get(R"(/avatars/([0-9a-f]{1,40})\.png)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Cache-Control", "max-age=3600");
        res.set_content(demo::avatarPng(req.matches[1]), "image/png");
    });
}
