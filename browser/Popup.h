#pragma once

#include <QSoundEffect>
#include <QWebEngineView>

// What the popup's page reaches as msgnotifation: a click on the message.
class Notifation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString messageJson;

signals:
    void closeMsg();

public slots:
    void msgClicked();
};

// A borderless message popup that slides in at the lower right of the primary screen and closes
// itself after a few seconds, or when clicked, which opens the message in the main window.
class Popup : public QWebEngineView {
    Q_OBJECT

public:
    static constexpr int CloseAfterMs = 7000;
    static constexpr int SlideInMs = 100;
    static constexpr int ScreenMargin = 20;

    explicit Popup(QWidget* parent = nullptr);

    void showMessage(const QString& icon, const QString& title, const QString& content,
                     const QString& messageJson);

    // The shown title and content: an empty content takes "sender: subject" titles apart.
    static QPair<QString, QString> displayedText(const QString& title, const QString& content);
    // The top-left corner the popup slides to, for the given available screen area and size.
    static QPoint restingPosition(const QRect& available, const QSize& size);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int closeTimerId = 0;
    Notifation notifier;
    QSoundEffect messageSound;
};
