/*
 * Per-user message lists behind a single mutex. Every public method takes the lock, then goes
 * through inbox, which seeds a missing user with demo::seedMessages, so any user name gets the
 * demo inbox on first touch. New messages are inserted at the front, which keeps the list newest
 * first.
 */
#include "MessageStore.h"

// Takes no lock itself, so callers must already hold m_mutex. The reference stays valid because
// std::map never moves its elements.
std::vector<demo::Message>& MessageStore::inbox(const std::string& user)
{
    auto it = m_inboxes.find(user);
    if (it == m_inboxes.end())
        it = m_inboxes.emplace(user, demo::seedMessages()).first;
    return it->second;
}

QJsonArray MessageStore::list(const std::string& user, const std::string& serviceOrigin)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonArray array;
    for (const demo::Message& m : inbox(user))
        array.append(demo::messageJson(m, serviceOrigin));
    return array;
}

bool MessageStore::markRead(const std::string& user, const std::string& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (demo::Message& m : inbox(user)) {
        // Marks only the first message with a matching id. An unknown id returns false, even right
        // after seeding.
        if (m.id == id) {
            m.unread = false;
            return true;
        }
    }
    return false;
}

QJsonObject MessageStore::add(const std::string& user, demo::Message message,
                              const std::string& serviceOrigin)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ids never repeat, so the page can tell a new message from one it has already announced.
    message.id = "m" + std::to_string(m_nextId++);
    message.time = QDateTime::currentDateTimeUtc();
    message.unread = true;
    std::vector<demo::Message>& messages = inbox(user);
    messages.insert(messages.begin(), message);
    return demo::messageJson(message, serviceOrigin);
}
