#pragma once

#include <QObject>

class QWebEnginePage;

// What page script reaches as ZqScreenshotD: starting a screen capture, for pages of the service.
class screenshotscript : public QObject {
    Q_OBJECT

public:
    explicit screenshotscript(QWebEnginePage* page);

public slots:
    void startScreenShot();

private:
    QWebEnginePage* page = nullptr;
};
