/*
 * Pure rectangle arithmetic for the capture selection, with no state of its own. It builds a
 * rectangle from two drag points, moves and resizes it within the screen, locates its eight
 * handles, and places the size label and the tool panel around it.
 */
#include "screenshot/SelectionGeometry.h"

#include <cstdlib>

namespace SelectionGeometry {

QRect noSelection()
{
    QRect r;
    // A default QRect has a right edge of -1, whereas this one has all four coordinates at 0,
    // which is what isNoSelection tests for.
    r.setCoords(0, 0, 0, 0);
    return r;
}

bool isNoSelection(const QRect& r)
{
    return r.left() == 0 && r.top() == 0 && r.right() == 0 && r.bottom() == 0;
}

QRect rectFromPoints(const QPoint& a, const QPoint& b)
{
    // Width and height are the absolute differences, so (10,10) and (20,30), in either order, give
    // left 10, top 10, right 19, bottom 29.
    return QRect(qMin(a.x(), b.x()), qMin(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

QRect clampToScreen(const QRect& r, const QSize& screen)
{
    const int left = qMin(qMax(r.left(), 0), screen.width());
    const int top = qMin(qMax(r.top(), 0), screen.height());
    // Edges are held within the screen, and right and bottom never fall below left and top. A
    // rectangle dragged past an edge is therefore cut, not pushed back: (100,100)-(299,199) moved
    // by -150 in x becomes (0,100)-(149,199).
    const int right = qMin(qMax(r.right(), left), screen.width());
    const int bottom = qMin(qMax(r.bottom(), top), screen.height());
    QRect clamped;
    clamped.setCoords(left, top, right, bottom);
    return clamped;
}

QRect movedSelection(const QRect& atPress, const QPoint& pressPoint, const QPoint& p, const QSize& screen)
{
    return clampToScreen(atPress.translated(p - pressPoint), screen);
}

QRect resizedSelection(int handle, const QRect& r, const QPoint& p)
{
    int x1 = r.left();
    int x2 = r.right();
    int y1 = r.top();
    int y2 = r.bottom();
    switch (handle) {
    case 1:
        x1 = p.x();
        y1 = p.y();
        break;
    case 2:
        y1 = p.y();
        break;
    case 3:
        x2 = p.x();
        y1 = p.y();
        break;
    case 4:
        x2 = p.x();
        break;
    case 5:
        x2 = p.x();
        y2 = p.y();
        break;
    case 6:
        y2 = p.y();
        break;
    case 7:
        x1 = p.x();
        y2 = p.y();
        break;
    case 8:
        x1 = p.x();
        break;
    default:
        return r;
    }
    // Swapped edges are put back in order, so dragging a handle past the opposite edge flips the
    // rectangle instead of inverting it. An unknown handle returns r unchanged.
    return QRect(qMin(x1, x2), qMin(y1, y2), std::abs(x1 - x2), std::abs(y1 - y2));
}

std::array<QRect, HandleCount> handleRects(const QRect& r)
{
    const int midX = (r.left() + r.right()) / 2;
    const int midY = (r.top() + r.bottom()) / 2;
    const QPoint anchors[HandleCount] = {
        {r.left(), r.top()},     {midX, r.top()},    {r.right(), r.top()},   {r.right(), midY},
        {r.right(), r.bottom()}, {midX, r.bottom()}, {r.left(), r.bottom()}, {r.left(), midY}};
    std::array<QRect, HandleCount> squares;
    for (int i = 0; i < HandleCount; ++i)
        squares[i] = QRect(anchors[i].x() - 2, anchors[i].y() - 2, 6, 6);
    return squares;
}

int handleAt(const QRect& r, const QPoint& p)
{
    const auto squares = handleRects(r);
    for (int i = 0; i < HandleCount; ++i) {
        // Squares can overlap on a small selection, and the lower number wins.
        if (squares[i].contains(p))
            return i + 1;
    }
    return 0;
}

QPoint toolbarPosition(const QRect& s, const QSize& strip, int screenHeight)
{
    const int w = strip.width();
    const int h = strip.height();
    // The panel goes below the selection if it fits. Otherwise it goes inside the bottom if there
    // is no room above either, inside the top if the selection is narrower than the label plus the
    // strip, and above in any other case. With a screen height of 1080, a 200x30 strip and s from
    // (700,500) to (999,1060), the panel lands at (803,466).
    if (s.bottom() + ToolbarGap + h <= screenHeight)
        return {s.right() - w + ToolbarGap, s.bottom() + ToolbarGap};
    if (s.top() - h - ToolbarGap < 0)
        return {s.left() + ToolbarGap, s.bottom() - h - ToolbarGap};
    if (SizeLabelWidth + w > s.right() - s.left() + 1)
        return {s.right() - w + ToolbarGap, s.top() + ToolbarGap};
    return {s.right() - w + ToolbarGap, s.top() - h - ToolbarGap};
}

QRect sizeLabelRect(const QRect& s)
{
    // The label sits above the selection unless the selection's top is within 31 pixels of the
    // screen top, in which case it sits just inside.
    const int top = s.top() <= SizeLabelHeight + 6 ? s.top() + 6 : s.top() - SizeLabelHeight - 6;
    return QRect(s.left(), top, SizeLabelWidth, SizeLabelHeight);
}

QString sizeLabelNumbers(const QRect& s, const QString& pattern)
{
    // Sizes count both edges, and arg pads each number to three characters, so 50 becomes " 50".
    return pattern.arg(s.right() - s.left() + 1, 3).arg(s.bottom() - s.top() + 1, 3);
}

} // namespace SelectionGeometry
