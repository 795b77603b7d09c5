/*
 * Tests the SelectionGeometry functions directly, without an application object or screen.
 * Data-driven cases pair a selection and pointer positions with the expected rectangle, point or
 * text. Resize handles are numbered 1 to 8 clockwise from the top-left, and many rectangles are
 * built with coords, which takes inclusive corners rather than a width and height.
 */
#include "screenshot/SelectionGeometry.h"

#include <QtTest>

using namespace SelectionGeometry;

namespace {

QRect coords(int left, int top, int right, int bottom)
{
    // setCoords takes inclusive corners, so coords(100, 100, 299, 199) is 200 by 100.
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

} // namespace

// The selection rules of the capture overlay, without a screen.
class TestSelectionGeometry : public QObject {
    Q_OBJECT

private slots:
    void fromPoints_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QRect>("expected");
        // The second point is exclusive: (10, 20) to (110, 70) is 100 by 50 in either order, and a
        // click gives an empty rectangle at the point.
        QTest::newRow("down right") << QPoint(10, 20) << QPoint(110, 70) << QRect(10, 20, 100, 50);
        QTest::newRow("up left") << QPoint(110, 70) << QPoint(10, 20) << QRect(10, 20, 100, 50);
        QTest::newRow("click") << QPoint(5, 5) << QPoint(5, 5) << QRect(5, 5, 0, 0);
    }

    void fromPoints()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QTEST(rectFromPoints(a, b), "expected");
    }

    void movedSelectionIsCutAtTheEdges_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        const QSize screen(1920, 1080);
        // A 100 x 50 selection at (100, 100), pressed at (150, 120).
        QTest::newRow("inside") << QPoint(250, 220) << QRect(200, 200, 100, 50);
        // The pointer moves 1800 right, so the left would be 1900 and the right 1999; the right is
        // cut to 1920, the screen width, and the left stays at 1900.
        QTest::newRow("past the right edge") << QPoint(1950, 120) << coords(1900, 100, 1920, 149);
        // Moving by (-150, -120) would put the top-left at (-50, -20); it is cut to (0, 0) while
        // the far corner moves normally to (49, 29).
        QTest::newRow("past the top-left") << QPoint(0, 0) << coords(0, 0, 49, 29);
        // Moving down 1000 would put the top at 1100 and the bottom at 1149; both are cut to 1080,
        // the screen height.
        QTest::newRow("past the bottom") << QPoint(150, 1120) << coords(100, 1080, 199, 1080);
    }

    void movedSelectionIsCutAtTheEdges()
    {
        QFETCH(QPoint, to);
        QTEST(movedSelection(QRect(100, 100, 100, 50), QPoint(150, 120), to, QSize(1920, 1080)), "expected");
    }

    void handlesResize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        // r = (100, 100) to (299, 199) inclusive.
        QTest::newRow("1 top-left") << 1 << QPoint(50, 60) << QRect(50, 60, 249, 139);
        QTest::newRow("2 top") << 2 << QPoint(999, 80) << QRect(100, 80, 199, 119);
        QTest::newRow("3 top-right") << 3 << QPoint(400, 90) << QRect(100, 90, 300, 109);
        QTest::newRow("4 right") << 4 << QPoint(350, 999) << QRect(100, 100, 250, 99);
        QTest::newRow("5 bottom-right") << 5 << QPoint(320, 260) << QRect(100, 100, 220, 160);
        QTest::newRow("6 bottom") << 6 << QPoint(0, 250) << QRect(100, 100, 199, 150);
        QTest::newRow("7 bottom-left") << 7 << QPoint(20, 230) << QRect(20, 100, 279, 130);
        QTest::newRow("8 left") << 8 << QPoint(70, 0) << QRect(70, 100, 229, 99);
        // The left handle taken to x 350 passes the right edge 299, so 299 becomes the left and
        // the width is 350 - 299 = 51.
        QTest::newRow("flip past the right edge") << 8 << QPoint(350, 150) << QRect(299, 100, 51, 99);
        // The top handle taken to y 250 passes the bottom 199, so 199 becomes the top and the
        // height is 51.
        QTest::newRow("flip past the bottom") << 2 << QPoint(150, 250) << QRect(100, 199, 199, 51);
    }

    void handlesResize()
    {
        QFETCH(int, handle);
        QFETCH(QPoint, to);
        QTEST(resizedSelection(handle, coords(100, 100, 299, 199), to), "expected");
    }

    void handleSquares()
    {
        const QRect r = coords(100, 100, 299, 199);
        const auto squares = handleRects(r);
        // Squares span 2 pixels before to 3 after each handle point: the corner (100, 100) gives
        // 98 to 103, the top middle x 199 gives 197 to 202, and squares[4] is the bottom-right
        // one.
        QCOMPARE(squares[0], coords(98, 98, 103, 103));
        QCOMPARE(squares[1], coords(197, 98, 202, 103));
        QCOMPARE(squares[4], coords(297, 197, 302, 202));
        // handleAt gives the handle number, index plus one, or 0 outside every square: (103, 103)
        // is the last pixel of the top-left square, (97, 97) lies just outside it, and (200, 150)
        // is the middle of the selection.
        QCOMPARE(handleAt(r, QPoint(103, 103)), 1);
        QCOMPARE(handleAt(r, QPoint(302, 149)), 4);
        QCOMPARE(handleAt(r, QPoint(97, 97)), 0);
        QCOMPARE(handleAt(r, QPoint(200, 150)), 0);
    }

    void toolbarPlacement_data()
    {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QPoint>("expected");
        // h and w are the panel height and width passed to toolbarPosition below; the screen is
        // 1080 high.
        const int h = 30;
        const int w = 241;
        // With room below, the panel is right-aligned with the selection and 4 pixels below its
        // bottom.
        QTest::newRow("below") << coords(500, 300, 899, 599) << QPoint(899 - w + 4, 599 + 4);
        // From top 10 to bottom 1070 there is no room above or below, so the panel goes inside at
        // the bottom-left.
        QTest::newRow("inside at the bottom when no room anywhere")
            << coords(500, 10, 899, 1070) << QPoint(500 + 4, 1070 - h - 4);
        // Same top and bottom as the next row: this 200-wide selection gets the panel inside at
        // its top, the 400-wide one gets it above.
        QTest::newRow("inside at the top when narrow")
            << coords(500, 300, 699, 1070) << QPoint(699 - w + 4, 300 + 4);
        QTest::newRow("above when wide") << coords(500, 300, 899, 1070) << QPoint(899 - w + 4, 300 - h - 4);
        // Bottom 1046 plus the 4-pixel gap plus height 30 reaches 1080 exactly, which still counts
        // as room below, giving y 1050.
        QTest::newRow("exactly fits below")
            << coords(0, 0, 400, 1080 - 4 - h) << QPoint(400 - w + 4, 1080 - h);
    }

    void toolbarPlacement()
    {
        QFETCH(QRect, selection);
        QTEST(toolbarPosition(selection, QSize(241, 30), 1080), "expected");
    }

    void sizeLabel_data()
    {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("text");
        // The label box is 64 by 25; with the top at 31 it sits inside, 6 below the top, and from
        // 32 it sits above, 31 higher.
        QTest::newRow("top at 31: inside") << QRect(40, 31, 100, 50) << QRect(40, 37, 64, 25) << "100 x  50";
        QTest::newRow("top at 32: above") << QRect(40, 32, 100, 50) << QRect(40, 1, 64, 25) << "100 x  50";
        QTest::newRow("click") << QRect(7, 300, 0, 0) << QRect(7, 269, 64, 25) << "  0 x   0";
        // Each number is right-aligned in three characters; 1920 is longer and is printed in full.
        QTest::newRow("wide") << QRect(0, 100, 1920, 5) << QRect(0, 69, 64, 25) << "1920 x   5";
    }

    void sizeLabel()
    {
        QFETCH(QRect, selection);
        QTEST(sizeLabelRect(selection), "box");
        QTEST(sizeLabelNumbers(selection, QStringLiteral("%1 x %2")), "text");
    }
};

QTEST_APPLESS_MAIN(TestSelectionGeometry)
#include "tst_selectiongeometry.moc"
