#pragma once

#include <QByteArray>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sign-in tickets and sessions. The signature cookie is an HMAC of the session id with a secret
// that lives only as long as the process, so a restart signs everybody out.
class SessionStore {
public:
    static constexpr const char* cookieName = "QUORVANA_SESSIONID";
    static constexpr const char* signatureCookieName = "QUORVANA_SESSIONID.sig";

    struct Ticket {
        std::string user;
        std::string returnPath;
    };

    SessionStore();

    std::string createTicket(const std::string& user, const std::string& returnPath);
    // Tickets are single-use: a successful redeem removes it.
    std::optional<Ticket> redeemTicket(const std::string& ticket);

    std::string createSession(const std::string& user);
    std::string signature(const std::string& sessionId) const;
    void endSession(const std::string& sessionId);

    // The user of the first cookie pair whose id is known and whose signature matches.
    std::optional<std::string> userFor(const std::vector<std::pair<std::string, std::string>>& cookies) const;

    static std::string randomHex(int bytes);

private:
    struct PendingTicket {
        Ticket ticket;
        std::chrono::steady_clock::time_point expires;
    };

    const QByteArray m_secret;
    mutable std::mutex m_mutex;
    std::map<std::string, PendingTicket> m_tickets;
    std::map<std::string, std::string> m_sessions; // id -> user
};
