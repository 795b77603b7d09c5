#pragma once

#include "DemoData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Each user's inbox, seeded with the demo messages on first use. Unlike the rest of the demo data
// it changes: messages get read and the tests add new ones.
class MessageStore {
public:
    // Newest first.
    QJsonArray list(const std::string& user, const std::string& serviceOrigin);
    // False if the user has no such message.
    bool markRead(const std::string& user, const std::string& id);
    // Adds an unread message dated now and returns it.
    QJsonObject add(const std::string& user, demo::Message message, const std::string& serviceOrigin);

private:
    std::vector<demo::Message>& inbox(const std::string& user);

    std::mutex m_mutex;
    std::map<std::string, std::vector<demo::Message>> m_inboxes;
    int m_nextId = 100;
};
