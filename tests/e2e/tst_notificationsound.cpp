/*
 * Checks that a message notification makes sound only when the sound setting is on. It runs once
 * with the setting off and once with it on. The private sound server's capture is started before
 * the standin and the main window. Each row then waits until the page's DurIdevuradaDar10 object
 * can be called, records around one notification and compares the recording's peak with a
 * threshold. Above 0.05 counts as sound and under 0.01 as silence.
 */
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/Popup.h"
#include "browser/WebView.h"
#include "kit/AudioCapture.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QtTest>

// The message sound really reaches the sound server when the user wants it, and only then.
class TestNotificationSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before anything in this process plays sound, so that it plays into the capture.
        QVERIFY(audio.start());
        QVERIFY(standin.start());
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
        QVERIFY(TestKit::waitForPageCondition(
            window->currentWebView()->page(),
            QStringLiteral("typeof DurIdevuradaDar10.fileIsExist === 'function'")));
    }

    void soundFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void soundFollowsTheSetting()
    {
        QFETCH(bool, soundOn);
        Settings::setGeneralValue(QStringLiteral("isNotificationSound"), soundOn);
        // One notification per page in any interval of this length.
        QTest::qWait(1600);
        QVERIFY(audio.startRecording());
        TestKit::runJavaScript(window->currentWebView()->page(),
                               QStringLiteral("DurIdevuradaDar10.showNotification("
                                              "JSON.stringify({title: 'Kim', content: 'ping'})); true"));
        // Waiting for the popup shows that the notification really went through before the
        // recording is judged. The extra second after it lets the sound play into the capture.
        QTRY_VERIFY(popupShown());
        QTest::qWait(1000);
        // A failed capture returns -1. The off case still fails on that, because it also requires
        // the peak to be at least zero.
        const double peak = audio.stopRecordingAndMeasurePeak();
        if (soundOn)
            QVERIFY2(peak > 0.05, qPrintable(QString::number(peak)));
        else
            QVERIFY2(peak >= 0 && peak < 0.01, qPrintable(QString::number(peak)));
    }

private:
    static bool popupShown()
    {
        const auto widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget* widget) {
            return qobject_cast<Popup*>(widget) && widget->isVisible();
        });
    }

    AudioCapture audio;
    StandinProcess standin;
    MainWindow* window = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestNotificationSound)
#include "tst_notificationsound.moc"
