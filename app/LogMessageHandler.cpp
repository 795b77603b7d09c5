#include "app/LogMessageHandler.h"

#include "app/Settings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTextCodec>

namespace {

QMutex& recordLock()
{
    static QMutex lock;
    return lock;
}

int recordCount = 0;

// The store itself may log while a message is recorded; such a nested message is dropped rather
// than waiting for the lock its own thread holds.
thread_local bool recordingOnThisThread = false;

// Messages from the platform layer may come in the local 8-bit encoding.
QString throughLocalEncoding(const QString& message)
{
    return QString::fromUtf8(message.toLocal8Bit());
}

} // namespace

void logMessageHandler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    const QString text = throughLocalEncoding(message);
    const QString file = context.file ? QString::fromUtf8(context.file) : QString();
    if (file.contains(QLatin1String(".js")))
        return;
    const QString function = context.function ? QString::fromUtf8(context.function) : QString();

    if (recordingOnThisThread)
        return;
    QMutexLocker locker(&recordLock());
    if (recordCount >= LogMessageRecorder::MaxRecordsPerRun)
        return;
    recordingOnThisThread = true;

    auto store = Settings::openStore();
    store->beginGroup(QStringLiteral("directxinfo"));
    const QString key = QStringLiteral("directxversion");
    if (recordCount == 0)
        store->setValue(key, QString());
    const QString record = QLatin1Char('[') + QString::number(recordCount) + QLatin1Char(']') + text +
                           QLatin1Char('-') + file + QLatin1Char('-') + function;
    store->setValue(key, QString(store->value(key).toString() + record));
    store->endGroup();
    store->sync();
    ++recordCount;
    recordingOnThisThread = false;
}

namespace LogMessageRecorder {

void resetForTesting()
{
    QMutexLocker locker(&recordLock());
    recordCount = 0;
}

} // namespace LogMessageRecorder
