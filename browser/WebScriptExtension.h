#pragma once

#include <QDateTime>
#include <QObject>

class QWebEnginePage;

// What page script reaches as DurIdevuradaDar10: notifications, opening downloaded files and the
// unread count. Only pages of the service may show notifications or open files.
class WebScriptExtension : public QObject {
    Q_OBJECT

public:
    static constexpr int NotificationIntervalMs = 1500;

    explicit WebScriptExtension(QWebEnginePage* page);

    // The page's current address is the configured main page's origin or lies in the service domain.
    static bool isServicePage(const QUrl& url);

public slots:
    void showNotification(const QString& text);
    void openFile(const QString& fileKey);
    void messageCount(const QString& count);

private:
    QWebEnginePage* page = nullptr;
    QDateTime lastNotificationTime = QDateTime::currentDateTime();
};
