#pragma once

#include <QJsonArray>
#include <string>
#include <vector>

// The demo account's content. Read-only, so it needs no locking.
namespace demo {

struct Project {
    std::string id;
    std::string name;
    std::string pinyin;
    std::string color;
    bool hasLogo;
    bool isStar;
    int unreadCount;
};

const std::vector<Project>& projects();
const Project* findProject(const std::string& id);

// Serialised exactly as the client expects: _id, name, pinyin, logo, isStar, unreadCount.
QJsonArray projectsJson(const std::string& serviceOrigin);
QJsonArray tasksJson(const std::string& projectId);
QJsonArray messagesJson();

std::string logoSvg(const Project& project);

} // namespace demo
