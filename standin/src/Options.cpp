/*
 * Turns the command line into Options. On success ParseResult carries the options. For --help it
 * carries only the usage text, with exit code 0. On the first invalid argument it carries exit
 * code 2 and the error followed by the usage. Each option takes "--name value" or "--name=value";
 * values are checked as they are read, and a later occurrence of an option overrides an earlier
 * one.
 */
#include "Options.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>

namespace {

const char* const usageText =
    "Usage: quorvana-standin [--port N] [--bind ADDR] [--account-host NAME]\n"
    "                        [--user NAME] [--password PASS] [--endpoints-out FILE]\n"
    "\n"
    "  --port N              port to listen on (default 8940, 0 picks a free one)\n"
    "  --bind ADDR           loopback address to listen on (default 127.0.0.1)\n"
    "  --account-host NAME   host name of the sign-in pages (default localhost)\n"
    "  --user NAME           demo account user name (default demo)\n"
    "  --password PASS       demo account password (default demo)\n"
    "  --endpoints-out FILE  write the client's endpoint settings for this instance\n";

ParseResult failure(const std::string& message)
{
    ParseResult r;
    r.exitCode = 2;
    r.message = "quorvana-standin: " + message + "\n" + usageText;
    return r;
}

bool parsePort(const std::string& text, int& port)
{
    // At most five digits before stoi, so it cannot overflow. "0" is accepted and means any free
    // port, "08940" parses as 8940, and "70000" is rejected.
    if (text.empty() || text.size() > 5)
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    port = std::stoi(text);
    return port <= 65535;
}

// Only loopback: the stand-in has no authentication worth the name and must never be reachable
// from the network.
bool isLoopback(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool isHostName(const std::string& name)
{
    if (name.empty() || name.size() > 253)
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    }
    // Only letters, digits, '-' and '.' are allowed, and the name must not start with '.' or '-'.
    // A trailing one is allowed, and label lengths are not checked.
    return name.front() != '.' && name.front() != '-';
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string urlHost(const std::string& address)
{
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

ParseResult parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Earlier arguments have already been validated, so "--port x --help" fails instead of
        // printing help.
        if (arg == "--help" || arg == "-h") {
            ParseResult r;
            r.message = usageText;
            return r;
        }
        std::string value;
        const auto eq = arg.find('=');
        // name is the text before '=', so "--port=80" is recognised. Without '=', eq is npos and
        // name is the whole argument.
        const std::string name = arg.substr(0, eq);
        if (name != "--port" && name != "--bind" && name != "--account-host" && name != "--user" &&
            name != "--password" && name != "--endpoints-out")
            return failure(arg.rfind("--", 0) == 0 ? "unknown option '" + name + "'"
                                                   : "unexpected argument '" + arg + "'");
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else {
            // The next argument is taken as the value even when it looks like an option: "--user
            // --port" sets the user to "--port".
            if (i + 1 >= argc)
                return failure("missing value for " + arg);
            value = argv[++i];
        }

        if (arg == "--port") {
            if (!parsePort(value, o.port))
                return failure("invalid port '" + value + "'");
        } else if (arg == "--bind") {
            // inet_pton accepts only numeric addresses, so this one name is mapped to its IPv4
            // loopback first.
            if (value == "localhost")
                value = "127.0.0.1";
            if (!isLoopback(value))
                return failure("refusing to listen on '" + value + "': only loopback addresses are allowed");
            o.bindAddress = value;
        } else if (arg == "--account-host") {
            if (!isHostName(value))
                return failure("invalid account host name '" + value + "'");
            // Stored lower-case because requestHost lower-cases the Host header before
            // isAccountHost compares the two.
            o.accountHost = lower(value);
        } else if (arg == "--user") {
            if (value.empty())
                return failure("the user name must not be empty");
            o.user = value;
        } else if (arg == "--password") {
            // The password is stored without checks and may be empty.
            o.password = value;
        } else if (arg == "--endpoints-out") {
            if (value.empty())
                return failure("the endpoints file name must not be empty");
            o.endpointsOut = value;
        }
    }
    ParseResult r;
    r.options = o;
    return r;
}
