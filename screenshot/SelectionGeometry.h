#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

// The geometry of a capture selection, in logical pixels of one screen. Rectangles have inclusive
// right and bottom edges; a rectangle whose four coordinates are all 0 means no selection.
namespace SelectionGeometry {

constexpr int HandleCount = 8;
constexpr int SizeLabelWidth = 64;
constexpr int SizeLabelHeight = 25;
constexpr int ToolbarGap = 4;

QRect noSelection();
bool isNoSelection(const QRect& r);

QRect rectFromPoints(const QPoint& a, const QPoint& b);
QRect clampToScreen(const QRect& r, const QSize& screen);
QRect movedSelection(const QRect& atPress, const QPoint& pressPoint, const QPoint& p, const QSize& screen);
// Handles are numbered 1 to 8 clockwise from the top-left corner.
QRect resizedSelection(int handle, const QRect& atPress, const QPoint& p);

std::array<QRect, HandleCount> handleRects(const QRect& r);
// The first handle of r that contains p, edges included, or 0.
int handleAt(const QRect& r, const QPoint& p);

// Where the top-left corner of the tool panel goes, for a button strip of the given size.
QPoint toolbarPosition(const QRect& selection, const QSize& buttonStrip, int screenHeight);

QRect sizeLabelRect(const QRect& selection);
// The numbers of the size label, each padded to three characters.
QString sizeLabelNumbers(const QRect& selection, const QString& pattern);

} // namespace SelectionGeometry
