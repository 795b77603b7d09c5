/*
 * Checks capture at a device pixel ratio of 2: main sets QT_SCALE_FACTOR before the QApplication
 * exists, and the test drags a 100 by 50 logical selection on a shootwidget covering the primary
 * screen. It then calls shootScreen directly and expects exactly one finishShotPixmap emission
 * carrying a 200 by 100 pixmap.
 */
#include "screenshot/shootwidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QtTest>

// On a screen with two device pixels to the logical one, a capture keeps every device pixel.
class TestScreenshotScale : public QObject {
    Q_OBJECT

private slots:
    void selectionYieldsDevicePixels()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Stops at once if the scale factor did not take effect, since the size check below
        // depends on it.
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        shootwidget overlay(nullptr, screen);
        overlay.setGeometry(screen->geometry());
        overlay.startCapture();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));

        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(10, 20));
        QMouseEvent move(QEvent::MouseMove, QPoint(110, 70), overlay.mapToGlobal(QPoint(110, 70)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&overlay, &move);
        QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(110, 70));
        QCOMPARE(overlay.currentSelection(), QRect(10, 20, 100, 50));

        QSignalSpy finished(&overlay, &shootwidget::finishShotPixmap);
        overlay.shootScreen();
        QCOMPARE(finished.count(), 1);
        // 100 by 50 logical pixels times a ratio of 2 gives 200 by 100 device pixels.
        QCOMPARE(finished.first().first().value<QPixmap>().size(), QSize(200, 100));
    }
};

int main(int argc, char* argv[])
{
    // Set before the QApplication is created, since Qt reads it at start-up.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestScreenshotScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenshotscale.moc"
