// Downloads: the project files the page links to, and ad-hoc files for the tests.
#include "FileContent.h"
#include "HttpUtil.h"
#include "Routes.h"
#include "StandinServer.h"

#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr auto slowInterval = std::chrono::milliseconds(100);
constexpr uint64_t defaultTestSize = 1000;

struct Delivery {
    std::string key;
    std::string name;
    uint64_t size = 0;
    bool chunked = false;
    bool slow = false;
};

bool flag(const httplib::Request& req, const char* name)
{
    return req.get_param_value(name) == "1";
}

// Decimal digits only, at most maxTestSize.
std::optional<uint64_t> parseSize(const std::string& text)
{
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const uint64_t n = std::stoull(text);
    if (n > files::maxTestSize)
        return std::nullopt;
    return n;
}

uint64_t listedSize(const demo::File& file, bool slow)
{
    const auto size = static_cast<uint64_t>(file.size);
    return slow ? std::max(size, files::slowMinimumSize) : size;
}

// One chunk per call: the provider must write or finish every time, or httplib spins. A failed write
// means the client went away, and returning false ends the response.
bool sendChunk(const Delivery& d, uint64_t offset, uint64_t length, httplib::DataSink& sink)
{
    if (d.slow)
        std::this_thread::sleep_for(slowInterval);
    const auto n = static_cast<size_t>(std::min<uint64_t>(length, files::chunkSize));
    std::string buffer(n, '\0');
    files::fill(d.key, offset, buffer.data(), n);
    return sink.write(buffer.data(), n);
}

void serve(const httplib::Request& req, httplib::Response& res, const Delivery& d)
{
    // httplib gzips chunked text/* bodies when the client accepts it; the tests count raw bytes.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");

    const std::string type = files::contentType(d.name);
    http::noStore(res);
    res.set_header("Content-Disposition", files::contentDisposition(d.name));
    res.set_header("X-Content-Type-Options", "nosniff");
    if (d.chunked) {
        res.set_chunked_content_provider(type, [d](size_t offset, httplib::DataSink& sink) {
            if (offset >= d.size) {
                sink.done();
                return true;
            }
            return sendChunk(d, offset, d.size - offset, sink);
        });
    } else if (d.size == 0) {
        res.set_content("", type);
    } else {
        res.set_content_provider(d.size, type, [d](size_t offset, size_t length, httplib::DataSink& sink) {
            return sendChunk(d, offset, length, sink);
        });
    }
}

} // namespace

void registerFileRoutes(httplib::Server& server, ServiceContext&)
{
    // The name in the path is only for the browser's eyes; the key decides the file. No session is
    // needed, so tests can download without signing in.
    server.Get(R"(/files/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        const demo::File* file = demo::findFile(req.get_param_value("filekey"));
        if (!file) {
            res.status = 404;
            return;
        }
        Delivery d;
        d.key = file->key;
        d.chunked = flag(req, "chunked");
        d.slow = flag(req, "slow");
        d.name = req.has_param("name") ? req.get_param_value("name") : std::string(file->name);
        d.size = listedSize(*file, d.slow);
        serve(req, res, d);
    });

    server.Get("/__test/file", [](const httplib::Request& req, httplib::Response& res) {
        const std::string key = req.get_param_value("filekey");
        const auto size =
            req.has_param("size") ? parseSize(req.get_param_value("size")) : std::optional(defaultTestSize);
        if (key.empty() || !size) {
            http::sendError(res, 400, "expected filekey and a size of at most 52428800");
            return;
        }
        Delivery d;
        d.key = key;
        d.size = *size;
        d.chunked = flag(req, "chunked");
        d.slow = flag(req, "slow");
        d.name = req.has_param("name") ? req.get_param_value("name") : "file-" + key + ".txt";
        serve(req, res, d);
    });

    // Without size, the size /files serves for a listed key (slow=1 counts, as there).
    server.Get("/__test/checksum", [](const httplib::Request& req, httplib::Response& res) {
        const std::string key = req.get_param_value("filekey");
        std::optional<uint64_t> size;
        if (req.has_param("size")) {
            size = parseSize(req.get_param_value("size"));
        } else if (const demo::File* file = demo::findFile(key)) {
            size = listedSize(*file, flag(req, "slow"));
        } else if (!key.empty()) {
            http::sendError(res, 404, "no such file; pass size for an ad-hoc key");
            return;
        }
        if (key.empty() || !size) {
            http::sendError(res, 400, "expected filekey and a size of at most 52428800");
            return;
        }
        QJsonObject o;
        o.insert(QStringLiteral("filekey"), http::q(key));
        o.insert(QStringLiteral("size"), static_cast<qint64>(*size));
        o.insert(QStringLiteral("sha256"), http::q(files::sha256Hex(key, *size)));
        http::sendJson(res, QJsonDocument(o));
    });
}
