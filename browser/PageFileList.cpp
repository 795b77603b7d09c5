/*
 * Produces JavaScript snippets that keep the page's windowsalreadydownload array current and
 * announce each change through window.clientEvents.trigger with a 'fileDownloaded:' event name.
 * buildChannelPrelude has to run first in a page, since it declares the array and the channel
 * objects; the added, removed and cleared scripts then change that array in place. Every file key
 * passes through JavaScript::stringLiteral, so quotes or line breaks in a key stay inside the
 * literal.
 */
#include "browser/PageFileList.h"

#include "browser/JavaScriptString.h"

#include <QFile>

namespace PageFileList {

namespace {

QString fileEventLiteral(const QString& filekey)
{
    // For key k1 this gives the literal 'fileDownloaded:k1'.
    return JavaScript::stringLiteral(QStringLiteral("fileDownloaded:") + filekey);
}

} // namespace

QString buildChannelPrelude(const QStringList& completedKeys)
{
    // The qwebchannel.js client from the resources is inserted at %1, ahead of the new QWebChannel
    // call that depends on it.
    QFile client(QStringLiteral(":/html/qwebchannel.js"));
    client.open(QIODevice::ReadOnly);
    QString prelude =
        QStringLiteral(
            "var DurIdevuradaDar10=function(){};DurIdevuradaDar10.showNotification=function(text){};var "
            "ZqScreenshotD;var ZqAutoFill;(function() {%1new QWebChannel(qt.webChannelTransport, "
            "function(channel) {if(channel.objects.DurIdevuradaDar10){DurIdevuradaDar10=channel.objects."
            "DurIdevuradaDar10;ZqScreenshotD=channel.objects.zqscreenshot;ZqAutoFill=channel.objects."
            "zqautoFill;"
            "DurIdevuradaDar10.fileIsExist = function(filekey) {if (windowsalreadydownload.indexOf(filekey) "
            "> -1) "
            "{return 1;}; return 0;}}});})();window.Notification=function(){};window.Notification."
            "requestPermission =function(callback){callback('granted');};")
            .arg(QString::fromUtf8(client.readAll()));
    // Keys a and b give var windowsalreadydownload=['a','b','test']; the closing 'test' follows
    // the last comma, so an empty key list still yields ['test'].
    prelude += QStringLiteral("var windowsalreadydownload=[");
    for (const QString& key : completedKeys)
        prelude += JavaScript::stringLiteral(key) + QLatin1Char(',');
    prelude += QStringLiteral("'test'];");
    return prelude;
}

QString addedScript(const QString& filekey)
{
    return QStringLiteral("windowsalreadydownload.push(") + JavaScript::stringLiteral(filekey) +
           QStringLiteral(");window.clientEvents.trigger(") + fileEventLiteral(filekey) +
           QStringLiteral(");");
}

QString removedScript(const QString& filekey)
{
    // filter drops every entry equal to the key, so duplicate entries all go.
    return QStringLiteral("(function(key){windowsalreadydownload=windowsalreadydownload.filter("
                          "function(entry){return entry!==key;});})(") +
           JavaScript::stringLiteral(filekey) + QStringLiteral(");window.clientEvents.trigger(") +
           fileEventLiteral(filekey) + QStringLiteral(");");
}

QString clearedScript()
{
    // The array is copied before being reset to ['1'], so one event still fires for each key that
    // was in it.
    return QStringLiteral("function clientCleanUp(){ var cy=windowsalreadydownload.concat(); "
                          "windowsalreadydownload=['1'];for (var i = 0; i < cy.length; i++) "
                          "{window.clientEvents.trigger('fileDownloaded:'+cy[i]); };}clientCleanUp();");
}

} // namespace PageFileList
