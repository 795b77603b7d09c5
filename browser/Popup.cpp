/*
 * Shows one message in a frameless, always-on-top web view built from an HTML template, slides it
 * in from the right edge of the screen and closes it after CloseAfterMs. The page reaches the
 * Notifation member through a web channel; its msgClicked opens the message through the
 * application and emits closeMsg, which stops the timer and closes the popup. Because
 * WA_DeleteOnClose is set, a close by either path deletes the popup.
 */
#include "browser/Popup.h"

#include "app/Settings.h"
#include "app/WebApplication.h"

#include <QFile>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimerEvent>
#include <QWebChannel>

void Notifation::msgClicked()
{
    // Without an application object the click only closes the popup.
    if (auto* application = WebApplication::instance())
        application->openMessage(messageJson);
    emit closeMsg();
}

Popup::Popup(QWidget* parent)
    : QWebEngineView(parent)
{
    setStyleSheet(QStringLiteral("QWebEngineView{background-color: transparent;}"));
    resize(372, 82);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("msgnotifation"), &notifier);
    page()->setWebChannel(channel);
    // The timer is killed before closing so that timerEvent cannot fire for it afterwards.
    connect(&notifier, &Notifation::closeMsg, this, [this] {
        if (closeTimerId)
            killTimer(closeTimerId);
        closeTimerId = 0;
        close();
    });
    messageSound.setSource(QUrl(QStringLiteral("qrc:/html/Messaging.wav")));
}

QPair<QString, QString> Popup::displayedText(const QString& title, const QString& content)
{
    if (!content.isEmpty())
        return {title, content};
    // For "team:hello" with empty content the shown title is "hello" and the content is "The
    // message from team"; for "a:b:c" the title is "b" and "c" is dropped.
    const QStringList parts = title.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return {title, content};
    return {parts.at(1), tr("The message from ") + parts.at(0)};
}

QPoint Popup::restingPosition(const QRect& available, const QSize& size)
{
    // With an available right edge of 1919, a bottom of 1039 and a size of 372x82 this gives
    // (1527, 937).
    return {available.right() - size.width() - ScreenMargin,
            available.bottom() - size.height() - ScreenMargin};
}

void Popup::showMessage(const QString& icon, const QString& title, const QString& content,
                        const QString& messageJson)
{
    // Stored before the page loads, so a click later opens this message.
    notifier.messageJson = messageJson;
    QFile templateFile(QStringLiteral(":/html/index.html"));
    QString html =
        templateFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(templateFile.readAll()) : QString();
    const auto [shownTitle, shownContent] = displayedText(title, content);
    // Each value is HTML-escaped before it replaces its placeholder; if the template cannot be
    // opened, an empty page is shown.
    html.replace(QLatin1String("@img"), icon.toHtmlEscaped());
    html.replace(QLatin1String("@title"), shownTitle.toHtmlEscaped());
    html.replace(QLatin1String("@content"), shownContent.toHtmlEscaped());
    setHtml(html, QUrl());

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    show();
    const QPoint end = restingPosition(available, size());
    auto* slideIn = new QPropertyAnimation(this, "geometry", this);
    slideIn->setDuration(SlideInMs);
    // The slide starts with the left edge at the screen's right edge and keeps the final y, so the
    // popup moves only horizontally.
    slideIn->setStartValue(QRect(QPoint(available.right(), end.y()), size()));
    slideIn->setEndValue(QRect(end, size()));
    slideIn->start(QAbstractAnimation::DeleteWhenStopped);

    closeTimerId = startTimer(CloseAfterMs, Qt::CoarseTimer);
    // The sound plays only when the general setting isNotificationSound is true; it defaults to
    // false.
    if (Settings::generalValue(QStringLiteral("isNotificationSound"), false).toBool())
        messageSound.play();
}

void Popup::timerEvent(QTimerEvent* event)
{
    // Timers other than the close timer go to the base class.
    if (event->timerId() != closeTimerId) {
        QWebEngineView::timerEvent(event);
        return;
    }
    killTimer(closeTimerId);
    closeTimerId = 0;
    close();
}
