#pragma once

#include <QString>

// Addresses of the outside services, fixed at build time. For development and tests, the
// environment variable QUORVANA_ENDPOINTS may name an INI file with the same field names; it is
// read once, at the first use.
struct ServiceEndpoints {
    QString serviceOrigin;
    QString accountHost;
    QString serviceDomain;
    QString helpUrl;
    QString updateCdnBase;
    QString integrationBase;
    QString proxyTestUrl;

    static ServiceEndpoints buildDefaults();
    // The build defaults with every field present in the INI file replaced.
    static ServiceEndpoints fromOverrideFile(const QString& iniPath);
    static const ServiceEndpoints& current();
};

// True when host equals domain or ends in "." + domain. Host names compare without regard to case.
bool isHostWithinDomain(const QString& host, const QString& domain);
