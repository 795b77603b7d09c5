/*
 * Starts a screen capture for page script, but only while the owning page shows a service page and
 * an application instance exists.
 */
#include "browser/screenshotscript.h"

#include "app/WebApplication.h"
#include "browser/WebScriptExtension.h"

#include <QWebEnginePage>

screenshotscript::screenshotscript(QWebEnginePage* page)
    : QObject(page)
    , page(page)
{}

void screenshotscript::startScreenShot()
{
    if (!WebScriptExtension::isServicePage(page->url()))
        return;
    if (auto* application = WebApplication::instance())
        application->launchScreenshot();
}
