#pragma once

#include <QString>
#include <QStringList>

// The HTTP identity the embedded browser presents to the service.
namespace BrowserIdentity {

// The first language alone, then each further one with a weight falling in equal steps.
QString acceptLanguage(const QStringList& uiLanguages);
// Drops the engine's own product token, whatever its version, and appends the client's.
QString userAgent(const QString& engineUserAgent, const QString& applicationVersion);

} // namespace BrowserIdentity
