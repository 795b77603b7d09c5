#include "DemoData.h"

#include "HttpUtil.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

namespace demo {

namespace {

struct Task {
    const char* projectId;
    const char* id;
    const char* title;
    const char* assignee;
    int dueInDays;
    bool done;
};

struct Message {
    const char* id;
    const char* projectId;
    const char* from;
    const char* text;
    int minutesAgo;
    bool unread;
};

// Dates are relative to today so the demo never looks stale.
const Task taskTable[] = {
    {"5f1a00000000000000000001", "t101", "Finalize the new navigation", "Mia Chen", 1, false},
    {"5f1a00000000000000000001", "t102", "Migrate blog posts to the new CMS", "Jonas Weber", 3, false},
    {"5f1a00000000000000000001", "t103", "Accessibility review of the landing page", "Priya Nair", 6, false},
    {"5f1a00000000000000000001", "t104", "Replace stock photos", "Mia Chen", -2, true},
    {"5f1a00000000000000000001", "t105", "Set up redirects for old URLs", "Lucas Martin", 9, false},
    {"5f1a00000000000000000002", "t201", "Interaction spec for the task board", "Wang Fang", 2, false},
    {"5f1a00000000000000000002", "t202", "Icon set for the new sidebar", "Li Wei", 4, false},
    {"5f1a00000000000000000002", "t203", "Usability test with five customers", "Wang Fang", 10, false},
    {"5f1a00000000000000000002", "t204", "Colour palette review", "Li Wei", -1, true},
    {"5f1a00000000000000000003", "t301", "Offline mode for the task list", "Lucas Martin", 5, false},
    {"5f1a00000000000000000003", "t302", "Push notification settings screen", "Sara Lind", 2, false},
    {"5f1a00000000000000000003", "t303", "Crash on rotating the calendar view", "Lucas Martin", 0, false},
    {"5f1a00000000000000000003", "t304", "Release notes for 2.0 beta", "Sara Lind", 12, false},
    {"5f1a00000000000000000004", "t401", "Spring campaign landing page", "Zhao Min", 7, false},
    {"5f1a00000000000000000004", "t402", "Newsletter: product updates", "Zhao Min", 3, false},
    {"5f1a00000000000000000004", "t403", "Trade fair booth booking", "Jonas Weber", -5, true},
    {"5f1a00000000000000000005", "t501", "Welcome email sequence", "Priya Nair", 1, false},
    {"5f1a00000000000000000005", "t502", "Record the getting-started video", "Mia Chen", 8, false},
    {"5f1a00000000000000000005", "t503", "Translate the help centre into German", "Jonas Weber", 14, false},
    {"5f1a00000000000000000006", "t601", "Rotate the database credentials", "Sara Lind", 2, false},
    {"5f1a00000000000000000006", "t602", "Upgrade the build agents", "Lucas Martin", 4, false},
    {"5f1a00000000000000000006", "t603", "Backup restore drill", "Sara Lind", -3, true},
    {"5f1a00000000000000000007", "t701", "Job post: senior frontend engineer", "Priya Nair", 2, false},
    {"5f1a00000000000000000007", "t702", "Schedule interviews for next week", "Priya Nair", 5, false},
    {"5f1a00000000000000000007", "t703", "Onboarding plan for new hires", "Mia Chen", 11, false},
};

const Message messageTable[] = {
    {"m1", "5f1a00000000000000000001", "Mia Chen",
     "The new navigation is ready for review, could you have a look today?", 4, true},
    {"m2", "5f1a00000000000000000002", "Wang Fang",
     "我把新的交互稿上传了，请大家看一下。 (I uploaded the new mock-ups.)", 18, true},
    {"m3", "5f1a00000000000000000003", "Lucas Martin",
     "Found the cause of the rotation crash, fix is on its way.", 42, true},
    {"m4", "5f1a00000000000000000007", "Priya Nair",
     "Two strong candidates for the frontend role, interviews on Thursday.", 95, false},
    {"m5", "5f1a00000000000000000005", "Jonas Weber", "The German help centre draft is 60% done.", 180,
     false},
    {"m6", "5f1a00000000000000000001", "Lucas Martin",
     "Redirect list for the old URLs is in the shared folder.", 1440, false},
};

} // namespace

const std::vector<Project>& projects()
{
    static const std::vector<Project> list = {
        {"5f1a00000000000000000001", "Website Relaunch", "websiterelaunch", "#3b82f6", true, true, 3},
        {"5f1a00000000000000000002", "产品设计", "chanpinsheji", "#8b5cf6", true, true, 5},
        {"5f1a00000000000000000003", "Mobile App 2.0", "mobileapp2.0", "#10b981", true, false, 1},
        {"5f1a00000000000000000004", "市场推广", "shichangtuiguang", "#f59e0b", false, false, 0},
        {"5f1a00000000000000000005", "Customer Onboarding", "customeronboarding", "#ec4899", true, false, 1},
        {"5f1a00000000000000000006", "Infrastructure", "infrastructure", "#64748b", false, false, 0},
        {"5f1a00000000000000000007", "Hiring Q3", "hiringq3", "#ef4444", true, true, 2},
    };
    return list;
}

const Project* findProject(const std::string& id)
{
    for (const Project& p : projects()) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QJsonArray projectsJson(const std::string& serviceOrigin)
{
    QJsonArray array;
    for (const Project& p : projects()) {
        QJsonObject o;
        o.insert(QStringLiteral("_id"), http::q(p.id));
        o.insert(QStringLiteral("name"), http::q(p.name));
        o.insert(QStringLiteral("pinyin"), http::q(p.pinyin));
        o.insert(QStringLiteral("logo"),
                 p.hasLogo ? http::q(serviceOrigin + "/logos/" + p.id + ".svg") : QString());
        o.insert(QStringLiteral("isStar"), p.isStar);
        o.insert(QStringLiteral("unreadCount"), p.unreadCount);
        array.append(o);
    }
    return array;
}

QJsonArray tasksJson(const std::string& projectId)
{
    const QDate today = QDate::currentDate();
    QJsonArray array;
    for (const Task& t : taskTable) {
        if (projectId != t.projectId)
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("_id"), QString::fromUtf8(t.id));
        o.insert(QStringLiteral("projectId"), QString::fromUtf8(t.projectId));
        o.insert(QStringLiteral("title"), QString::fromUtf8(t.title));
        o.insert(QStringLiteral("assignee"), QString::fromUtf8(t.assignee));
        o.insert(QStringLiteral("due"), today.addDays(t.dueInDays).toString(Qt::ISODate));
        o.insert(QStringLiteral("done"), t.done);
        array.append(o);
    }
    return array;
}

QJsonArray messagesJson()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray array;
    for (const Message& m : messageTable) {
        const Project* p = findProject(m.projectId);
        QJsonObject o;
        o.insert(QStringLiteral("_id"), QString::fromUtf8(m.id));
        o.insert(QStringLiteral("projectId"), QString::fromUtf8(m.projectId));
        o.insert(QStringLiteral("projectName"), p ? http::q(p->name) : QString());
        o.insert(QStringLiteral("from"), QString::fromUtf8(m.from));
        o.insert(QStringLiteral("text"), QString::fromUtf8(m.text));
        o.insert(QStringLiteral("time"), now.addSecs(-60LL * m.minutesAgo).toString(Qt::ISODate));
        o.insert(QStringLiteral("unread"), m.unread);
        array.append(o);
    }
    return array;
}

std::string logoSvg(const Project& project)
{
    // Initials on a coloured tile; for Chinese names the first character reads best.
    QString initials;
    const QString name = http::q(project.name);
    if (!name.isEmpty() && name.at(0).unicode() >= 0x2E80) {
        initials = name.left(1);
    } else {
        const auto words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            if (initials.size() < 2)
                initials += w.at(0).toUpper();
        }
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
           "<rect width=\"64\" height=\"64\" rx=\"14\" fill=\"" +
           project.color +
           "\"/>"
           "<text x=\"32\" y=\"41\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"24\" "
           "font-weight=\"600\" fill=\"#fff\">" +
           http::htmlEscape(http::s(initials)) + "</text></svg>";
}

} // namespace demo
