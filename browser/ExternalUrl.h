#pragma once

class QUrl;

namespace ExternalUrl {

// Links from page content reach the desktop's URL handler only for these schemes.
bool isAllowed(const QUrl& url);
// Hands the URL to the desktop's URL handler when allowed; returns whether it was handed over.
bool open(const QUrl& url);

} // namespace ExternalUrl
