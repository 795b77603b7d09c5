/*
 * Writes a per-user XDG autostart desktop file. When switched on, the file launches the given
 * executable; when switched off, it stays in place, hidden and with an empty command. The
 * one-argument setAutoRun resolves the running program's absolute path and passes it to the
 * two-argument form. That form creates the autostart directory, builds the entry text with
 * quotedExecArgument supplying the Exec value, and replaces the file through QSaveFile.
 */
#include "app/AutoRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace AutoRun {

namespace {

// Quoting of the Exec key: arguments with reserved characters go in double quotes, and inside
// them the characters ", `, $ and \ are escaped with a backslash.
QString quotedExecArgument(const QString& path)
{
    // Any of these characters in the path forces quoting; a path such as /opt/app/bin/client
    // contains none and is written unchanged.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    const bool needsQuotes =
        std::any_of(path.cbegin(), path.cend(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return path;
    QString quoted;
    for (QChar c : path) {
        // Example: /home/a b/x$y is quoted because of the space, and the dollar gains a backslash,
        // giving "/home/a b/x\$y".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A literal percent sign is written twice in the Exec key.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString entryFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Quorvana.desktop");
}

bool setAutoRun(bool on)
{
    return setAutoRun(on, QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
}

bool setAutoRun(bool on, const QString& executablePath)
{
    const QString path = entryFilePath();
    // mkpath also succeeds when the directory already exists; only a failure to create it stops
    // before anything is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;

    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Quorvana\n"
                                   "Comment=Team collaboration\n");
    if (on) {
        entry +=
            QStringLiteral("Exec=") + quotedExecArgument(executablePath) + QStringLiteral("\nHidden=false\n");
    } else {
        entry += QStringLiteral("Exec=\nHidden=true\n");
    }

    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves any
    // earlier entry intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}

} // namespace AutoRun
