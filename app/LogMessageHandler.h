#pragma once

#include <QtGlobal>

// Records the first messages of a run (the graphics diagnostics among them) in the settings store,
// group directxinfo, for the crash reporter. Nothing is printed. Safe to call from any thread.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

namespace LogMessageRecorder {

constexpr int MaxRecordsPerRun = 15;

// Starts a new run: the next message recorded is record 0 again. For tests only; a process
// records one run.
void resetForTesting();

} // namespace LogMessageRecorder
