/*
 * Wraps an httplib server. The constructor sets limits and the thread pool, installs logging and
 * error hooks, and registers the route groups. bind must succeed before run: it picks the port and
 * fills in the port and origins in the context before serving starts. stop ends run. Every request
 * except the recording and beacon paths is logged before routing.
 */
#include "StandinServer.h"

#include "HttpUtil.h"
#include "routes/Routes.h"

#include <iostream>

namespace {

// Larger request bodies are refused by httplib with 413, which the error handler below gives a
// body.
constexpr size_t maxPayload = 1024 * 1024;
// Browsers keep several idle connections open and each one holds a worker until its keep-alive
// times out, so the default pool of eight starves quickly.
constexpr size_t workerThreads = 32;

bool isUnlogged(const std::string& path)
{
    // These paths are not added to the request log; the "/__beacon" prefix also matches any path
    // under it.
    return path == "/__record" || path == "/__record/call" || path.rfind("/__beacon", 0) == 0;
}

} // namespace

bool ServiceContext::isAccountHost(const httplib::Request& req) const
{
    // Both sides are lower-case, since Options and requestHost each lower-case, so an exact
    // comparison is enough.
    return http::requestHost(req) == options.accountHost;
}

std::optional<std::string> ServiceContext::signedInUser(const httplib::Request& req) const
{
    return sessions.userFor(http::requestCookies(req));
}

StandinServer::StandinServer(const Options& options)
{
    m_context.options = options;
    // httplib calls this factory to create its task queue, so the pool gets 32 workers instead of
    // the default.
    m_server.new_task_queue = [] {
        return new httplib::ThreadPool(workerThreads);
    };
    m_server.set_payload_max_length(maxPayload);
    m_server.set_keep_alive_max_count(100);
    m_server.set_keep_alive_timeout(3);
    // A paused download stops reading; the default five seconds would cut it off. A client that
    // went away still fails the next write at once.
    m_server.set_write_timeout(60);
    installHooks();
    registerPageRoutes(m_server, m_context);
    registerSessionRoutes(m_server, m_context);
    registerApiRoutes(m_server, m_context);
    registerTestRoutes(m_server, m_context);
    registerFileRoutes(m_server, m_context);
}

void StandinServer::installHooks()
{
    m_server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        if (!isUnlogged(req.path))
            m_context.log.addRequest(req);
        // Unhandled lets normal routing continue after the request is logged.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    m_server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            // Exceptions not derived from std::exception keep "unknown error". The client only
            // ever gets a generic 500 JSON body; the detail goes to stderr.
            std::string what = "unknown error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::cerr << "quorvana-standin: request failed: " << what << std::endl;
            http::sendError(res, 500, "internal error");
        });

    // Give bare error statuses (unknown route, body too large) a readable body.
    m_server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // A handler that already set a body keeps it untouched.
        if (!res.body.empty())
            return;
        const std::string text = res.status == 404   ? "not found"
                                 : res.status == 413 ? "payload too large"
                                 : res.status == 400 ? "bad request"
                                                     : "error";
        // API and internal paths get a JSON error body; any other path gets plain text.
        if (req.path.rfind("/api/", 0) == 0 || req.path.rfind("/__", 0) == 0)
            http::sendError(res, res.status, text);
        else
            res.set_content(text + "\n", "text/plain; charset=utf-8");
    });
}

bool StandinServer::bind()
{
    const Options& o = m_context.options;
    int port = o.port;
    // With port 0, bind_to_any_port returns the port it chose, and a value of 0 or less means
    // failure.
    if (port == 0) {
        port = m_server.bind_to_any_port(o.bindAddress);
        if (port <= 0) {
            std::cerr << "quorvana-standin: cannot listen on " << o.bindAddress << std::endl;
            return false;
        }
    } else if (!m_server.bind_to_port(o.bindAddress, port)) {
        std::cerr << "quorvana-standin: cannot listen on " << o.bindAddress << ":" << port << std::endl;
        return false;
    }
    m_context.port = port;
    m_context.serviceOrigin = "http://" + urlHost(o.bindAddress) + ":" + std::to_string(port);
    m_context.accountOrigin = "http://" + o.accountHost + ":" + std::to_string(port);
    return true;
}

bool StandinServer::run()
{
    // Blocks until stop is called, and relies on a successful bind having run first.
    return m_server.listen_after_bind();
}

void StandinServer::stop()
{
    m_server.stop();
}
