/*
 * Provides the outside service addresses as build-time defaults, optionally overlaid field by
 * field from an INI file named by an environment variable. The result is cached in a
 * function-local static on first access. isHostWithinDomain checks a host name against a domain on
 * label boundaries.
 */
#include "app/ServiceEndpoints.h"

#include "app/ServiceEndpointsDefaults.h"

#include <QSettings>

ServiceEndpoints ServiceEndpoints::buildDefaults()
{
    return {
        QStringLiteral(QUORVANA_DEFAULT_SERVICE_ORIGIN),  QStringLiteral(QUORVANA_DEFAULT_ACCOUNT_HOST),
        QStringLiteral(QUORVANA_DEFAULT_SERVICE_DOMAIN),  QStringLiteral(QUORVANA_DEFAULT_HELP_URL),
        QStringLiteral(QUORVANA_DEFAULT_UPDATE_CDN_BASE), QStringLiteral(QUORVANA_DEFAULT_INTEGRATION_BASE),
        QStringLiteral(QUORVANA_DEFAULT_PROXY_TEST_URL)};
}

ServiceEndpoints ServiceEndpoints::fromOverrideFile(const QString& iniPath)
{
    ServiceEndpoints endpoints = buildDefaults();
    const QSettings file(iniPath, QSettings::IniFormat);
    // Each field's current value is the fallback, so a key absent from the file keeps its build
    // default.
    const auto read = [&file](const char* key, QString& field) {
        field = file.value(QLatin1String(key), field).toString();
    };
    read("serviceOrigin", endpoints.serviceOrigin);
    read("accountHost", endpoints.accountHost);
    read("serviceDomain", endpoints.serviceDomain);
    read("helpUrl", endpoints.helpUrl);
    read("updateCdnBase", endpoints.updateCdnBase);
    read("integrationBase", endpoints.integrationBase);
    read("proxyTestUrl", endpoints.proxyTestUrl);
    return endpoints;
}

const ServiceEndpoints& ServiceEndpoints::current()
{
    // The static is initialised once, thread-safely under C++ rules, so setting the environment
    // variable later has no effect.
    static const ServiceEndpoints endpoints = [] {
        const QString overridePath = qEnvironmentVariable("QUORVANA_ENDPOINTS");
        return overridePath.isEmpty() ? buildDefaults() : fromOverrideFile(overridePath);
    }();
    return endpoints;
}

bool isHostWithinDomain(const QString& host, const QString& domain)
{
    // An empty host or domain never matches.
    if (host.isEmpty() || domain.isEmpty())
        return false;
    // The leading dot keeps to label boundaries: with domain example.org, a.example.org matches
    // but badexample.org does not.
    return host.compare(domain, Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}
