#pragma once

#include <httplib.h>

struct ServiceContext;

// One registration function per area keeps new features (notifications, downloads, update feeds,
// support) to a new file and a line in StandinServer.
void registerPageRoutes(httplib::Server& server, ServiceContext& ctx);
void registerSessionRoutes(httplib::Server& server, ServiceContext& ctx);
void registerApiRoutes(httplib::Server& server, ServiceContext& ctx);
void registerTestRoutes(httplib::Server& server, ServiceContext& ctx);
void registerFileRoutes(httplib::Server& server, ServiceContext& ctx);
