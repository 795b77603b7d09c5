#pragma once

#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

class BaseWindow;
class QMenu;
class WebPage;

// The client's browser widget: edit and navigation commands, one persisted zoom factor, its own
// context menu, full-screen requests and the prompt after the render process ends.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    static constexpr double ZoomStep = 0.1;

    WebView(BaseWindow* ownerWindow, QWidget* parent = nullptr);

    void attachPage(WebPage* page);
    int loadingProgress() const { return loadProgressValue; }
    bool isWebActionEnabled(QWebEnginePage::WebAction action) const;

    // Shared with the page: the next download is an image the user asked to save.
    static bool saveImageRequested;

signals:
    void webActionEnabledChanged(QWebEnginePage::WebAction webAction, bool enabled);
    void fullScreenRequested(bool isFull);

public slots:
    void editCopy();
    void editPaste();
    void editCut();
    void editSelectAll();
    void editUndo();
    void editRedo();
    void editPasteStyle();
    void pageBack();
    void pageForward();
    void editReload();
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void showDownload();
    void openLinkInOther();
    void onLoadFinished(bool success);
    void copyLinkToClipboard();
    void copyImageUrlToClipboard();
    void copyImageToClipboard();
    void openUrlByDefault();
    void doScreenShortCut();
    void postLaunch();
    void pasteText();
    void downloadImageToDisk();
    void webFullScreenRequested(QWebEngineFullScreenRequest request);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void toggleMenuBar();
    void copyCurrentUrl();
    void exitFullScreen();

private:
    void setZoomAndPersist(double factor);
    void addPageAction(QWebEnginePage::WebAction action, const QString& label);
    void buildContextMenu();

    QMenu* contextMenu = nullptr;
    QString contextLinkUrl;
    int loadProgressValue = 0;
    BaseWindow* ownerWindow = nullptr;
};
