/*
 * Checks the persistent settings store and the helpers around it: defaults of a fresh profile,
 * typed round trips, build-time settings, endpoint override files, host-in-domain matching, the
 * autostart entry, and the proxy password kept outside the store. Every test function reads and
 * writes the real store through Settings' static calls. For that reason init deletes the store
 * file and the autostart entry before each one, so no test sees values left by another. Two
 * private helpers read the autostart entry and the raw store text straight from disk, so the
 * checks do not rely on the code under test to read back its own writes.
 */
#include "app/AutoRun.h"
#include "app/ProxyPassword.h"
#include "app/ServiceEndpoints.h"
#include "app/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before every test function and again before each data row, so data-driven tests
    // also start each row from an empty store and no autostart entry.
    void init()
    {
        QFile::remove(Settings::storeFilePath());
        QFile::remove(AutoRun::entryFilePath());
    }

    void freshProfileDefaults()
    {
        const ServiceEndpoints& endpoints = ServiceEndpoints::current();
        QCOMPARE(Settings::defaultMainPage(), endpoints.serviceOrigin + QStringLiteral("/projects"));
        QCOMPARE(Settings::openSoftwareShortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
        QCOMPARE(Settings::quickActionShortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
        QCOMPARE(Settings::screenshotShortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+W")));
        QCOMPARE(Settings::updatePolicy(), 2);
        QVERIFY(!Settings::isCheckBrowser());
        QVERIFY(!Settings::isEnablePrivateDeployment());
        QVERIFY(Settings::isSinglePageMode());
        // The autostart key is expected to be absent in a fresh profile, not stored as false.
        QVERIFY(!Settings::hasSetting(QStringLiteral("General-Settings"), QStringLiteral("isAutoStart")));
        // With the key absent, generalValue returns the default it is given, here true.
        QCOMPARE(Settings::generalValue(QStringLiteral("isNotification"), true).toBool(), true);
    }

    void singlePageMode_data()
    {
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("singlePage");
        // Single-page mode is expected only when neither the tabs check nor the browser check is
        // on; turning on either one, or both, turns it off.
        QTest::newRow("neither") << false << false << true;
        QTest::newRow("tabs") << true << false << false;
        QTest::newRow("browser") << false << true << false;
        QTest::newRow("both") << true << true << false;
    }

    void singlePageMode()
    {
        QFETCH(bool, tabs);
        QFETCH(bool, browser);
        Settings::setGeneralValue(QStringLiteral("isCheckTabs"), tabs);
        Settings::setGeneralValue(QStringLiteral("isCheckBrowser"), browser);
        QTEST(Settings::isSinglePageMode(), "singlePage");
    }

    void valuesKeepTheirTypeAndAreSeenByTheNextRead()
    {
        // 0.8 is a double and 5'000'000'000 exceeds the 32-bit int range of about 2.1 billion, so
        // reading both back checks that neither value is narrowed on the way through the store.
        Settings::saveWebPageZoomSize(0.8);
        Settings::setSettingValue(QStringLiteral("softwareupdate"), QStringLiteral("lastversionsize"),
                                  qint64(5'000'000'000));
        QCOMPARE(Settings::generalValue(QStringLiteral("webPageZoomSize")).toDouble(), 0.8);
        QCOMPARE(Settings::settingValue(QStringLiteral("softwareupdate"), QStringLiteral("lastversionsize"))
                     .toLongLong(),
                 qint64(5'000'000'000));
        // Shortcuts are stored as the key sequence's text form; openSoftwareShortcut is expected
        // to parse that text back into the same sequence on the very next read.
        Settings::setSettingValue(QStringLiteral("zqglobalshortcut"), QStringLiteral("opensoftware"),
                                  QKeySequence(QStringLiteral("Ctrl+Shift+F5")).toString());
        QCOMPARE(Settings::openSoftwareShortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F5")));
    }

    void bothNameSpellingsReachOneStore()
    {
        // The update checker opens the store through the application's capitalised names.
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvana"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorvana"));
        Settings::setGeneralValue(QStringLiteral("isNotificationSound"), true);
        // The capitalised names still lead to the lower-case path, so the same store file is used
        // whichever spelling the application names carry.
        QVERIFY(Settings::openStore()->fileName().endsWith(QStringLiteral("/quorvana/quorvana.conf")));
        // storeFilePath, which init removes, must name the same file that openStore opens,
        // otherwise init would leave stale values behind.
        QCOMPARE(Settings::storeFilePath(), Settings::openStore()->fileName());
    }

    void buildSetting()
    {
        // readBuildSetting reads a group and key pair from settings fixed at build time, not from
        // the user store that init clears.
        const QString expected =
            ServiceEndpoints::current().updateCdnBase + QStringLiteral("/windows/570.xml");
        QCOMPARE(
            Settings::readBuildSetting(QStringLiteral("Update"), QStringLiteral("updateSvrAddr")).toString(),
            expected);
        // A key absent from the build settings yields the default passed in, here "x".
        QCOMPARE(Settings::readBuildSetting(QStringLiteral("Update"), QStringLiteral("absent"),
                                            QStringLiteral("x"))
                     .toString(),
                 QStringLiteral("x"));
    }

    void endpointOverrideFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("endpoints.ini"));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QStringLiteral("serviceOrigin"), QStringLiteral("http://127.0.0.1:1234"));
            file.setValue(QStringLiteral("accountHost"), QStringLiteral("login.example"));
        }
        const ServiceEndpoints endpoints = ServiceEndpoints::fromOverrideFile(path);
        QCOMPARE(endpoints.serviceOrigin, QStringLiteral("http://127.0.0.1:1234"));
        QCOMPARE(endpoints.accountHost, QStringLiteral("login.example"));
        // Keys the file leaves out, such as helpUrl, fall back to the build defaults one key at a
        // time.
        QCOMPARE(endpoints.helpUrl, ServiceEndpoints::buildDefaults().helpUrl);
        // A file that does not exist yields the build defaults unchanged.
        QCOMPARE(
            ServiceEndpoints::fromOverrideFile(dir.filePath(QStringLiteral("missing.ini"))).serviceOrigin,
            ServiceEndpoints::buildDefaults().serviceOrigin);
    }

    void hostWithinDomain_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("within");
        // Matching ignores letter case and needs a dot boundary: a sub-domain is within, but a
        // host that only shares a suffix without the dot, or only starts with the domain, is not.
        // An empty host or an empty domain is expected not to match.
        QTest::newRow("equal") << "example.com"
                               << "example.com" << true;
        QTest::newRow("sub-domain") << "app.example.com"
                                    << "example.com" << true;
        QTest::newRow("case") << "App.Example.COM"
                              << "example.com" << true;
        QTest::newRow("suffix without dot") << "badexample.com"
                                            << "example.com" << false;
        QTest::newRow("domain as prefix") << "example.com.evil.net"
                                          << "example.com" << false;
        QTest::newRow("empty host") << ""
                                    << "example.com" << false;
        QTest::newRow("empty domain") << "example.com"
                                      << "" << false;
    }

    void hostWithinDomain()
    {
        QFETCH(QString, host);
        QFETCH(QString, domain);
        QTEST(isHostWithinDomain(host, domain), "within");
    }

    void autoRunEntryIsKeptWhenSwitchedOff()
    {
        // The path contains a space, so the Exec value is expected in double quotes; the later
        // path without a space is written unquoted.
        const QString executable = QStringLiteral("/opt/Quorvana Client/Quorvana");
        QVERIFY(AutoRun::setAutoRun(true, executable));
        QCOMPARE(readEntry().value(QStringLiteral("Exec")),
                 QStringLiteral("\"/opt/Quorvana Client/Quorvana\""));
        QCOMPARE(readEntry().value(QStringLiteral("Hidden")), QStringLiteral("false"));

        // Switching autostart off keeps the entry file, empties Exec and sets Hidden=true instead
        // of deleting the file.
        QVERIFY(AutoRun::setAutoRun(false, executable));
        QVERIFY(QFile::exists(AutoRun::entryFilePath()));
        QCOMPARE(readEntry().value(QStringLiteral("Exec")), QString());
        QCOMPARE(readEntry().value(QStringLiteral("Hidden")), QStringLiteral("true"));

        QVERIFY(AutoRun::setAutoRun(true, QStringLiteral("/usr/bin/Quorvana")));
        QCOMPARE(readEntry().value(QStringLiteral("Exec")), QStringLiteral("/usr/bin/Quorvana"));
    }

    void proxyPasswordIsKeptOutOfTheStore()
    {
        // The secret holds '=', a space and double quotes, which the store's format would have to
        // escape. The check then searches the raw store text for only its first four characters,
        // so no escaped form can hide it.
        const QString secret = QStringLiteral("s3cr=t \"pass\"");
        QVERIFY(ProxyPassword::write(secret));
        QCOMPARE(ProxyPassword::read(), secret);
        QVERIFY(!storeFileText().contains(QStringLiteral("s3cr")));
    }

    void clearTextPasswordOfOlderVersionsIsReadThenReplaced()
    {
        // A clear-text value under Web-Proxy/Password is still read; writing it back through write
        // removes the clear text from the store while read keeps returning the same password.
        Settings::setSettingValue(QStringLiteral("Web-Proxy"), QStringLiteral("Password"),
                                  QStringLiteral("legacy-pw"));
        QCOMPARE(ProxyPassword::read(), QStringLiteral("legacy-pw"));
        QVERIFY(ProxyPassword::write(ProxyPassword::read()));
        QVERIFY(!storeFileText().contains(QStringLiteral("legacy-pw")));
        QCOMPARE(ProxyPassword::read(), QStringLiteral("legacy-pw"));
    }

private:
    // Parses the autostart entry as key=value lines and splits each at the first '=', so a value
    // may itself contain '='. Lines with no '=', or with '=' in the first place, such as a section
    // header, are skipped. A missing or unreadable file gives an empty hash, whose value() returns
    // an empty string.
    static QHash<QString, QString> readEntry()
    {
        QFile file(AutoRun::entryFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QHash<QString, QString> entry;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const int equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                entry.insert(line.left(equals), line.mid(equals + 1));
        }
        return entry;
    }

    // Returns the store file's raw text, or an empty string when the file cannot be opened, so the
    // absence checks also hold when no store file exists yet.
    static QString storeFileText()
    {
        QFile file(Settings::storeFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is enough because these tests build no
// widgets.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
