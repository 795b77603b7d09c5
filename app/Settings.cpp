/*
 * Wraps one native per-user QSettings store in group-scoped get and set helpers, each of which
 * opens a fresh store object. Typed accessors on top serve the values the client reads. Defaults
 * come from the service endpoints, a build-time INI file in the resources, or literals, and apply
 * only when a key is missing.
 */
#include "app/Settings.h"

#include "app/ServiceEndpoints.h"
#include "app/SettingsKeys.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>

namespace Settings {

namespace {

const QString StoreName = QStringLiteral("quorvana");
const QString ShortcutGroup = QStringLiteral("zqglobalshortcut");

// Shortcuts are stored as native text, and the default text is parsed the same way when nothing is
// stored.
QKeySequence storedShortcut(const QString& key, const QString& defaultText)
{
    return QKeySequence::fromString(settingValue(ShortcutGroup, key, defaultText).toString(),
                                    QKeySequence::NativeText);
}

} // namespace

std::unique_ptr<QSettings> openStore()
{
    // Lower-case names on purpose: the store is shared with older versions and with the crash
    // reporter, and case-sensitive file systems must not split it in two.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, StoreName, StoreName);
}

QString storeFilePath()
{
    return openStore()->fileName();
}

QVariant settingValue(const QString& group, const QString& key, const QVariant& defaultValue)
{
    // Each call opens its own store, so the beginGroup here scopes only this object and no group
    // state carries over between calls.
    auto store = openStore();
    store->beginGroup(group);
    return store->value(key, defaultValue);
}

void setSettingValue(const QString& group, const QString& key, const QVariant& value)
{
    auto store = openStore();
    store->beginGroup(group);
    // No explicit sync: QSettings writes pending changes when the store object is destroyed at
    // return.
    store->setValue(key, value);
}

bool hasSetting(const QString& group, const QString& key)
{
    auto store = openStore();
    store->beginGroup(group);
    return store->contains(key);
}

QVariant generalValue(const QString& key, const QVariant& defaultValue)
{
    return settingValue(SettingsKeys::GeneralGroup, key, defaultValue);
}

void setGeneralValue(const QString& key, const QVariant& value)
{
    setSettingValue(SettingsKeys::GeneralGroup, key, value);
}

void saveWebPageZoomSize(double factor)
{
    setGeneralValue(QStringLiteral("webPageZoomSize"), factor);
}

QVariant readBuildSetting(const QString& group, const QString& key, const QVariant& defaultValue)
{
    // Read-only values built into the resources, kept apart from the user store, which is never
    // consulted here.
    QSettings buildSettings(QStringLiteral(":/resource/setting.ini"), QSettings::IniFormat);
    buildSettings.beginGroup(group);
    return buildSettings.value(key, defaultValue);
}

bool isChineseLocale()
{
    return QLocale::system().language() == QLocale::Chinese;
}

QString serviceOriginUrl()
{
    return ServiceEndpoints::current().serviceOrigin;
}

QString defaultMainPage()
{
    // Without a stored page, the default is the service origin with /projects appended.
    return settingValue(SettingsKeys::OtherGroup, SettingsKeys::DefaultMainPage,
                        QString(ServiceEndpoints::current().serviceOrigin + QStringLiteral("/projects")))
        .toString();
}

QKeySequence openSoftwareShortcut()
{
    return storedShortcut(QStringLiteral("opensoftware"), QStringLiteral("Ctrl+Alt+Q"));
}

QKeySequence quickActionShortcut()
{
    return storedShortcut(QStringLiteral("quickaction"), QStringLiteral("Ctrl+Alt+C"));
}

QKeySequence screenshotShortcut()
{
    return storedShortcut(QStringLiteral("screenshortcut"), QStringLiteral("Ctrl+Alt+W"));
}

int updatePolicy()
{
    // Kept in its own group; 2 is returned when nothing is stored.
    return settingValue(QStringLiteral("softwareupdate"), QStringLiteral("updatepolicy"), 2).toInt();
}

bool isCheckBrowser()
{
    return generalValue(QStringLiteral("isCheckBrowser"), false).toBool();
}

bool isEnablePrivateDeployment()
{
    return settingValue(SettingsKeys::OtherGroup, QStringLiteral("isEnablePrivateDeployment"), false)
        .toBool();
}

bool isSinglePageMode()
{
    // Browser mode overrides the tabs switch: single-page mode holds only when both are off.
    return !isCheckBrowser() && !generalValue(QStringLiteral("isCheckTabs"), false).toBool();
}

} // namespace Settings
