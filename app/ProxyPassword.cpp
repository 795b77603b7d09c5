/*
 * Keeps the proxy password in the system keychain and leaves only a marker string in the settings
 * store; a read that finds the marker fetches the password from the keychain. runJob drives each
 * asynchronous keychain job to its end on a local event loop, bounded by a timeout.
 */
#include "app/ProxyPassword.h"

#include "app/Settings.h"

#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

namespace ProxyPassword {

namespace {

const QString Group = QStringLiteral("Web-Proxy");
const QString Key = QStringLiteral("Password");
const QString KeychainService = QStringLiteral("Quorvana");
const QString KeychainKey = QStringLiteral("Web-Proxy/Password");
const QString Marker = QStringLiteral("secret-service:Quorvana/Web-Proxy/Password");

// A secret service that does not answer must not freeze the client.
constexpr int KeychainTimeoutMs = 10000;

bool runJob(QKeychain::Job& job)
{
    // Auto-delete is off because the jobs live on the caller's stack; deleting them on finish
    // would free memory the caller still uses.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(KeychainTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back while waiting, so the window cannot be acted on during the keychain
    // call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

QString read()
{
    const QString stored = Settings::settingValue(Group, Key, QString()).toString();
    // Any value other than the marker, including an empty one, is returned as stored; only the
    // marker leads to a keychain read.
    if (stored != Marker)
        return stored;

    QKeychain::ReadPasswordJob job(KeychainService);
    job.setKey(KeychainKey);
    return runJob(job) ? job.textData() : QString();
}

bool write(const QString& password)
{
    // An empty password clears both places; the delete's result is ignored, so clearing always
    // reports success.
    if (password.isEmpty()) {
        QKeychain::DeletePasswordJob job(KeychainService);
        job.setKey(KeychainKey);
        runJob(job);
        Settings::setSettingValue(Group, Key, QString());
        return true;
    }

    QKeychain::WritePasswordJob job(KeychainService);
    job.setKey(KeychainKey);
    job.setTextData(password);
    if (!runJob(job))
        return false;
    // The marker is written only after the keychain has accepted the password.
    Settings::setSettingValue(Group, Key, Marker);
    return true;
}

} // namespace ProxyPassword
