/*
 * Test helpers built on waitUntil, which polls a condition while running the Qt event loop, so
 * signals, network replies and page callbacks still arrive during the wait. httpRequest reaches
 * servers directly, and runJavaScript and waitForPageCondition query a web page. The settings
 * helpers read the client's store file. openMainWindow brings up the client's window against a
 * StandinProcess, the answer helpers respond to modal dialogs by polling for them, and startClient
 * launches the client as a separate program.
 */
#include "kit/TestKit.h"

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "kit/StandinProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>

namespace TestKit {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so a condition already true succeeds even with
    // a zero time-out, and one that turns true during the last event pass still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The short sleep keeps the loop from spinning when no events are pending.
        QThread::msleep(20);
    }
    return true;
}

QByteArray httpRequest(const QByteArray& verb, const QUrl& url, int* status)
{
    QNetworkAccessManager manager;
    // NoProxy bypasses any application-wide proxy the client set up, so test traffic to the
    // service never reaches a proxy.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.sendCustomRequest(QNetworkRequest(url), verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop also quits after ten seconds; a reply still unfinished then gives whatever body it
    // has, and status becomes 0 if no status code arrived.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

QVariant runJavaScript(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    // The answer may come after a time-out, so it goes to state the callback shares.
    struct Answer {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    // guard turns null if the page is destroyed, which ends the wait instead of waiting for an
    // answer that cannot come.
    QPointer<QWebEnginePage> guard(page);
    page->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    waitUntil([&] { return answer->done || !guard; }, timeoutMs);
    // On time-out or a destroyed page this is an invalid QVariant, which waitForPageCondition
    // reads as false.
    return answer->value;
}

bool waitForPageCondition(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    // Each try waits at most two seconds for its script, so one hung evaluation costs a single try
    // rather than the whole time-out.
    return waitUntil([&] { return runJavaScript(page, script, 2000).toBool(); }, timeoutMs);
}

std::unique_ptr<QSettings> readSettingsFile()
{
    // Opens the store file in INI format as a new object each call; the caller owns it.
    return std::make_unique<QSettings>(Settings::storeFilePath(), QSettings::IniFormat);
}

QString settingsFileText()
{
    QFile file(Settings::storeFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

MainWindow* openMainWindow(const StandinProcess& standin)
{
    // Runs first, so the endpoints variable is already set when the engine and window are created.
    standin.useForClient();
    WebApplication* application = WebApplication::instance();
    application->initWebEngine();
    MainWindow* window = application->newMainWindow();
    application->loadUrl();
    // Waits for the first load beacon; on time-out the result is null, though the window stays
    // open.
    return standin.waitForLoadBeacons(1) ? window : nullptr;
}

namespace {

// Calls the answer with the first modal widget of type T that shows, then stops looking.
template <typename T> void answerNextModal(std::function<void(T*)> answer)
{
    // Parented to the application object so it outlives this call; it polls every 50 ms until a
    // matching dialog shows.
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A modal widget of another type, or one not yet visible, leaves the timer running for the
        // next tick.
        if (!dialog || !dialog->isVisible())
            return;
        // deleteLater, since this slot runs from the timer's own signal; the timer is gone after
        // this answer, so it answers one dialog only.
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(50);
}

} // namespace

void answerNextMessageBox(QMessageBox::StandardButton button, QString* text)
{
    answerNextModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text)
            *text = box->text();
        // The text is read before the click, while the box is still open; clicking its own button
        // closes it as a user would.
        box->button(button)->click();
    });
}

void answerNextFileDialog(const QString& path)
{
    answerNextModal<QFileDialog>([path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            // An empty path rejects the dialog, as Cancel would.
            dialog->reject();
            return;
        }
        // Typed as a user would; the dialog's own start-up selection cannot override it.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

std::unique_ptr<QProcess> startClient(const QStringList& arguments, const QProcessEnvironment& extra)
{
    auto client = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Entries in extra overwrite system variables of the same name.
    environment.insert(extra);
    client->setProcessEnvironment(environment);
    // The client's standard output and error go straight to this test's own output.
    client->setProcessChannelMode(QProcess::ForwardedChannels);
    client->start(qEnvironmentVariable("QUORVANA_CLIENT"), arguments);
    // The caller can check state() to see whether the client started within five seconds.
    client->waitForStarted(5000);
    return client;
}

} // namespace TestKit
