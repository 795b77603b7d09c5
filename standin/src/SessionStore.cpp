/*
 * Manages sign-in state. createTicket stores a single-use ticket holding a user and a return path
 * for five minutes, and redeemTicket consumes it. createSession maps a random id to a user, and
 * signature is the HMAC-SHA256 of that id under a per-process secret. userFor accepts only an id
 * that is both known and correctly signed. One mutex guards both the ticket map and the session
 * map.
 */
#include "SessionStore.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

QByteArray randomBytes(int count)
{
    // Every byte comes from Qt's system generator, which draws on the operating system's
    // randomness.
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

bool equalConstantTime(const std::string& a, const std::string& b)
{
    // Only the length returns early; the contents are compared without stopping at the first
    // difference.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

constexpr auto ticketLifetime = std::chrono::minutes(5);

} // namespace

SessionStore::SessionStore()
    : m_secret(randomBytes(32))
{}

std::string SessionStore::randomHex(int bytes)
{
    return randomBytes(bytes).toHex().toStdString();
}

std::string SessionStore::createTicket(const std::string& user, const std::string& returnPath)
{
    const std::string id = randomHex(16);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expired tickets are pruned only here, when a new ticket is created.
    for (auto it = m_tickets.begin(); it != m_tickets.end();)
        it = it->second.expires < now ? m_tickets.erase(it) : std::next(it);
    m_tickets[id] = PendingTicket{Ticket{user, returnPath}, now + ticketLifetime};
    return id;
}

std::optional<SessionStore::Ticket> SessionStore::redeemTicket(const std::string& ticket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_tickets.find(ticket);
    if (it == m_tickets.end())
        return std::nullopt;
    // The ticket is copied, then erased even if it has expired, so it can never be redeemed twice.
    const PendingTicket pending = it->second;
    m_tickets.erase(it);
    if (pending.expires < std::chrono::steady_clock::now())
        return std::nullopt;
    return pending.ticket;
}

std::string SessionStore::createSession(const std::string& user)
{
    // 24 random bytes, giving a 48-character hex id; ticket ids use 16 bytes and 32 characters.
    const std::string id = randomHex(24);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[id] = user;
    return id;
}

std::string SessionStore::signature(const std::string& sessionId) const
{
    // Needs no lock because m_secret is const after construction.
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(sessionId), m_secret,
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

void SessionStore::endSession(const std::string& sessionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removes only the server-side mapping. The browser's cookies may still be correctly signed,
    // but userFor finds no session for them.
    m_sessions.erase(sessionId);
}

std::optional<std::string>
SessionStore::userFor(const std::vector<std::pair<std::string, std::string>>& cookies) const
{
    // Browsers may send several cookies of one name (different paths); try every pairing.
    for (const auto& [name, id] : cookies) {
        if (name != cookieName)
            continue;
        // Every session cookie is tried against every signature cookie. A signed id whose session
        // has ended is skipped and the search goes on.
        const std::string expected = signature(id);
        for (const auto& [sigName, sig] : cookies) {
            if (sigName != signatureCookieName || !equalConstantTime(sig, expected))
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_sessions.find(id);
            if (it != m_sessions.end())
                return it->second;
        }
    }
    return std::nullopt;
}
