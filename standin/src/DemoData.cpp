/*
 * Provides fixed demo content: seven projects with tasks, messages, files and generated SVG logos,
 * mostly as JSON. Projects sit in a function-local static vector, and tasks, messages and files
 * sit in anonymous-namespace arrays scanned by project id on every call. Task due dates and
 * message times are computed from the clock at call time, so the data always sits around today.
 * Logo and avatar URLs are prefixed with the caller's serviceOrigin, while file URLs stay relative
 * paths.
 */
#include "DemoData.h"

#include "Avatars.h"
#include "HttpUtil.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QUrl>

namespace demo {

namespace {

// A task row; dueInDays is an offset from today and is negative for tasks already due.
struct Task {
    const char* projectId;
    const char* id;
    const char* title;
    const char* assignee;
    int dueInDays;
    bool done;
};

// minutesAgo is subtracted from the current UTC time in seedMessages, so 1440 places a message one
// day back.
struct SeedMessage {
    const char* id;
    const char* projectId;
    const char* from;
    const char* subject;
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
    {"5f1a00000000000000000002", "t201", "Interaction design for the task board", "Wang Fang", 2, false},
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

// Each projectId here must match a Project id for messageJson to fill projectName.
const SeedMessage messageTable[] = {
    {"m1", "5f1a00000000000000000001", "Mia Chen", "Navigation ready for review",
     "The new navigation is ready for review, could you have a look today?", 4, true},
    {"m2", "5f1a00000000000000000002", "Wang Fang", "新的交互稿",
     "我把新的交互稿上传了，请大家看一下。 (I uploaded the new mock-ups.)", 18, true},
    {"m3", "5f1a00000000000000000003", "Lucas Martin", "Rotation crash",
     "Found the cause of the rotation crash, fix is on its way.", 42, true},
    {"m4", "5f1a00000000000000000007", "Priya Nair", "Frontend candidates",
     "Two strong candidates for the frontend role, interviews on Thursday.", 95, false},
    {"m5", "5f1a00000000000000000005", "Jonas Weber", "German help centre",
     "The German help centre draft is 60% done.", 180, false},
    {"m6", "5f1a00000000000000000001", "Lucas Martin", "Redirect list",
     "Redirect list for the old URLs is in the shared folder.", 1440, false},
};

// Every project has a pdf, png, docx and zip, a name with an apostrophe and a non-ASCII name:
// the names that trip up download and file-name handling.
const File fileTable[] = {
    {"5f1a00000000000000000001", "54d9e087a878bcc5f323c356", "Navigation review.pdf", 697126},
    {"5f1a00000000000000000001", "da1640c98f6ca7cd159fd65b", "Homepage mock-up.png", 334353},
    {"5f1a00000000000000000001", "c598261d1011df2f92c34425", "Content plan Q3.docx", 846004},
    {"5f1a00000000000000000001", "db122a217cc8670a6dcab27f", "Old site export.zip", 1383108},
    {"5f1a00000000000000000001", "73f98057ed962a4aececaeda", "Mia's redirect notes.docx", 119263},
    {"5f1a00000000000000000001", "4f13d35e2c229944d2b9ddc6", "Übersicht Seitenstruktur.pdf", 169909},
    {"5f1a00000000000000000002", "da186f27542d7a9505b4a023", "交互稿 v3.pdf", 1740337},
    {"5f1a00000000000000000002", "5fb1fc94128814eb7f8fff39", "Task board wireframe.png", 1141826},
    {"5f1a00000000000000000002", "74ae37486aa6b4bbbaf43f71", "Design principles.docx", 215405},
    {"5f1a00000000000000000002", "2d3708ac0c8e19c30967b44f", "Icon set.zip", 784905},
    {"5f1a00000000000000000002", "297e193c2ac5b261e69a1a4f", "Li Wei's palette notes.docx", 1240195},
    {"5f1a00000000000000000003", "d3177f24de07f648349fd18f", "Release plan 2.0.pdf", 139632},
    {"5f1a00000000000000000003", "1b4ef94a860a9b8f6769e580", "Calendar crash screenshot.png", 1082169},
    {"5f1a00000000000000000003", "6b2c6429e87f93f1c91aaee1", "Beta testers.docx", 468254},
    {"5f1a00000000000000000003", "6d6f3e344445adb3a0449c53", "Lucas's build logs.zip", 96634},
    {"5f1a00000000000000000003", "e6f0a4371c514617eac3e4e1", "Écran de notifications.png", 198244},
    {"5f1a00000000000000000004", "3aa6b6287ec1882dff05bcb5", "春季活动方案.docx", 927420},
    {"5f1a00000000000000000004", "52f749dbbfcc2e78c85e5f31", "Booth layout.pdf", 894970},
    {"5f1a00000000000000000004", "8d8aa34f02e09ed8a8d622dc", "Campaign banner.png", 164497},
    {"5f1a00000000000000000004", "b155b7fd858d9eb2f097a908", "Zhao Min's newsletter drafts.zip", 522706},
    {"5f1a00000000000000000005", "f598cce57993409e5e6eb369", "Getting started storyboard.pdf", 208238},
    {"5f1a00000000000000000005", "4a9be235b320eff0c7249f36", "Welcome banner.png", 1173629},
    {"5f1a00000000000000000005", "6b9f59ca1cb35f7c76c8e33a", "Welcome sequence.docx", 908281},
    {"5f1a00000000000000000005", "77b37de99c797db9c5902bf7", "Onboarding screens.zip", 141963},
    {"5f1a00000000000000000005", "8f64678ffe5f881853327e9b", "Priya's checklist.pdf", 1752034},
    {"5f1a00000000000000000005", "a06ee062a47f69ed80686533", "Hilfe-Center Übersetzung.docx", 1203842},
    {"5f1a00000000000000000006", "0fff9f3fec22f73f7936535d", "Backup restore runbook.pdf", 277631},
    {"5f1a00000000000000000006", "1aa42a926e36553504091837", "Network diagram.png", 486166},
    {"5f1a00000000000000000006", "c14d738652f8775e4d21eecc", "Sara's rotation schedule.docx", 1340518},
    {"5f1a00000000000000000006", "c1d43b76b451178746837a0a", "Build agent images.zip", 1333822},
    {"5f1a00000000000000000006", "62e6ae4db63fff7bffb4c725", "Störungsbericht März.pdf", 1240633},
    {"5f1a00000000000000000007", "5393ef52b3062c2f54b6e283", "Interview scorecard.pdf", 147734},
    {"5f1a00000000000000000007", "41b9d6669584c17a733816bb", "Office photo.png", 1228272},
    {"5f1a00000000000000000007", "fb0eb8571a6e4413bf07c68f", "Job description frontend.docx", 1245969},
    {"5f1a00000000000000000007", "52a4825611251bbc164754e6", "Candidates' portfolios.zip", 849899},
    {"5f1a00000000000000000007", "cfa0525faeeb17a9b0e172d3", "面试安排.docx", 121996},
};

} // namespace

// The static is built on the first call and lives for the program, so this reference and the
// pointers findProject returns stay valid.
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

// This is a linear scan. An unknown id gives nullptr, which messageJson turns into an empty
// projectName.
const Project* findProject(const std::string& id)
{
    for (const Project& p : projects()) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// Projects keep the order of the static list. The logo key is always present, as an absolute URL
// when hasLogo is set and an empty string otherwise, so clients see no missing field.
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

// An unknown projectId gives an empty array rather than an error.
QJsonArray tasksJson(const std::string& projectId)
{
    const QDate today = QDate::currentDate();
    QJsonArray array;
    for (const Task& t : taskTable) {
        // This compares std::string with const char*, so it matches on content, not on pointer
        // identity.
        if (projectId != t.projectId)
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("_id"), QString::fromUtf8(t.id));
        o.insert(QStringLiteral("projectId"), QString::fromUtf8(t.projectId));
        o.insert(QStringLiteral("title"), QString::fromUtf8(t.title));
        o.insert(QStringLiteral("assignee"), QString::fromUtf8(t.assignee));
        // The due date is today plus dueInDays in ISO form, so an offset of -2 yields the date two
        // days ago.
        o.insert(QStringLiteral("due"), today.addDays(t.dueInDays).toString(Qt::ISODate));
        o.insert(QStringLiteral("done"), t.done);
        array.append(o);
    }
    return array;
}

std::vector<Message> seedMessages()
{
    // For each message the time is now minus minutesAgo * 60 seconds. The 60LL keeps the product
    // in 64 bits before addSecs; for example, 1440 minutes becomes 86400 seconds.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<Message> list;
    for (const SeedMessage& m : messageTable)
        list.push_back(Message{m.id, m.projectId, m.from, m.subject, m.text,
                               now.addSecs(-60LL * m.minutesAgo), m.unread});
    return list;
}

// The time is written with Qt::ISODate; because seedMessages builds it in UTC, the string carries
// a Z suffix.
QJsonObject messageJson(const Message& m, const std::string& serviceOrigin)
{
    const Project* p = findProject(m.projectId);
    QJsonObject o;
    o.insert(QStringLiteral("_id"), http::q(m.id));
    o.insert(QStringLiteral("projectId"), http::q(m.projectId));
    o.insert(QStringLiteral("projectName"), p ? http::q(p->name) : QString());
    o.insert(QStringLiteral("from"), http::q(m.from));
    // The avatar depends only on the sender name, so every message from the same sender shares one
    // image URL.
    o.insert(QStringLiteral("avatar"), http::q(serviceOrigin + avatarPath(m.from)));
    o.insert(QStringLiteral("subject"), http::q(m.subject));
    o.insert(QStringLiteral("text"), http::q(m.text));
    o.insert(QStringLiteral("time"), m.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("unread"), m.unread);
    return o;
}

// Returns copies of the matching rows in table order, or an empty vector for an unknown project.
std::vector<File> projectFiles(const std::string& projectId)
{
    std::vector<File> list;
    for (const File& f : fileTable) {
        if (projectId == f.projectId)
            list.push_back(f);
    }
    return list;
}

// Searches by key across every project, without scoping to one. The result points into the static
// table or is nullptr.
const File* findFile(const std::string& key)
{
    for (const File& f : fileTable) {
        if (key == f.key)
            return &f;
    }
    return nullptr;
}

// For example, "Mia's redirect notes.docx" becomes Mia%27s%20redirect%20notes.docx. The key is
// appended after ?filekey= without encoding.
std::string fileUrl(const File& file)
{
    // QUrl::toPercentEncoding leaves only unreserved characters, so the apostrophe is encoded too.
    return "/files/" + QUrl::toPercentEncoding(QString::fromUtf8(file.name)).toStdString() +
           "?filekey=" + file.key;
}

// Reuses projectFiles, so rows keep table order. size is a byte count, and url is the relative
// path from fileUrl.
QJsonArray filesJson(const std::string& projectId)
{
    QJsonArray array;
    for (const File& f : projectFiles(projectId)) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), QString::fromUtf8(f.name));
        o.insert(QStringLiteral("filekey"), QString::fromUtf8(f.key));
        o.insert(QStringLiteral("size"), f.size);
        o.insert(QStringLiteral("url"), http::q(fileUrl(f)));
        array.append(o);
    }
    return array;
}

// The tile fill is inserted as project.color without escaping, so it must already be a valid SVG
// colour. Only the initials pass through htmlEscape.
std::string logoSvg(const Project& project)
{
    // Initials on a coloured tile; for Chinese names the first character reads best.
    QString initials;
    const QString name = http::q(project.name);
    // A name whose first code point is 0x2E80 or above uses that one character, so 产品设计 gives 产.
    // Other names take the first letters of their space-separated words.
    if (!name.isEmpty() && name.at(0).unicode() >= 0x2E80) {
        initials = name.left(1);
    } else {
        const auto words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            // Only the first two words count, so "Mobile App 2.0" gives MA and "Infrastructure"
            // gives I. SkipEmptyParts ensures each w has a first character.
            if (initials.size() < 2)
                initials += w.at(0).toUpper();
        }
    }
    // The 64 by 64 tile has corners rounded with a radius of 14, with white text centred at x 32
    // on a baseline of 41.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
           "<rect width=\"64\" height=\"64\" rx=\"14\" fill=\"" +
           project.color +
           "\"/>"
           "<text x=\"32\" y=\"41\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"24\" "
           "font-weight=\"600\" fill=\"#fff\">" +
           http::htmlEscape(http::s(initials)) + "</text></svg>";
}

} // namespace demo
