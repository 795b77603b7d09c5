#include "Options.h"
#include "StandinServer.h"

#include <QSaveFile>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {

// The client reads these with QSettings; written atomically so a reader never sees half a file.
bool writeEndpoints(const std::string& fileName, const ServiceContext& ctx)
{
    const std::string& origin = ctx.serviceOrigin;
    const std::string text = "[General]\n"
                             "serviceOrigin=" +
                             origin + "\naccountHost=" + ctx.options.accountHost +
                             "\nserviceDomain=" + ctx.options.bindAddress + "\nhelpUrl=" + origin +
                             "/help\nupdateCdnBase=" + origin + "/cdn\nintegrationBase=" + origin +
                             "/integration\nproxyTestUrl=" + origin + "/ping\n";
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit()) {
        std::cerr << "quorvana-standin: cannot write " << fileName << ": " << file.errorString().toStdString()
                  << std::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
        return parsed.exitCode;
    }

    // Block the stop signals before any thread exists so that only the waiter below sees them;
    // calling into the server from a real signal handler would not be safe.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A browser closing a connection mid-response must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        StandinServer server(*parsed.options);
        if (!server.bind())
            return 1;
        const ServiceContext& ctx = server.context();
        if (!parsed.options->endpointsOut.empty() && !writeEndpoints(parsed.options->endpointsOut, ctx))
            return 1;

        std::atomic<bool> finished{false};
        std::thread waiter([&server, &finished, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            // stop() does nothing until the server runs, so a signal right at start-up needs a retry.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (!finished) {
                server.stop();
                if (std::chrono::steady_clock::now() > deadline) {
                    // Idle keep-alive connections hold their workers for seconds and there is
                    // nothing left to save, so do not make the tests wait for them.
                    std::cout.flush();
                    std::_Exit(0);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        std::cout << "listening on " << ctx.serviceOrigin << std::endl;
        const bool ok = server.run();

        // If the server ended on its own, wake the waiter so it can be joined.
        finished = true;
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "quorvana-standin: " << e.what() << std::endl;
        return 1;
    }
}
