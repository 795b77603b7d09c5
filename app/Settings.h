#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// Every access opens the store, reads or writes, and closes it again, so a value written anywhere
// is seen by the next read anywhere in the process.
namespace Settings {

// The one per-user store. Both spellings of the organisation and application names resolve here.
std::unique_ptr<QSettings> openStore();
QString storeFilePath();

QVariant settingValue(const QString& group, const QString& key, const QVariant& defaultValue = {});
void setSettingValue(const QString& group, const QString& key, const QVariant& value);
bool hasSetting(const QString& group, const QString& key);
QVariant generalValue(const QString& key, const QVariant& defaultValue = {});
void setGeneralValue(const QString& key, const QVariant& value);
void saveWebPageZoomSize(double factor);

// Reads the read-only build resource ":/resource/setting.ini".
QVariant readBuildSetting(const QString& group, const QString& key, const QVariant& defaultValue = {});

bool isChineseLocale();
QString serviceOriginUrl();
QString defaultMainPage();
QKeySequence openSoftwareShortcut();
QKeySequence quickActionShortcut();
QKeySequence screenshotShortcut();
int updatePolicy();
bool isCheckBrowser();
bool isEnablePrivateDeployment();
bool isSinglePageMode();

} // namespace Settings
