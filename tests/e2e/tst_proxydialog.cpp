/*
 * Checks that a proxy demanding credentials, configured with no user name, is answered through the
 * application's proxy dialog. A timer polls every 50 ms for an active modal dialog named
 * ProxyDialog. When it finds one, it records the intro text, fills in the user name and password
 * that the proxy expects, and clicks OK. The timer is started before the load so that it can
 * answer whenever the challenge comes. The test passes when the page loads, the intro names the
 * proxy host, and the /projects request was forwarded.
 */
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WebApplication.h"
#include "kit/ProxyProcess.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// A proxy stored without credentials asks the user, through the proxy dialog, once per challenge.
class TestProxyDialog : public QObject {
    Q_OBJECT

private slots:
    void dialogAnswersTheChallenge()
    {
        ProxyProcess proxy(QStringLiteral("dialoguser"), QStringLiteral("typed-pass"));
        QVERIFY(standin.start());
        standin.useForClient();
        QVERIFY(proxy.start());
        // An empty user name leaves the credentials to the dialog.
        proxy.configureClient(QString());
        Settings::setSettingValue(SettingsKeys::OtherGroup, SettingsKeys::DefaultMainPage,
                                  QString(standin.proxiedOrigin() + QStringLiteral("/projects")));

        QString intro;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick that finds no modal widget, or one with another name, does nothing, so
            // polling goes on until the dialog shows.
            if (!dialog || dialog->objectName() != QLatin1String("ProxyDialog"))
                return;
            intro = dialog->findChild<QLabel*>(QStringLiteral("introLabel"))->text();
            dialog->findChild<QLineEdit*>(QStringLiteral("userNameLineEdit"))
                ->setText(QStringLiteral("dialoguser"));
            dialog->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))
                ->setText(QStringLiteral("typed-pass"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        answer.start(50);

        WebApplication* application = WebApplication::instance();
        application->initWebEngine();
        application->newMainWindow();
        application->loadUrl();
        QVERIFY(standin.waitForLoadBeacons(1));
        QCOMPARE(intro, QStringLiteral("Connect to proxy \"127.0.0.1\" using:"));
        QVERIFY(ProxyProcess::forwarded(standin.requestsTo(QStringLiteral("/projects")).constLast()));
    }

private:
    StandinProcess standin;
};

QUORVANA_APPLICATION_TEST_MAIN(TestProxyDialog)
#include "tst_proxydialog.moc"
