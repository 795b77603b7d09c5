#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class MainWindow;
class QWebEnginePage;
class StandinProcess;

namespace TestKit {

// Processes events until the condition holds or the time is up; returns the condition's value.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// A plain HTTP request that never goes through the application proxy.
QByteArray httpRequest(const QByteArray& verb, const QUrl& url, int* status = nullptr);

// Runs a script in the page and waits for its result.
QVariant runJavaScript(QWebEnginePage* page, const QString& script, int timeoutMs = 10000);
// Waits until the script's result in the page is true.
bool waitForPageCondition(QWebEnginePage* page, const QString& script, int timeoutMs = 15000);

// The client's settings file, read fresh.
std::unique_ptr<QSettings> readSettingsFile();
QString settingsFileText();

// In the client's application object: points it at the stand-in, sets up the browser engine,
// opens the main window and waits until the start page has loaded. Null if it did not load.
MainWindow* openMainWindow(const StandinProcess& standin);

// Answers the next message box with the button, keeping its text; for modal boxes that a step of
// the test opens.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr);
// Types the path into the next file dialog and accepts it; an empty path cancels the dialog.
void answerNextFileDialog(const QString& path);

// Starts the client program (QUORVANA_CLIENT) with this process's environment plus `extra`.
std::unique_ptr<QProcess> startClient(const QStringList& arguments = {},
                                      const QProcessEnvironment& extra = {});

} // namespace TestKit

// A test main for tests that need the client's own application object; the object exists before
// the test object, as in the client.
#define QUORVANA_APPLICATION_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        WebApplication application(argc, argv);                                                              \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
