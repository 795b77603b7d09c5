#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A private PulseAudio daemon whose only output is a null sink, and a recorder of that sink, so
// that a test can prove that sound was really played. Create one per test program, and call
// start() before anything in the process touches Qt Multimedia: the PulseAudio client library
// reads PULSE_SERVER once, when it first connects.
class AudioCapture {
public:
    AudioCapture();
    ~AudioCapture();

    // Starts the daemon, makes the null sink the default one and points this process (and the
    // programs it starts later) at it through PULSE_SERVER.
    bool start();
    // Starts recording what the null sink plays; returns once recorded audio arrives.
    bool startRecording();
    // Lets the sink finish playing, stops the recorder and returns the peak absolute sample
    // value of the recording, from 0 to 1; -1 on failure.
    double stopRecordingAndMeasurePeak();

    // The address that PulseAudio clients use for this daemon, "unix:<socket>".
    QString serverAddress() const;

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    QProcessEnvironment clientEnvironment() const;
    static QStringList recorderArguments();
    // Runs a PulseAudio tool against the daemon; false unless it exits with 0 in time.
    bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;
    bool sinkIsPlaying() const;
    qint64 recordedBytes() const;
    void stopProcess(QProcess& process);
    // A log file of this capture's folder, for a failure message.
    QString logText(const QString& name) const;

    QTemporaryDir dir;
    QProcess daemon;
    QProcess pacer;
    QProcess recorder;
    QByteArray previousServer;
    bool hadPreviousServer = false;
    bool serverExported = false;
};
