#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/PageFileList.h"
#include "browser/Popup.h"
#include "browser/WebScriptExtension.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects the top-level Popup widgets that are currently visible; hidden ones are skipped, so
// tests can poll the count until a popup appears or all are gone.
QList<Popup*> popups()
{
    QList<Popup*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<Popup*>(widget);
        if (popup && popup->isVisible())
            shown << popup;
    }
    return shown;
}

// Builds the compact JSON object a page hands to showNotification, always with an empty icon;
// title "A" and content "B" give {"icon":"","title":"A","content":"B"}.
QString notification(const QString& title, const QString& content)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("icon"), QString()},
                                                       {QStringLiteral("title"), title},
                                                       {QStringLiteral("content"), content}})
                                 .toJson(QJsonDocument::Compact));
}

} // namespace

// The objects pages reach over the web channel, the page's list of files on this computer and
// the notification popup, driven from real pages of the stand-in.
class TestBridge : public QObject {
    Q_OBJECT

public slots:
    // Registered in initTestCase as the handler for the file scheme, so QDesktopServices::openUrl
    // on a local file lands here and only records the URL for the tests to inspect.
    void openedLocally(const QUrl& url) { openedFiles << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(standin.start());
        QVERIFY(otherSite.start({QStringLiteral("--bind"), QStringLiteral("127.0.0.2")}));
        standin.useForClient();
        // Set before any page can call openFile, so no test file is handed to the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedLocally");
        WebApplication::instance()->initWebEngine();
        window = WebApplication::instance()->newMainWindow();
        // Started just before the first load; notificationsAtMostOneInAnInterval measures from it
        // because a call within the first interval after the page was made is dropped.
        pageAge.start();
        WebApplication::instance()->loadUrl();
        QVERIFY(standin.waitForLoadBeacons(1));
        // The load beacon only shows the page loaded; the channel object arrives later, and the
        // tests need fileIsExist to exist before calling anything.
        QVERIFY(waitForChannel());
    }

    void startupListHoldsOnlyThePlaceholder()
    {
        // Before anything is recorded the list holds only the placeholder "test". fileIsExist
        // answers 1 for a listed key and 0 otherwise.
        QCOMPARE(pageList(), QStringList{QStringLiteral("test")});
        QCOMPARE(evaluate(QStringLiteral("DurIdevuradaDar10.fileIsExist('test')")).toInt(), 1);
        QCOMPARE(evaluate(QStringLiteral("DurIdevuradaDar10.fileIsExist('nope')")).toInt(), 0);
        QCOMPARE(evaluate(QStringLiteral("typeof ZqAutoFill")).toString(), QStringLiteral("undefined"));
        // granted is read in the same script, so this passes only if requestPermission calls back
        // before the script ends.
        QVERIFY(
            evaluate(QStringLiteral("var granted; Notification.requestPermission(function(p){granted=p;}); "
                                    "granted === 'granted'"))
                .toBool());
    }

    void pageListScriptsKeepKeysIntact()
    {
        // The key mixes quotes, a backslash, a newline and a closing script tag; the list must get
        // it back character for character, which fails if the generated script pastes it in
        // unescaped.
        const QString key = QStringLiteral("it's a \"key\" \\ with\nbreak </script>");
        standin.clearRecord();
        WebApplication::instance()->excuteJavaScript(PageFileList::addedScript(key));
        QTRY_COMPARE(pageList(), (QStringList{QStringLiteral("test"), key}));
        QCOMPARE(standin.waitForCalls(QStringLiteral("clientEvents.trigger")).first().at(0).toString(),
                 QStringLiteral("fileDownloaded:") + key);

        standin.clearRecord();
        // Removing a key that is not listed still triggers the event, but the list stays as it
        // was.
        WebApplication::instance()->excuteJavaScript(PageFileList::removedScript(QStringLiteral("absent")));
        QCOMPARE(standin.waitForCalls(QStringLiteral("clientEvents.trigger")).first().at(0).toString(),
                 QStringLiteral("fileDownloaded:absent"));
        QCOMPARE(pageList(), (QStringList{QStringLiteral("test"), key}));

        WebApplication::instance()->excuteJavaScript(PageFileList::removedScript(key));
        QTRY_COMPARE(pageList(), QStringList{QStringLiteral("test")});

        standin.clearRecord();
        // Clearing leaves ["1"] rather than an empty list and reports the entry that was listed,
        // here the placeholder.
        WebApplication::instance()->excuteJavaScript(PageFileList::clearedScript());
        QTRY_COMPARE(pageList(), QStringList{QStringLiteral("1")});
        QCOMPARE(standin.waitForCalls(QStringLiteral("clientEvents.trigger")).first().at(0).toString(),
                 QStringLiteral("fileDownloaded:test"));
        // Reloads so the later tests start from a page list holding only the placeholder.
        reloadMainPage();
    }

    void openFileOpensTheRecordedFileOrForgetsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // One row points at a real empty file and the other at a path that is never created, so
        // openFile takes both branches.
        insertRecord(QStringLiteral("present-key-0001"), path);
        insertRecord(QStringLiteral("vanished-key-001"), dir.filePath(QStringLiteral("gone.pdf")));

        // The trailing true gives evaluate a plain value to return, since openFile's own result is
        // not used.
        evaluate(QStringLiteral("DurIdevuradaDar10.openFile('present-key-0001'); true"));
        QTRY_COMPARE(openedFiles.size(), 1);
        QCOMPARE(openedFiles.first(), QUrl::fromLocalFile(path));

        standin.clearRecord();
        // The missing key is pushed into the list first, so the test can see openFile drop it from
        // the list and report it once the file is not found; the file handler must not be called
        // again.
        evaluate(QStringLiteral("windowsalreadydownload.push('vanished-key-001'); "
                                "DurIdevuradaDar10.openFile('vanished-key-001'); true"));
        QCOMPARE(standin.waitForCalls(QStringLiteral("clientEvents.trigger")).first().at(0).toString(),
                 QStringLiteral("fileDownloaded:vanished-key-001"));
        QTRY_COMPARE(pageList(), QStringList{QStringLiteral("test")});
        QCOMPARE(openedFiles.size(), 1);
    }

    void notificationsAtMostOneInAnInterval()
    {
        // The first call within the interval after the page was made is dropped; wait it out.
        waitUntilElapsed(pageAge, WebScriptExtension::NotificationIntervalMs + 100);
        // With timings taken from this timer, the call at 0 ms is shown, the one at 1000 ms falls
        // inside the interval and is dropped, and the one at 1600 ms is outside it and shown.
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        notify(notification(QStringLiteral("Alice"), QStringLiteral("Lunch?")));
        QTRY_COMPARE(popups().size(), 1);
        waitUntilElapsed(sinceFirst, 1000);
        notify(notification(QStringLiteral("Bob"), QStringLiteral("dropped")));
        waitUntilElapsed(sinceFirst, 1600);
        notify(notification(QStringLiteral("Carol"), QStringLiteral("shown")));
        QTRY_COMPARE(popups().size(), 2);
        QVERIFY(!popupTexts().contains(QStringLiteral("dropped")));
        closePopups();
    }

    void plainTextStartsAnIntervalToo()
    {
        QTest::qWait(1600);
        QElapsedTimer sincePlainText;
        sincePlainText.start();
        // Text that is not JSON shows no popup but still starts an interval, so the JSON call 1000
        // ms later is dropped and no popup exists 300 ms after it.
        notify(QStringLiteral("just words"));
        waitUntilElapsed(sincePlainText, 1000);
        notify(notification(QStringLiteral("Dan"), QStringLiteral("too soon")));
        QTest::qWait(300);
        QVERIFY(popups().isEmpty());
    }

    void popupShowsTextAsTextAtTheCorner()
    {
        QTest::qWait(1600);
        // Markup, an ampersand, quotes and a colon in the title. With no content, the part after
        // the colon becomes the title, keeping its leading space. The part before becomes the
        // sender in the content line. Literal tags in textContent show the strings were set as
        // text.
        const QString title = QStringLiteral("<b>Eve & \"Co\"</b>: Release <i>notes</i>");
        notify(notification(title, QString()));
        QTRY_COMPARE(popups().size(), 1);
        Popup* popup = popups().first();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE(popup->pos(), Popup::restingPosition(available, popup->size()));
        // The popup rests 20 px in from the right and bottom of the available area; the fixed
        // numbers require it to be 372 by 82.
        QCOMPARE(popup->pos(), QPoint(available.right() - 372 - 20, available.bottom() - 82 - 20));
        QTRY_COMPARE(popupTexts(), (QStringList{QStringLiteral(" Release <i>notes</i>"),
                                                QStringLiteral("The message from <b>Eve & \"Co\"</b>")}));
        closePopups();
    }

    void displayedText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownContent");
        // With empty content the title is split at colons: the first part becomes "The message
        // from " plus that part and the second part is the shown title, so "Ann:Budget:Q3" drops
        // "Q3". With no colon the title stays and content stays empty; given content leaves both
        // unchanged; an empty sender still gets the prefix.
        QTest::newRow("sender and subject") << "Ann:Budget"
                                            << ""
                                            << "Budget"
                                            << "The message from Ann";
        QTest::newRow("three parts") << "Ann:Budget:Q3"
                                     << ""
                                     << "Budget"
                                     << "The message from Ann";
        QTest::newRow("no colon") << "Budget"
                                  << ""
                                  << "Budget"
                                  << "";
        QTest::newRow("content given") << "Ann:Budget"
                                       << "See the sheet"
                                       << "Ann:Budget"
                                       << "See the sheet";
        QTest::newRow("empty sender") << ":Budget"
                                      << ""
                                      << "Budget"
                                      << "The message from ";
    }

    void displayedText()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        const auto shown = Popup::displayedText(title, content);
        QTEST(shown.first, "shownTitle");
        QTEST(shown.second, "shownContent");
    }

    void switchedOffShowsNothing()
    {
        QTest::qWait(1600);
        // With the setting off nothing is shown; it is turned back on so the later tests get
        // popups.
        Settings::setGeneralValue(QStringLiteral("isNotification"), false);
        notify(notification(QStringLiteral("Fay"), QStringLiteral("silent")));
        QTest::qWait(300);
        QVERIFY(popups().isEmpty());
        Settings::setGeneralValue(QStringLiteral("isNotification"), true);
    }

    void trayIconShowsUnreadWhileTheWindowIsInactive()
    {
        // Making another window active leaves the main window inactive, which is when a
        // notification must set the unread indicator and the blue tray image.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::qWait(1600);
        notify(notification(QStringLiteral("Gus"), QStringLiteral("unread")));
        QTRY_VERIFY(MainWindow::unreadIndicator);
        QVERIFY(trayShows(QStringLiteral(":/images/windowstrayicon/windowsBlue.png")));

        // After a count of 3 and then a non-number, the indicator must be off and the tray white
        // again.
        for (const QString& count : {QStringLiteral("3"), QStringLiteral("abc")}) {
            evaluate(QStringLiteral("DurIdevuradaDar10.messageCount('%1'); true").arg(count));
            QTest::qWait(200);
        }
        QVERIFY(!MainWindow::unreadIndicator);
        QVERIFY(trayShows(QStringLiteral(":/images/windowstrayicon/windowsWhite.png")));

        window->showUnreadIndicator();
        // A count of 0 also clears an indicator that was set directly.
        evaluate(QStringLiteral("DurIdevuradaDar10.messageCount('0'); true"));
        QTRY_VERIFY(!MainWindow::unreadIndicator);

        window->showUnreadIndicator();
        // Activating the window clears the indicator as well.
        window->activateWindow();
        QTRY_VERIFY(!MainWindow::unreadIndicator);
        closePopups();
    }

    void clickOpensTheMessage()
    {
        // Minimized first, so the click must bring the window back visible and not minimized.
        window->showMinimized();
        QTest::qWait(1600);
        // gotoMessage must receive exactly this JSON text, whose title holds a quote, double
        // quotes and a backslash.
        const QString text = notification(QStringLiteral("Hal: it's \"quoted\" \\ here"), QString());
        standin.clearRecord();
        notify(text);
        QTRY_COMPARE(popups().size(), 1);
        QPointer<Popup> popup = popups().first();
        // The popup's channel connects after its page loaded; click until the page answers.
        QVERIFY(TestKit::waitUntil(
            [&] {
                // Clicks the page inside the popup at (150, 40); the loop ends when the popup has
                // been destroyed and the QPointer becomes null.
                if (popup)
                    QTest::mouseClick(popup->focusProxy(), Qt::LeftButton, {}, QPoint(150, 40));
                return !popup;
            },
            10000));
        const QList<QJsonArray> calls = standin.waitForCalls(QStringLiteral("gotoMessage"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().at(0).toString(), text);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void popupClosesByItself()
    {
        QTest::qWait(1600);
        notify(notification(QStringLiteral("Ivy"), QStringLiteral("bye")));
        QTRY_COMPARE(popups().size(), 1);
        // Allows 2 s beyond the popup's own close delay.
        QTRY_VERIFY_WITH_TIMEOUT(popups().isEmpty(), Popup::CloseAfterMs + 2000);
    }

    void otherSitesGetNothingDone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secret.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A real file is recorded, so an empty openedFiles below shows openFile did nothing, not
        // that the file was missing.
        insertRecord(QStringLiteral("other-site-key-1"), path);
        openedFiles.clear();

        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        view()->load(QUrl(otherSite.origin() + QStringLiteral("/projects")));
        QVERIFY(loaded.wait(15000));
        QVERIFY(waitForChannel());
        // Waits past the interval so a missing popup cannot be put down to the interval rule.
        QTest::qWait(1600);
        evaluate(QStringLiteral("DurIdevuradaDar10.showNotification('%1'); "
                                "DurIdevuradaDar10.openFile('other-site-key-1'); true")
                     .arg(notification(QStringLiteral("Mallory"), QStringLiteral("hi"))));
        QTest::qWait(500);
        QVERIFY(popups().isEmpty());
        QVERIFY(openedFiles.isEmpty());
        reloadMainPage();
    }

private:
    static void waitUntilElapsed(const QElapsedTimer& timer, qint64 ms)
    {
        // Waits only what is left of ms; a timer already past it waits 0.
        QTest::qWait(int(qMax<qint64>(0, ms - timer.elapsed())));
    }
    WebView* view() const { return window->currentWebView(); }

    QVariant evaluate(const QString& script) { return TestKit::runJavaScript(view()->page(), script); }

    bool waitForChannel()
    {
        return TestKit::waitForPageCondition(
            view()->page(), QStringLiteral("typeof DurIdevuradaDar10.fileIsExist === 'function'"));
    }

    // Reads the page's global list; a value that is not a list of strings comes back empty.
    QStringList pageList() { return evaluate(QStringLiteral("windowsalreadydownload")).toStringList(); }

    void notify(const QString& text)
    {
        // Encoding a one-element JSON array and removing the brackets turns text into a quoted
        // JavaScript string literal, e.g. ab"c becomes "ab\"c", so the page receives it unchanged.
        evaluate(QStringLiteral("DurIdevuradaDar10.showNotification(%1); true")
                     .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1)));
    }

    static QStringList popupTexts()
    {
        QStringList texts;
        for (Popup* popup : popups()) {
            // Each popup adds its title and then its content, so two popups give four entries.
            texts << TestKit::runJavaScript(
                         popup->page(), QStringLiteral("[document.querySelector('.ns-title').textContent,"
                                                       "document.querySelector('.ns-content').textContent]"))
                         .toStringList();
        }
        return texts;
    }

    static void closePopups()
    {
        for (Popup* popup : popups())
            popup->close();
    }

    bool trayShows(const QString& image) const
    {
        // Compares 32-pixel images because QIcon itself cannot be compared for equality.
        return window->systemTrayIcon()->icon().pixmap(32).toImage() == QIcon(image).pixmap(32).toImage();
    }

    static void insertRecord(const QString& key, const QString& location)
    {
        QSqlQuery query;
        // Uses the default database connection; only the key and location vary, the other columns
        // take fixed values with fileState 1.
        query.prepare(
            QStringLiteral("INSERT INTO downloaditem (filekey,filename,url,location,filesize,fileState) "
                           "VALUES (:filekey,'f','',:location,'',1)"));
        query.bindValue(QStringLiteral(":filekey"), key);
        query.bindValue(QStringLiteral(":location"), location);
        QVERIFY(query.exec());
    }

    void reloadMainPage()
    {
        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        view()->load(QUrl(standin.origin() + QStringLiteral("/projects")));
        QVERIFY(loaded.wait(15000));
        QVERIFY(waitForChannel());
    }

    // Serves the main pages, records calls and requests, and supplies endpoints to the client
    // through useForClient.
    StandinProcess standin;
    StandinProcess otherSite;
    MainWindow* window = nullptr;
    // Started once in initTestCase and never restarted, so it measures the age of the first page.
    QElapsedTimer pageAge;
    // Filled by openedLocally; openFileOpensTheRecordedFileOrForgetsIt counts on it being empty at
    // the start.
    QList<QUrl> openedFiles;
};

QUORVANA_APPLICATION_TEST_MAIN(TestBridge)
#include "tst_bridge.moc"
