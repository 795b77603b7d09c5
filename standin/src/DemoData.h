#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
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

struct Message {
    std::string id;
    std::string projectId;
    std::string from;
    std::string subject;
    std::string text;
    QDateTime time;
    bool unread;
};

// A fresh inbox, dated relative to now.
std::vector<Message> seedMessages();
QJsonObject messageJson(const Message& message, const std::string& serviceOrigin);

struct File {
    const char* projectId;
    const char* key; // 24 hex digits, unique over all projects
    const char* name;
    qint64 size;
};

std::vector<File> projectFiles(const std::string& projectId);
const File* findFile(const std::string& key);
// Where the app links a file: /files/<percent-encoded name>?filekey=<key>.
std::string fileUrl(const File& file);
QJsonArray filesJson(const std::string& projectId);

std::string logoSvg(const Project& project);

} // namespace demo
