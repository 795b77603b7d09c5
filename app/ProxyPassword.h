#pragma once

#include <QString>

// The proxy password is kept in the desktop's secret storage; the settings key Web-Proxy/Password
// only holds a marker that says so. A clear-text value left there by an older version is still
// honoured until the next save replaces it.
namespace ProxyPassword {

QString read();
// Returns false when no secret storage could take the password; nothing is written in clear then.
bool write(const QString& password);

} // namespace ProxyPassword
