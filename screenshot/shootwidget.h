/*
 * Declares a per-screen capture overlay. The owner starts or clears a capture with startCapture or
 * resetCapture. A finished pixmap leaves through finishShotPixmap, and a cancel is announced
 * through cancelScreenShot. Annotations are kept as a list of pixmaps in layers, whose newest
 * entry topLayer returns. The inline accessors let tests and the owner read the selection, result,
 * layer count and pen without touching private state.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class QColorDialog;
class QComboBox;
class QPainter;
class QScreen;

namespace Ui {
class ShootTools;
}

// A full-screen capture overlay for one screen: a frozen, veiled picture of the screen in which
// the user selects a region, annotates it and finishes, saves or cancels. It never hides itself;
// its owner does on cancelScreenShot().
class shootwidget : public QWidget {
    Q_OBJECT

public:
    // The kind of drag in progress is held in mouseAction, which starts as NoAction.
    enum MouseAction { NoAction = 0, NewSelection = 1, MoveSelection = 2, ResizeSelection = 3, Draw = 4 };
    // The values are not contiguous, because 1 is unused, so compare against the names rather than
    // a numeric range.
    enum Tool { NoTool = 0, LineTool = 2, EllipseTool = 3, RectangleTool = 4 };

    shootwidget(QWidget* parent, QScreen* screen);
    ~shootwidget() override;

    void startCapture();
    void resetCapture();

    // For tests and the owner: the state a user sees.
    QRect currentSelection() const { return selection; }
    // Returns resultPixmap by value, and it stays null until something assigns it.
    QPixmap result() const { return resultPixmap; }
    int layerCount() const { return layers.size(); }
    QWidget* toolPanel() const;
    QColor pen() const { return penColor; }
    int penThickness() const { return penWidth; }

signals:
    void finishShotPixmap(QPixmap finishPixmap);
    void cancelScreenShot();

public slots:
    void shootScreen();
    void cacnelScreen();
    void saveScreenshot();
    void initToolsWidget();
    void sizeCurrentIndex(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildOptionsPanel();
    void chooseTool(Tool tool);
    void undo();
    void followDrag();
    void updateHoverCursor(const QPoint& position);
    void placeToolbar();
    bool isDrawingAllowed() const;
    // Hands out a reference to the last layer, so layers must hold at least one pixmap first;
    // QList::last on an empty list is undefined.
    QPixmap& topLayer() { return layers.last(); }
    void cropSelection(const QRect& r);
    void paintSelection(QPainter& painter, const QRect& r);
    void paintHandles(QPainter& painter, const QRect& r);
    void paintSizeLabel(QPainter& painter);
    void paintShape(QPainter& painter) const;
    void paintVeiledPicture(QPainter& painter);
    QPen selectionPen() const;

    std::unique_ptr<Ui::ShootTools> ui;
    QColorDialog* colorChooser = nullptr;
    QComboBox* penWidthBox = nullptr;
    QPixmap screenGrab;
    // These defaults set the label box at 64 by 25 until code changes them.
    int sizeLabelWidth = 64;
    int sizeLabelHeight = 25;
    // Eight rectangles, value-initialised to empty rectangles until they are computed.
    std::array<QRect, 8> handleRects{};
    QPoint pressPoint;
    QPoint currentPoint;
    QRect selection;
    QRect selectionAtPress;
    QPixmap resultPixmap;
    MouseAction mouseAction = NoAction;
    int activeHandle = 0;
    bool leftButtonHeld = false;
    int pixelRatio = 1;
    QScreen* targetScreen = nullptr;
    QSize screenSize;
    Tool currentTool = NoTool;
    QList<QPixmap> layers;
    bool drawingMode = false;
    // Annotations start red and two pixels thick, which pen() and penThickness() report.
    QColor penColor = Qt::red;
    int penWidth = 2;
};
