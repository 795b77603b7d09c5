#include "kit/AudioCapture.h"

#include "kit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace {

const QString sinkName = QStringLiteral("quorvana_null");
// The recording's layout, fixed so that the raw file can be read without a header.
constexpr int sampleRate = 44100;
constexpr int channels = 2;
constexpr qint64 bytesPerSecond = qint64(sampleRate) * channels * 2;

constexpr int startTimeoutMs = 10000;
constexpr int toolTimeoutMs = 5000;
constexpr int stopTimeoutMs = 5000;

} // namespace

AudioCapture::AudioCapture() = default;

AudioCapture::~AudioCapture()
{
    stopProcess(recorder);
    stopProcess(pacer);
    stopProcess(daemon);
    if (serverExported) {
        if (hadPreviousServer)
            qputenv("PULSE_SERVER", previousServer);
        else
            qunsetenv("PULSE_SERVER");
    }
}

QString AudioCapture::serverAddress() const
{
    return QStringLiteral("unix:") + path(QStringLiteral("native"));
}

bool AudioCapture::start()
{
    if (daemon.state() != QProcess::NotRunning) {
        qWarning("AudioCapture: already started");
        return false;
    }
    if (!dir.isValid()) {
        qWarning("AudioCapture: no temporary folder: %s", qPrintable(dir.errorString()));
        return false;
    }
    const QString socket = path(QStringLiteral("native"));
    // sockaddr_un holds 108 bytes, the terminating zero included.
    if (QFile::encodeName(socket).size() >= 108) {
        qWarning("AudioCapture: socket path too long: %s", qPrintable(socket));
        return false;
    }
    for (const char* name : {"home", "config", "runtime", "state"})
        QDir(dir.path()).mkpath(QLatin1String(name));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = clientEnvironment();
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    // An unreachable bus: on the session bus a second daemon dies on the taken org.PulseAudio1 name,
    // and with no address at all libdbus would autolaunch a bus of its own.
    const QString noBus = QStringLiteral("unix:path=") + path(QStringLiteral("no-bus"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), noBus);
    daemon.setProcessEnvironment(environment);
    daemon.setStandardInputFile(QProcess::nullDevice());
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.setStandardOutputFile(path(QStringLiteral("daemon.log")));
    // -n: no default script, so only these two modules load; no hardware, no other protocols.
    // Under root this still runs as a per-user daemon (with a warning), not in system mode.
    daemon.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--use-pid-file=no"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                  QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                  QStringLiteral("--no-cpu-limit"), QStringLiteral("--log-target=stderr"),
                  QStringLiteral("-L"),
                  QStringLiteral("module-null-sink sink_name=%1 format=s16le rate=%2 channels=%3")
                      .arg(sinkName)
                      .arg(sampleRate)
                      .arg(channels),
                  QStringLiteral("-L"),
                  QStringLiteral("module-native-protocol-unix socket=\"%1\" auth-anonymous=1").arg(socket)});
    if (!daemon.waitForStarted(toolTimeoutMs)) {
        qWarning("AudioCapture: cannot run pulseaudio: %s", qPrintable(daemon.errorString()));
        return false;
    }
    const bool answered = TestKit::waitUntil(
        [this] {
            return daemon.state() != QProcess::Running ||
                   runTool(QStringLiteral("pactl"), {QStringLiteral("info")});
        },
        startTimeoutMs);
    if (!answered || daemon.state() != QProcess::Running) {
        qWarning("AudioCapture: the PulseAudio daemon did not come up:\n%s",
                 qPrintable(logText(QStringLiteral("daemon.log"))));
        stopProcess(daemon);
        return false;
    }
    if (!runTool(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sinkName})) {
        qWarning("AudioCapture: cannot make %s the default sink", qPrintable(sinkName));
        stopProcess(daemon);
        return false;
    }
    // While nothing records, the null sink renders in blocks of two seconds, and a recorder that
    // connects gets nothing until the current block ends. A standing short-block stream keeps
    // every later recorder prompt.
    pacer.setProcessEnvironment(clientEnvironment());
    pacer.setStandardInputFile(QProcess::nullDevice());
    pacer.setStandardErrorFile(path(QStringLiteral("pacer.log")));
    pacer.start(QStringLiteral("parec"), recorderArguments());
    if (!pacer.waitForStarted(toolTimeoutMs) || !pacer.waitForReadyRead(startTimeoutMs)) {
        qWarning("AudioCapture: the sink's monitor delivers no audio: %s\n%s",
                 qPrintable(pacer.errorString()), qPrintable(logText(QStringLiteral("pacer.log"))));
        stopProcess(pacer);
        stopProcess(daemon);
        return false;
    }
    pacer.readAllStandardOutput();
    QObject::connect(&pacer, &QProcess::readyReadStandardOutput, &pacer,
                     [this] { pacer.readAllStandardOutput(); });

    if (!serverExported) {
        hadPreviousServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        previousServer = qgetenv("PULSE_SERVER");
        serverExported = true;
    }
    qputenv("PULSE_SERVER", serverAddress().toLocal8Bit());
    return true;
}

bool AudioCapture::startRecording()
{
    if (daemon.state() != QProcess::Running) {
        qWarning("AudioCapture: the daemon is not running");
        return false;
    }
    if (recorder.state() != QProcess::NotRunning) {
        qWarning("AudioCapture: already recording");
        return false;
    }
    const QString capture = path(QStringLiteral("capture.raw"));
    QFile::remove(capture);
    recorder.setProcessEnvironment(clientEnvironment());
    recorder.setStandardInputFile(QProcess::nullDevice());
    recorder.setStandardOutputFile(capture);
    recorder.setStandardErrorFile(path(QStringLiteral("recorder.log")));
    recorder.start(QStringLiteral("parec"), recorderArguments());
    if (!recorder.waitForStarted(toolTimeoutMs)) {
        qWarning("AudioCapture: cannot run parec: %s", qPrintable(recorder.errorString()));
        return false;
    }
    // The null sink plays silence while nothing else plays, so arriving bytes prove that the
    // stream is connected; sound played from now on is recorded from its first sample.
    const bool flowing = TestKit::waitUntil(
        [this] { return recordedBytes() > 0 || recorder.state() != QProcess::Running; }, startTimeoutMs);
    if (!flowing || recorder.state() != QProcess::Running) {
        qWarning("AudioCapture: the recorder delivers no audio:\n%s",
                 qPrintable(logText(QStringLiteral("recorder.log"))));
        stopProcess(recorder);
        return false;
    }
    return true;
}

double AudioCapture::stopRecordingAndMeasurePeak()
{
    if (recorder.state() != QProcess::Running) {
        qWarning("AudioCapture: not recording");
        return -1;
    }
    // A player may report the end of its sound while the sink still has some of it queued.
    if (!TestKit::waitUntil([this] { return !sinkIsPlaying(); }, startTimeoutMs))
        qWarning("AudioCapture: the sink is still playing; measuring what arrived so far");
    // A quarter second more of recorded audio flushes every fragment that was on its way.
    const qint64 target = recordedBytes() + bytesPerSecond / 4;
    TestKit::waitUntil([&] { return recordedBytes() >= target || recorder.state() != QProcess::Running; },
                       stopTimeoutMs);
    if (recorder.state() != QProcess::Running) {
        qWarning("AudioCapture: the recorder ended by itself");
        return -1;
    }
    stopProcess(recorder);

    QFile file(path(QStringLiteral("capture.raw")));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("AudioCapture: cannot read the recording: %s", qPrintable(file.errorString()));
        return -1;
    }
    const QByteArray data = file.readAll();
    if (data.size() < 2) {
        qWarning("AudioCapture: the recording is empty");
        return -1;
    }
    int peak = 0;
    for (int i = 0; i + 1 < data.size(); i += 2) {
        const int sample = qFromLittleEndian<qint16>(data.constData() + i);
        peak = std::max(peak, std::abs(sample));
    }
    return peak / 32768.0;
}

QProcessEnvironment AudioCapture::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    // The tools' cookie and client configuration stay in this capture's folder.
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    return environment;
}

QStringList AudioCapture::recorderArguments()
{
    // Small fragments: by default the server hands recorded audio over in blocks of about two
    // seconds, and whatever is still in the server when the recorder stops is lost.
    return {QStringLiteral("--device=%1.monitor").arg(sinkName),
            QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=%1").arg(sampleRate),
            QStringLiteral("--channels=%1").arg(channels),
            QStringLiteral("--latency-msec=20")};
}

bool AudioCapture::runTool(const QString& program, const QStringList& arguments, QByteArray* output) const
{
    QProcess tool;
    tool.setProcessEnvironment(clientEnvironment());
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForStarted(toolTimeoutMs)) {
        qWarning("AudioCapture: cannot run %s: %s", qPrintable(program), qPrintable(tool.errorString()));
        return false;
    }
    if (!tool.waitForFinished(toolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(stopTimeoutMs);
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool AudioCapture::sinkIsPlaying() const
{
    QByteArray listing;
    if (!runTool(QStringLiteral("pactl"),
                 {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &listing))
        return false;
    // Lines are "index, name, driver, sample format, state", separated by tabs.
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() >= 5 && QString::fromUtf8(fields.at(1)) == sinkName)
            return fields.last() == "RUNNING";
    }
    return false;
}

qint64 AudioCapture::recordedBytes() const
{
    return QFileInfo(path(QStringLiteral("capture.raw"))).size();
}

void AudioCapture::stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Both tools end cleanly on TERM.
    process.terminate();
    if (!process.waitForFinished(stopTimeoutMs)) {
        process.kill();
        process.waitForFinished(stopTimeoutMs);
    }
}

QString AudioCapture::logText(const QString& name) const
{
    QFile log(path(name));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}
