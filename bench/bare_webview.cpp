// The least a one-view Qt WebEngine program can do: the baseline the client's start-up time and
// memory are compared with.
//
//   bench_bare_webview <url>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <url>\n", argv[0]);
        return 2;
    }
    // The client does the same for the superuser, whose engine sandbox cannot start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QApplication application(argc, argv);
    QWebEngineView view;
    // The client's fresh main window size, so both render the same number of pixels.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    view.resize(int(available.width() * 0.9), int(available.height() * 0.9));
    view.move((available.width() - view.width()) / 2, (available.height() - view.height()) / 2);
    view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    view.show();
    return application.exec();
}
