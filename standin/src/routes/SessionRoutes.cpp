/*
 * Implements a sign-in flow split across two hosts. The account host shows and checks the sign-in
 * form, then sends the browser back to the service origin with a one-time ticket, and the session
 * cookies are set there. The calls run in order GET /signin, POST /signin, GET /session/complete,
 * and tickets and sessions live in the shared SessionStore. Each return path passes through
 * http::localPathOr with /projects as the fallback before it is echoed into a page or redirect.
 */
#include "HttpUtil.h"
#include "Routes.h"
#include "StandinServer.h"

namespace {

const char* const defaultReturn = "/projects";

std::string signInPage(const ServiceContext& ctx, const std::string& returnPath, const std::string& username,
                       const std::string& error)
{
    // The error text is escaped inside the block, and the block itself goes in unescaped because
    // render inserts values as given; an empty error leaves the ERROR placeholder empty.
    const std::string errorBlock =
        error.empty() ? std::string()
                      : "<p class=\"form-error\" id=\"signin-error\">" + http::htmlEscape(error) + "</p>";
    return ctx.assets.render("signin.html", {{"RETURN", http::htmlEscape(returnPath)},
                                             {"USERNAME", http::htmlEscape(username)},
                                             {"ERROR", errorBlock},
                                             {"DEMO_USER", http::htmlEscape(ctx.options.user)},
                                             {"DEMO_PASSWORD", http::htmlEscape(ctx.options.password)},
                                             {"SERVICE_ORIGIN", http::htmlEscape(ctx.serviceOrigin)}});
}

std::string noticePage(const ServiceContext& ctx, const std::string& title, const std::string& text)
{
    return ctx.assets.render("notice.html", {{"TITLE", http::htmlEscape(title)},
                                             {"TEXT", http::htmlEscape(text)},
                                             {"SERVICE_ORIGIN", http::htmlEscape(ctx.serviceOrigin)}});
}

} // namespace

void registerSessionRoutes(httplib::Server& server, ServiceContext& ctx)
{
    server.Get("/signin", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // The sign-in pages live on their own host, like the real service's account site.
        if (!ctx.isAccountHost(req)) {
            // req.target keeps path and query, so /signin?return=/x on the service host redirects
            // to the same path and query on the account origin.
            res.set_redirect(ctx.accountOrigin + req.target);
            return;
        }
        http::noStore(res);
        const std::string ret = http::localPathOr(req.get_param_value("return"), defaultReturn);
        http::sendHtml(res, signInPage(ctx, ret, {}, {}));
    });

    server.Post("/signin", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // Missing fields mean a malformed form and get 400; present but wrong credentials re-show
        // the form with the typed user name kept.
        if (!req.has_param("username") || !req.has_param("password")) {
            http::sendHtml(res, noticePage(ctx, "Bad request", "The sign-in form was incomplete."), 400);
            return;
        }
        http::noStore(res);
        const std::string user = req.get_param_value("username");
        const std::string ret = http::localPathOr(req.get_param_value("return"), defaultReturn);
        // Both user name and password must match the configured demo pair exactly.
        if (user != ctx.options.user || req.get_param_value("password") != ctx.options.password) {
            http::sendHtml(res, signInPage(ctx, ret, user, "Wrong user name or password."));
            return;
        }
        // The ticket stores the user and the checked return path; the path is also percent-encoded
        // into the redirect so characters like & or ? in it cannot split the query.
        const std::string ticket = ctx.sessions.createTicket(user, ret);
        res.set_redirect(ctx.serviceOrigin + "/session/complete?ticket=" + ticket +
                         "&return=" + http::percentEncode(ret));
    });

    server.Get("/session/complete", [&ctx](const httplib::Request& req, httplib::Response& res) {
        http::noStore(res);
        // An unknown or already used ticket yields nothing; a redeemed ticket yields its user and
        // stored return path.
        const auto ticket = ctx.sessions.redeemTicket(req.get_param_value("ticket"));
        if (!ticket) {
            http::sendHtml(
                res,
                noticePage(ctx, "Sign-in link expired",
                           "This sign-in link is invalid or was already used. Please sign in again."),
                400);
            return;
        }
        const std::string id = ctx.sessions.createSession(ticket->user);
        // The session id and its signature are set as two separate cookies, both with default
        // options.
        http::setCookie(res, SessionStore::cookieName, id, {});
        http::setCookie(res, SessionStore::signatureCookieName, ctx.sessions.signature(id), {});
        // The return parameter in the URL is tried first, and the ticket's stored path applies
        // only when localPathOr rejects it.
        res.set_redirect(http::localPathOr(req.get_param_value("return"), ticket->returnPath));
    });

    server.Get("/signout", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // Each cookie carrying the session name is ended, so duplicates sent with the request are
        // all cleared.
        for (const auto& [name, value] : http::requestCookies(req)) {
            if (name == SessionStore::cookieName)
                ctx.sessions.endSession(value);
        }
        http::CookieOptions expire;
        expire.expire = true;
        // Both cookies are expired even when no session was found, so a stale signature cookie is
        // removed too.
        http::setCookie(res, SessionStore::cookieName, "", expire);
        http::setCookie(res, SessionStore::signatureCookieName, "", expire);
        http::noStore(res);
        res.set_redirect("/projects");
    });
}
