#pragma once

#include <optional>
#include <string>

struct Options {
    int port = 8940;
    std::string bindAddress = "127.0.0.1";
    std::string accountHost = "localhost";
    std::string user = "demo";
    std::string password = "demo";
    std::string endpointsOut;
};

struct ParseResult {
    std::optional<Options> options; // empty when the program should exit
    int exitCode = 0;
    std::string message; // usage text or error, printed by the caller
};

ParseResult parseOptions(int argc, char** argv);

// Host part for URLs: IPv6 literals need brackets.
std::string urlHost(const std::string& address);
