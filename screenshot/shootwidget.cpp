/*
 * A full-screen tool window that captures a region of one screen and lets shapes be drawn on it.
 * startCapture grabs the screen, and resetCapture makes that picture the only layer. A press picks
 * an action, and each repaint runs followDrag to move the selection with the pointer; the release
 * commits it. Each drawn shape is a new full copy of the top layer, which undo drops again.
 * shootScreen and saveScreenshot crop the top layer to the selection, then emit cancelScreenShot
 * and reset.
 */
#include "screenshot/shootwidget.h"

#include "screenshot/SelectionGeometry.h"
#include "ui_ShootTools.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

using namespace SelectionGeometry;

namespace {

// The translucent black veil covers the whole picture, and the selection is drawn unveiled on top
// of it.
const QColor VeilColor(0, 0, 0, 100);

} // namespace

shootwidget::shootwidget(QWidget* parent, QScreen* screen)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , ui(std::make_unique<Ui::ShootTools>())
    , pixelRatio(int(screen->devicePixelRatio()))
    , targetScreen(screen)
    , screenSize(screen->geometry().size())
{
    setWindowState(Qt::WindowFullScreen | Qt::WindowActive);
    // Mouse tracking lets moves without a pressed button update the hover cursor.
    setMouseTracking(true);
    ui->setupUi(this);
    buildOptionsPanel();
    ui->drawwidget->hide();
    initToolsWidget();
    auto* undoShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), this);
    connect(undoShortcut, &QShortcut::activated, this, &shootwidget::undo);
    // screenGrab is still empty here, so the first layer holds an empty picture until startCapture
    // grabs one.
    resetCapture();
}

shootwidget::~shootwidget() = default;

QWidget* shootwidget::toolPanel() const
{
    return ui->toolswidget;
}

void shootwidget::buildOptionsPanel()
{
    colorChooser = new QColorDialog(ui->drawwidget);
    // As a plain child widget without buttons, the non-native colour dialog sits inside the
    // options panel.
    colorChooser->setWindowFlags(Qt::Widget);
    colorChooser->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    colorChooser->setCurrentColor(penColor);
    colorChooser->move(1, 1);
    colorChooser->setMouseTracking(true);

    auto* sizeLabel = new QLabel(tr("Size:"), colorChooser);
    sizeLabel->setObjectName(QStringLiteral("sizelable"));
    sizeLabel->move(87, 3);
    penWidthBox = new QComboBox(colorChooser);
    penWidthBox->setObjectName(QStringLiteral("comboBox_2"));
    penWidthBox->move(120, 5);
    penWidthBox->setMouseTracking(true);
    // Widths 2 to 10 are stored as item data, which sizeCurrentIndex reads back into penWidth.
    for (int width = 2; width <= 10; ++width)
        penWidthBox->addItem(QString::number(width), width);
    QFile styleSheet(QStringLiteral(":/style/win/combobox.qss"));
    // Without the style resource, the box keeps its default style.
    if (styleSheet.open(QIODevice::ReadOnly))
        penWidthBox->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
}

void shootwidget::initToolsWidget()
{
    connect(ui->finishButton, &QPushButton::clicked, this, &shootwidget::shootScreen);
    connect(ui->pushButton, &QPushButton::clicked, this, &shootwidget::cacnelScreen);
    connect(ui->saveButton, &QPushButton::clicked, this, &shootwidget::saveScreenshot);
    connect(ui->draweRect, &QPushButton::clicked, this, [this] { chooseTool(RectangleTool); });
    connect(ui->draweEllipse, &QPushButton::clicked, this, [this] { chooseTool(EllipseTool); });
    connect(ui->drawLine, &QPushButton::clicked, this, [this] { chooseTool(LineTool); });
    connect(colorChooser, &QColorDialog::currentColorChanged, this,
            [this](const QColor& color) { penColor = color; });
    connect(penWidthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &shootwidget::sizeCurrentIndex);
    // Escape while the options panel has the focus.
    auto* cancel = new QShortcut(QKeySequence::Cancel, ui->drawwidget);
    // The window-wide context lets Escape fire whichever child widget of the window has the focus.
    cancel->setContext(Qt::WindowShortcut);
    connect(cancel, &QShortcut::activated, this, &shootwidget::cacnelScreen);
}

void shootwidget::sizeCurrentIndex(int index)
{
    penWidth = penWidthBox->itemData(index).toInt();
}

void shootwidget::startCapture()
{
    ui->toolswidget->hide();
    ui->drawwidget->hide();
    const QRect geometry = targetScreen->geometry();
    // The screen is grabbed before show(), so this window is not in the picture.
    screenGrab = targetScreen->grabWindow(0, geometry.x(), geometry.y(), geometry.width(), geometry.height());
    // Reset after grabbing, so the layers start from the new picture.
    resetCapture();
    raise();
    activateWindow();
    show();
}

void shootwidget::resetCapture()
{
    sizeLabelWidth = SizeLabelWidth;
    sizeLabelHeight = SizeLabelHeight;
    selection = noSelection();
    handleRects = {};
    pressPoint = QPoint();
    currentPoint = QPoint();
    mouseAction = NoAction;
    activeHandle = 0;
    leftButtonHeld = false;
    drawingMode = false;
    currentTool = NoTool;
    layers.clear();
    layers.append(screenGrab.copy());
    // The cross cursor matters beyond looks, because isDrawingAllowed reads it.
    setCursor(Qt::CrossCursor);
}

void shootwidget::chooseTool(Tool tool)
{
    // Each tool button toggles the options panel, but drawing mode stays on until resetCapture.
    ui->drawwidget->setVisible(ui->drawwidget->isHidden());
    drawingMode = true;
    currentTool = tool;
}

void shootwidget::undo()
{
    // The screen picture itself is never taken back.
    if (layers.size() < 2)
        return;
    // Each layer is a complete copy of the picture, so dropping the last one removes exactly the
    // last shape.
    layers.removeLast();
    update();
}

bool shootwidget::isDrawingAllowed() const
{
    // The cursor is set only while no button is held, so its shape from the moment of the press
    // decides whether a shape is drawn: cross inside the selection in drawing mode, arrow outside.
    return cursor().shape() == Qt::CrossCursor;
}

void shootwidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->pos();
    leftButtonHeld = true;
    // Drawing mode is checked before move and resize, so once a tool is chosen the selection stays
    // fixed until resetCapture.
    if (isNoSelection(selection)) {
        mouseAction = NewSelection;
        pressPoint = position;
    } else if (drawingMode) {
        mouseAction = Draw;
        pressPoint = position;
    } else if (selection.contains(position, true)) {
        mouseAction = MoveSelection;
        selectionAtPress = selection;
        pressPoint = position;
    } else {
        activeHandle = handleAt(selection, position);
        if (activeHandle) {
            mouseAction = ResizeSelection;
            // pressPoint is not needed for a resize, because resizedSelection uses only the
            // current pointer position.
            selectionAtPress = selection;
        } else {
            mouseAction = NoAction;
            pressPoint = QPoint();
            currentPoint = QPoint();
        }
    }
}

void shootwidget::mouseMoveEvent(QMouseEvent* event)
{
    // The tool panel hides while a selection is being dragged, but stays while a tool is in use.
    if (leftButtonHeld && ui->toolswidget->isVisible() && currentTool == NoTool)
        ui->toolswidget->hide();
    currentPoint = event->pos();
    if (!leftButtonHeld)
        updateHoverCursor(currentPoint);
    // Each move repaints, and the repaint itself updates the selection through followDrag.
    update();
}

void shootwidget::updateHoverCursor(const QPoint& position)
{
    if (isNoSelection(selection)) {
        setCursor(Qt::CrossCursor);
        return;
    }
    const bool inside = selection.contains(position, true);
    if (drawingMode) {
        setCursor(inside ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    if (inside) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    activeHandle = handleAt(selection, position);
    static const Qt::CursorShape handleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                    Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // Opposite handles share a cursor: 1 and 5 get diagonal, 2 and 6 vertical, 3 and 7 the other
    // diagonal, and 4 and 8 horizontal.
    setCursor(activeHandle ? handleCursors[(activeHandle - 1) % 4] : Qt::ArrowCursor);
}

void shootwidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    if (event->button() == Qt::LeftButton) {
        leftButtonHeld = false;
        switch (mouseAction) {
        case NewSelection:
            // The release position gives the final rectangle, which may differ from the last one
            // painted.
            selection = rectFromPoints(pressPoint, position);
            placeToolbar();
            break;
        case MoveSelection:
            selection = movedSelection(selectionAtPress, pressPoint, position, screenSize);
            break;
        case ResizeSelection:
            selection = resizedSelection(activeHandle, selectionAtPress, position);
            break;
        case Draw:
            if (isDrawingAllowed()) {
                // The shape is painted on a copy that becomes a new top layer, so undo can drop
                // it.
                QPixmap layer = topLayer().copy();
                QPainter painter(&layer);
                painter.setPen(QPen(penColor, penWidth));
                paintShape(painter);
                painter.end();
                layers.append(layer);
            }
            break;
        case NoAction:
            break;
        }
        update();
        // update() only schedules a repaint, so the reset below is in place before the next
        // paintEvent runs followDrag.
        mouseAction = NoAction;
    }
    // Any release other than the right button shows the panel. A right click outside the selection
    // throws away the selection and every drawn layer, while a right click inside it does nothing.
    if (event->button() != Qt::RightButton) {
        ui->toolswidget->setWindowOpacity(1.0);
        ui->toolswidget->show();
        placeToolbar();
    } else if (!selection.contains(position, true)) {
        resetCapture();
        update();
        ui->toolswidget->hide();
    }
}

void shootwidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isNoSelection(selection) && selection.contains(event->pos(), true))
        shootScreen();
}

void shootwidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cacnelScreen();
}

void shootwidget::placeToolbar()
{
    // The position is worked out from the button strip's size, not the whole panel.
    ui->toolswidget->move(toolbarPosition(selection, ui->buttonswidget->size(), screenSize.height()));
}

void shootwidget::followDrag()
{
    switch (mouseAction) {
    case NewSelection:
        selection = rectFromPoints(pressPoint, currentPoint);
        break;
    case MoveSelection:
        selection = movedSelection(selectionAtPress, pressPoint, currentPoint, screenSize);
        break;
    case ResizeSelection:
        selection = resizedSelection(activeHandle, selectionAtPress, currentPoint);
        break;
    default:
        break;
    }
}

QPen shootwidget::selectionPen() const
{
    return QPen(QBrush(Qt::blue, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
}

void shootwidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // While a shape is being drawn, veil, selection, label and shape are composed on a copy of the
    // top layer, so nothing is kept until the release.
    if (mouseAction == Draw && leftButtonHeld && isDrawingAllowed()) {
        // Preview: the shape in progress on a copy of the picture, not yet a layer.
        QPixmap preview = topLayer().copy();
        QPainter previewPainter(&preview);
        previewPainter.setPen(selectionPen());
        previewPainter.fillRect(QRect(QPoint(0, 0), screenSize), VeilColor);
        paintSelection(previewPainter, selection);
        paintSizeLabel(previewPainter);
        previewPainter.setPen(QPen(penColor, penWidth));
        paintShape(previewPainter);
        previewPainter.end();
        painter.drawPixmap(rect(), preview);
        return;
    }
    painter.setPen(selectionPen());
    paintVeiledPicture(painter);
    // followDrag runs before the selection is painted, so the outline matches the pointer's latest
    // position.
    followDrag();
    paintSelection(painter, selection);
    paintSizeLabel(painter);
}

void shootwidget::paintVeiledPicture(QPainter& painter)
{
    painter.drawPixmap(rect(), topLayer());
    painter.fillRect(rect(), VeilColor);
}

void shootwidget::cropSelection(const QRect& r)
{
    const int width = r.right() - r.left() + 1;
    const int height = r.bottom() - r.top() + 1;
    // Logical coordinates are scaled into the picture: (10,20)-(109,69) at ratio 2 copies 200x100
    // pixels from (20,40).
    resultPixmap =
        topLayer().copy(pixelRatio * r.left(), pixelRatio * r.top(), width * pixelRatio, height * pixelRatio);
}

void shootwidget::paintSelection(QPainter& painter, const QRect& r)
{
    painter.drawRect(r);
    // Cropping while painting keeps resultPixmap matching what is shown. Drawing it at r over the
    // veiled picture makes the inside look unveiled.
    cropSelection(r);
    if (r.width() > 0 && r.height() > 0)
        painter.drawPixmap(r, resultPixmap);
    paintHandles(painter, r);
}

void shootwidget::paintHandles(QPainter& painter, const QRect& r)
{
    // The squares are kept as a member, refreshed on every paint.
    handleRects = SelectionGeometry::handleRects(r);
    for (const QRect& square : handleRects)
        painter.fillRect(square, QColor(0, 0, 255));
}

void shootwidget::paintSizeLabel(QPainter& painter)
{
    if (isNoSelection(selection))
        return;
    const QRect box = sizeLabelRect(selection);
    painter.fillRect(box, Qt::black);
    painter.save();
    painter.setPen(Qt::white);
    // A 100 by 50 selection reads " 100 x  50".
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, sizeLabelNumbers(selection, tr(" %1 x %2")));
    painter.restore();
}

void shootwidget::paintShape(QPainter& painter) const
{
    if (!isDrawingAllowed())
        return;
    switch (currentTool) {
    case LineTool:
        // Shapes span from the press to the last move position, since the release does not update
        // currentPoint.
        painter.drawLine(pressPoint, currentPoint);
        break;
    case EllipseTool:
        painter.drawEllipse(rectFromPoints(pressPoint, currentPoint));
        break;
    case RectangleTool:
        painter.drawRect(rectFromPoints(pressPoint, currentPoint));
        break;
    case NoTool:
        break;
    }
}

void shootwidget::shootScreen()
{
    if (isNoSelection(selection))
        return;
    // What was last painted may be older than the last change of the selection or the layers.
    cropSelection(selection);
    emit finishShotPixmap(resultPixmap);
    // cancelScreenShot also follows a successful capture, so listeners can close the tool in
    // either case.
    emit cancelScreenShot();
    resetCapture();
    update();
}

void shootwidget::cacnelScreen()
{
    emit cancelScreenShot();
    resetCapture();
    update();
}

void shootwidget::saveScreenshot()
{
    const QString format = QStringLiteral("png");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The current directory is used when no desktop folder is known.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    // The suggested name is the prefix, a 14-digit timestamp and the png suffix.
    const QString initialPath = folder + QLatin1Char('/') + tr("ZQScreenshot") +
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                                QLatin1Char('.') + format;

    QFileDialog dialog(this, tr("Save As"), initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList mimeTypes;
    for (const QByteArray& mimeType : QImageWriter::supportedMimeTypes())
        mimeTypes << QString::fromLatin1(mimeType);
    dialog.setMimeTypeFilters(mimeTypes);
    // Every format the image writer supports is offered, with png preselected.
    dialog.selectMimeTypeFilter(QStringLiteral("image/") + format);
    dialog.setDefaultSuffix(format);
    // Cancelling the dialog leaves the capture as it is.
    if (dialog.exec() != QDialog::Accepted)
        return;

    QString fileName = dialog.selectedFiles().value(0);
    // The dialog adds the default suffix only when no dot appears anywhere in the path, so a
    // folder name with a dot would otherwise leave the file without a format.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + format;
    // Cropping again from the top layer makes the saved image include every drawn shape still on
    // the stack.
    cropSelection(selection);
    // With no format given, QPixmap::save picks the format from the file suffix.
    if (!resultPixmap.save(fileName)) {
        QMessageBox::warning(
            this, tr("Save Error"),
            tr("The image could not be saved to \"%1\".").arg(QDir::toNativeSeparators(fileName)));
    }
    // The capture ends after a save attempt, even one that failed and showed the warning.
    emit cancelScreenShot();
    resetCapture();
    update();
}
