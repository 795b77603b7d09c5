/*
 * Tests the screenshot overlay end to end inside the client's own application. initTestCase starts
 * the service, opens and signs in the main window, and shows a frameless window painted with
 * patternColor, so any captured pixel can be checked against the colour expected at its screen
 * position. init launches a capture and finds the visible overlay; each test drives it with
 * synthetic mouse moves, clicks and keys, and cleanup closes it with Escape and waits until the
 * screen shows the pattern again. Results are read from the overlay's selection and layers, the
 * finishShotPixmap signal, the saved file, the clipboard and the calls the page reports to the
 * service.
 */
#include "app/MainWindow.h"
#include "app/WebApplication.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"
#include "screenshot/shootwidget.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Every pixel of the test pattern can be told apart from its neighbours.
QColor patternColor(int x, int y)
{
    // For (300, 100): red 300 % 256 = 44, green 100, blue (1 * 32 + 0 * 8) % 256 = 32; the blue
    // channel separates points 256 pixels apart, where red and green would repeat.
    return QColor(x % 256, y % 256, ((x / 256) * 32 + (y / 256) * 8) % 256);
}

class PatternWindow : public QWidget {
public:
    PatternWindow()
        : QWidget(nullptr,
                  Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    {
        // Placed at the screen origin; every pixel check in these tests reads a point inside this
        // 1200 by 900 area.
        setGeometry(0, 0, 1200, 900);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn pixel by pixel into an image and painted in one step, unscaled, so each screen
        // pixel holds exactly its pattern colour.
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, patternColor(x, y));
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

QImage readClipboardImage()
{
    QProcess xclip;
    // With -o, xclip prints the clipboard's image/png content to its standard output.
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-o")});
    // The clipboard is served by this process, so keep its events flowing while xclip asks.
    TestKit::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10000);
    // If xclip failed or printed no PNG this is a null image, whose size then fails the caller's
    // size check.
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

} // namespace

// The capture overlay driven with mouse and keys over a known picture on the screen.
class TestScreenshot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Order matters: openMainWindow needs the running service, and signIn needs the window's
        // web view.
        QVERIFY(standin.start());
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
        QVERIFY(standin.signIn(window->currentWebView()));
        // Shown and raised after the main window, so captures find the pattern on top rather than
        // the client window.
        pattern.show();
        pattern.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&pattern));
    }

    void init()
    {
        // Each test starts with a fresh capture, found among the top-level widgets by
        // visibleOverlay.
        WebApplication::instance()->launchScreenshot();
        overlay = visibleOverlay();
        QVERIFY(overlay);
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
    }

    void cleanup()
    {
        // Tests that already ended the capture leave no visible overlay, so Escape is sent only to
        // one still open.
        if (overlay && overlay->isVisible())
            QTest::keyClick(overlay, Qt::Key_Escape);
        QTRY_VERIFY(!visibleOverlay());
        // The next capture must see the pattern again, not what the overlay showed last.
        QVERIFY(TestKit::waitUntil(
            [] {
                // Grabs a 400 by 300 area at (100, 100) and compares corner and inner samples with
                // the pattern at the same screen points.
                const QImage screen =
                    QGuiApplication::primaryScreen()->grabWindow(0, 100, 100, 400, 300).toImage();
                for (const QPoint p : {QPoint(0, 0), QPoint(50, 50), QPoint(150, 150), QPoint(399, 299)}) {
                    if (screen.pixelColor(p) != patternColor(100 + p.x(), 100 + p.y()))
                        return false;
                }
                return true;
            },
            5000));
    }

    void dragSelectsTheExactRectangle_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Both directions must yield the same rectangle: 200 by 100 from (100, 120), with the far
        // corner (300, 220) just outside it.
        QTest::newRow("down right") << QPoint(100, 120) << QPoint(300, 220);
        QTest::newRow("up left") << QPoint(300, 220) << QPoint(100, 120);
    }

    void dragSelectsTheExactRectangle()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        drag(from, to);
        QCOMPARE(overlay->currentSelection(), QRect(100, 120, 200, 100));
        QVERIFY(overlay->toolPanel()->isVisible());
        // Right-aligned below the selection: right edge 299 minus the 241-pixel panel width plus 4
        // gives x 62, and bottom 219 plus 4 gives y 223, as in toolbarPosition's "below" case.
        QCOMPARE(overlay->toolPanel()->pos(), QPoint(299 - 241 + 4, 219 + 4));
    }

    void handleDragResizesAndFlips()
    {
        drag(QPoint(100, 100), QPoint(300, 200));
        // The right-edge handle, dragged past the left edge.
        drag(QPoint(299, 149), QPoint(50, 149));
        // The old left edge 100 becomes the right, and the pointer's x 50 the left, so the width
        // is 50; the height 99 is what resizedSelection gives for a right-handle drag of a 200 by
        // 100 selection.
        QCOMPARE(overlay->currentSelection(), QRect(50, 100, 50, 99));
    }

    void moveIsCutAtTheScreenEdge()
    {
        drag(QPoint(1700, 100), QPoint(1900, 200));
        // The press lands inside the selection, so this drag moves it 150 pixels right, which
        // would carry its right side past the overlay's width.
        drag(QPoint(1800, 150), QPoint(1950, 150));
        const QRect moved = overlay->currentSelection();
        // As in movedSelection's "past the right edge" case, the right side is cut to the overlay
        // width, so the width shrinks.
        QCOMPARE(moved.right(), overlay->width());
        QVERIFY(moved.width() < 200);
    }

    void finishCopiesExactlyTheSelectedPixelsAndPastesThem()
    {
        // The user was writing in the page's editor when the capture started.
        QTest::keyClick(overlay, Qt::Key_Escape);
        QTRY_VERIFY(!visibleOverlay());
        // The capture from init is closed first so the main window can take focus and the page's
        // composer can be focused before a second capture starts.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->currentWebView()->setFocus();
        QVERIFY(TestKit::waitForPageCondition(window->currentWebView()->page(),
                                              QStringLiteral("document.getElementById('composer').focus(); "
                                                             "document.activeElement.id === 'composer'")));
        WebApplication::instance()->launchScreenshot();
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
        // Cleared here, so the later call check sees only what this capture caused.
        standin.clearRecord();
        drag(QPoint(101, 103), QPoint(301, 203));
        overlay->findChild<QPushButton*>(QStringLiteral("finishButton"))->click();
        QTRY_VERIFY(!visibleOverlay());

        const QImage copied = readClipboardImage();
        QCOMPARE(copied.size(), QSize(200, 100));
        int differing = 0;
        for (int y = 0; y < copied.height(); ++y) {
            for (int x = 0; x < copied.width(); ++x)
                differing += copied.pixelColor(x, y) != patternColor(101 + x, 103 + y);
        }
        QCOMPARE(differing, 0);

        const QList<QJsonArray> pasted = standin.waitForCalls(QStringLiteral("composer.pastedImage"));
        QVERIFY(!pasted.isEmpty());
        // The page reports the pasted image's width and height, 200 and 100, as the call's
        // arguments.
        QCOMPARE(pasted.first(), (QJsonArray{200, 100}));
    }

    void drawnRectangleIsInTheResult()
    {
        drag(QPoint(100, 100), QPoint(400, 300));
        chooseRectangleTool();
        setPen(QColor(0, 255, 0), 4);
        drag(QPoint(150, 150), QPoint(250, 250));
        // One layer for the base capture plus one for the drawn rectangle.
        QCOMPARE(overlay->layerCount(), 2);
        const QImage result = finish();
        // The rectangle's outline, 50 pixels into the selection, in the pen's colour.
        QCOMPARE(result.pixelColor(50, 100), QColor(0, 255, 0));
        QCOMPARE(result.pixelColor(51, 100), QColor(0, 255, 0));
        // Result point (100, 100) is screen (200, 200), inside the rectangle's outline, so it
        // still shows the pattern.
        QCOMPARE(result.pixelColor(100, 100), patternColor(200, 200));
    }

    void shapesOutsideTheSelectionAreNotDrawnAndUndoKeepsTheBase()
    {
        drag(QPoint(100, 100), QPoint(400, 300));
        chooseRectangleTool();
        // A shape drawn wholly outside the selection from (100, 100) to (400, 300) adds no layer.
        drag(QPoint(500, 500), QPoint(600, 600));
        QCOMPARE(overlay->layerCount(), 1);
        drag(QPoint(150, 150), QPoint(250, 250));
        drag(QPoint(160, 160), QPoint(260, 260));
        QCOMPARE(overlay->layerCount(), 3);
        QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(overlay->layerCount(), 2);
        QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier);
        // The third undo finds only the base layer, which is kept, so the count stays at 1.
        QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(overlay->layerCount(), 1);
        const QImage result = finish();
        // Result (50, 50) is screen (150, 150), a corner of the first, now undone, rectangle, so
        // it shows the pattern again.
        QCOMPARE(result.pixelColor(50, 50), patternColor(150, 150));
    }

    void penSurvivesToTheNextCapture()
    {
        drag(QPoint(100, 100), QPoint(400, 300));
        chooseRectangleTool();
        setPen(QColor(0, 0, 255), 7);
        QTest::keyClick(overlay, Qt::Key_Escape);
        QTRY_VERIFY(!visibleOverlay());
        // overlay is not looked up again here, so the pen is read from the same widget the
        // previous capture used.
        WebApplication::instance()->launchScreenshot();
        QCOMPARE(overlay->pen(), QColor(0, 0, 255));
        QCOMPARE(overlay->penThickness(), 7);
    }

    void rightClickOutsideDropsTheSelection()
    {
        drag(QPoint(100, 100), QPoint(400, 300));
        // A right click inside the selection keeps it; only the later click outside clears it.
        QTest::mouseClick(overlay, Qt::RightButton, {}, QPoint(200, 200));
        QCOMPARE(overlay->currentSelection(), QRect(100, 100, 300, 200));
        QTest::mouseClick(overlay, Qt::RightButton, {}, QPoint(700, 700));
        // The cleared selection is the zero rectangle at the origin; the overlay stays open but
        // hides its tool panel.
        QCOMPARE(overlay->currentSelection(), QRect(QPoint(0, 0), QPoint(0, 0)));
        QVERIFY(overlay->isVisible());
        QVERIFY(!overlay->toolPanel()->isVisible());
    }

    void launchWhileOpenIsIgnored()
    {
        drag(QPoint(100, 100), QPoint(400, 300));
        // A launch while the overlay is open must leave its current selection untouched.
        WebApplication::instance()->launchScreenshot();
        QCOMPARE(overlay->currentSelection(), QRect(100, 100, 300, 200));
    }

    void saveAddsThePngSuffix()
    {
        QTemporaryDir dir;
        drag(QPoint(100, 100), QPoint(164, 132));
        // Armed before the click, so the poll is already running when the dialog opens.
        TestKit::answerNextFileDialog(dir.filePath(QStringLiteral("capture")));
        overlay->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        QTRY_VERIFY(!visibleOverlay());
        // The path was given without a suffix; the file must appear as capture.png, 64 by 32
        // pixels starting at screen (100, 100).
        const QImage saved(dir.filePath(QStringLiteral("capture.png")), "PNG");
        QCOMPARE(saved.size(), QSize(64, 32));
        QCOMPARE(saved.pixelColor(0, 0), patternColor(100, 100));
    }

    void failedSaveWarnsAndEndsTheCapture()
    {
        QTemporaryDir dir;
        drag(QPoint(100, 100), QPoint(164, 132));
        // These folders do not exist in the fresh temporary directory, so the save fails.
        TestKit::answerNextFileDialog(dir.filePath(QStringLiteral("missing/folder/capture.png")));
        QString warning;
        // Both answers are armed before the click; each poll waits for its own dialog type, the
        // file dialog first and the warning box after it.
        TestKit::answerNextMessageBox(QMessageBox::Ok, &warning);
        overlay->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        QTRY_VERIFY(!visibleOverlay());
        QCOMPARE(warning, QStringLiteral("The image could not be saved to \"%1\".")
                              .arg(dir.filePath(QStringLiteral("missing/folder/capture.png"))));
    }

    void cancelledSaveKeepsTheCapture()
    {
        drag(QPoint(100, 100), QPoint(164, 132));
        // An empty path cancels the dialog; the overlay must then stay open with its selection
        // unchanged.
        TestKit::answerNextFileDialog(QString());
        overlay->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->currentSelection(), QRect(100, 100, 64, 32));
    }

private:
    static shootwidget* visibleOverlay()
    {
        // Scans the top-level widgets on every call, so a newly created overlay is found too; null
        // when none is visible.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* overlay = qobject_cast<shootwidget*>(widget);
            if (overlay && overlay->isVisible())
                return overlay;
        }
        return nullptr;
    }

    // Moves are sent straight to the overlay: warping the real pointer would deliver them late,
    // after the press they should come before.
    void move(const QPoint& to, Qt::MouseButtons buttons)
    {
        // The global position comes from the overlay's own mapping, so both positions name the
        // same point.
        QMouseEvent event(QEvent::MouseMove, to, overlay->mapToGlobal(to), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(overlay, &event);
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        // Hover at the start, press, move through the midpoint to the end with the button held,
        // release, hover again; for (100, 100) to (300, 200) the midpoint is (200, 150).
        move(from, Qt::NoButton);
        QTest::mousePress(overlay, Qt::LeftButton, {}, from);
        move((from + to) / 2, Qt::LeftButton);
        move(to, Qt::LeftButton);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
        move(to, Qt::NoButton);
    }

    void chooseRectangleTool() { overlay->findChild<QPushButton*>(QStringLiteral("draweRect"))->click(); }

    void setPen(const QColor& color, int width)
    {
        // The first QColorDialog child of the overlay holds the pen colour that the tool uses.
        overlay->findChild<QColorDialog*>()->setCurrentColor(color);
        auto* widths = overlay->findChild<QComboBox*>(QStringLiteral("comboBox_2"));
        // Widths are stored as item data, so the index is looked up by data; a width not offered
        // gives index -1.
        widths->setCurrentIndex(widths->findData(width));
    }

    QImage finish()
    {
        // Set up before the click so it records an emission made during the click; if none came by
        // the time the click returns, the result is a null image.
        QSignalSpy finished(overlay, &shootwidget::finishShotPixmap);
        overlay->findChild<QPushButton*>(QStringLiteral("finishButton"))->click();
        if (finished.isEmpty())
            return {};
        // The first argument of the first emission is the finished pixmap.
        return finished.first().first().value<QPixmap>().toImage();
    }

    StandinProcess standin;
    MainWindow* window = nullptr;
    PatternWindow pattern;
    shootwidget* overlay = nullptr;
};

// The test object's members, the pattern window among them, are built after the WebApplication the
// macro creates, since a QWidget needs an application object first.
QUORVANA_APPLICATION_TEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
