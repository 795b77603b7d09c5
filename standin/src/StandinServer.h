#pragma once

#include "DemoData.h"
#include "MessageStore.h"
#include "Options.h"
#include "RequestLog.h"
#include "SessionStore.h"
#include "WebAssets.h"

#include <httplib.h>
#include <optional>
#include <string>

// Everything a route handler may need. The origins are filled in once the port is bound, before
// the first request can arrive.
struct ServiceContext {
    Options options;
    int port = 0;
    std::string serviceOrigin; // http://<bind>:<port>
    std::string accountOrigin; // http://<account host>:<port>
    RequestLog log;
    SessionStore sessions;
    MessageStore messages;
    WebAssets assets;

    bool isAccountHost(const httplib::Request& req) const;
    // The signed-in user of the request, if its session cookies are valid.
    std::optional<std::string> signedInUser(const httplib::Request& req) const;
};

class StandinServer {
public:
    explicit StandinServer(const Options& options);

    // Binds the socket; returns false (with a message on stderr) on failure.
    bool bind();
    int port() const { return m_context.port; }
    const ServiceContext& context() const { return m_context; }

    // Serves until stop() is called from another thread.
    bool run();
    void stop();

private:
    void installHooks();

    ServiceContext m_context;
    httplib::Server m_server;
};
