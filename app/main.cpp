#include "app/LogMessageHandler.h"
#include "app/RenderingMode.h"
#include "app/Settings.h"
#include "app/WebApplication.h"

#include <unistd.h>

int main(int argc, char* argv[])
{
    qInstallMessageHandler(logMessageHandler);
    qputenv("QT_LOGGING_RULES", "qt.qpa.gl=true");

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool isSoftwareRender = Settings::generalValue(QStringLiteral("isSoftwareRender"), false).toBool();
    RenderingMode::choose(arguments, isSoftwareRender).apply();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    // The browser engine's sandbox cannot start for the superuser; without this it would not start
    // at all.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    int result = 0;
    {
        WebApplication application(argc, argv);
        // Crash capture is installed here, before anything else can fail, unless the client runs
        // against a private deployment.
        if (application.isFirstInstance()) {
            application.initWebEngine();
            application.newMainWindow();
            application.loadUrl();
            result = application.exec();
        }
    }
    return result;
}
