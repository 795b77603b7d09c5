/*
 * Builds the Accept-Language and User-Agent header values that the embedded browser sends.
 */
#include "app/BrowserIdentity.h"

#include <QRegularExpression>

namespace BrowserIdentity {

QString acceptLanguage(const QStringList& reportedLanguages)
{
    // The C and POSIX locales name no language; a header of "C" would mean nothing to a server.
    QStringList uiLanguages = reportedLanguages;
    uiLanguages.removeAll(QStringLiteral("C"));
    uiLanguages.removeAll(QStringLiteral("POSIX"));
    // An empty list, or one holding only C or POSIX, falls back to en-US.
    if (uiLanguages.isEmpty())
        return QStringLiteral("en-US");
    QString header = uiLanguages.first();
    // Example: with three languages the step is 0.33, giving "first,second;q=0.67,third;q=0.33";
    // with one language the loop never runs and the header is that language alone.
    const float step = 1.0f / float(uiLanguages.size());
    float quality = 1.0f - step;
    for (int i = 1; i < uiLanguages.size(); ++i) {
        header +=
            QLatin1Char(',') + uiLanguages.at(i) + QStringLiteral(";q=") + QString::number(quality, 'f', 2);
        quality -= step;
    }
    return header;
}

QString userAgent(const QString& engineUserAgent, const QString& applicationVersion)
{
    static const QRegularExpression engineToken(QStringLiteral("QtWebEngine/[^ ]*"));
    QString agent = engineUserAgent;
    agent.remove(engineToken);
    return agent + QStringLiteral(" Quorvana/") + applicationVersion;
}

} // namespace BrowserIdentity
