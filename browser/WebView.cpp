/*
 * Extends the web engine view with the window's actions: edit and navigation commands routed to
 * page actions, zoom that is saved and reapplied after each load, full-screen handling, a context
 * menu rebuilt per click, and a prompt to reload when the render process ends. attachPage must run
 * before the view is used, since it wires the forwarding of back, forward, reload and stop states
 * and the page's full-screen requests. The static saveImageRequested flag hands a Save image
 * request over to WebPage::downloadfile, which clears it.
 */
#include "browser/WebView.h"

#include "app/BaseWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/ExternalUrl.h"
#include "browser/WebPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWebEngineContextMenuData>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>

// Shared by all views: set just before an image download is triggered and cleared by the page's
// download handler, so it marks only the next download.
bool WebView::saveImageRequested = false;

namespace {

// Settings key of the saved zoom factor that onLoadFinished reads after each load.
const QString ZoomKey = QStringLiteral("webPageZoomSize");

// High-density displays that report 72 logical DPI render pages too large at factor 1.0.
bool isHighDensity72Dpi(const QWidget* view)
{
    return view->devicePixelRatioF() == 2.0 && QApplication::desktop()->logicalDpiX() == 72;
}

} // namespace

WebView::WebView(BaseWindow* ownerWindow, QWidget* parent)
    : QWebEngineView(parent)
    , ownerWindow(ownerWindow)
{
    connect(this, &QWebEngineView::loadFinished, this, &WebView::onLoadFinished);
    connect(this, &QWebEngineView::loadProgress, this,
            [this](int progress) { loadProgressValue = progress; });
    connect(this, &QWebEngineView::renderProcessTerminated, this, &WebView::handleRenderProcessTerminated);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The window context lets Escape leave full screen while any widget of the window has focus,
    // not only the view.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &WebView::exitFullScreen);
}

void WebView::attachPage(WebPage* page)
{
    // For each of these four actions, every change of the page's QAction re-emits its enabled
    // state.
    for (const auto action :
         {QWebEnginePage::Forward, QWebEnginePage::Back, QWebEnginePage::Reload, QWebEnginePage::Stop}) {
        QAction* pageAction = page->action(action);
        connect(pageAction, &QAction::changed, this, [this, action, pageAction] {
            emit webActionEnabledChanged(action, pageAction->isEnabled());
        });
    }
    setPage(page);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &WebView::webFullScreenRequested);
}

bool WebView::isWebActionEnabled(QWebEnginePage::WebAction action) const
{
    return page()->action(action)->isEnabled();
}

void WebView::editCopy()
{
    triggerPageAction(QWebEnginePage::Copy);
}
void WebView::editPaste()
{
    triggerPageAction(QWebEnginePage::Paste);
}
void WebView::editCut()
{
    triggerPageAction(QWebEnginePage::Cut);
}
void WebView::editSelectAll()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}
void WebView::editUndo()
{
    triggerPageAction(QWebEnginePage::Undo);
}
void WebView::editRedo()
{
    triggerPageAction(QWebEnginePage::Redo);
}
void WebView::editPasteStyle()
{
    triggerPageAction(QWebEnginePage::PasteAndMatchStyle);
}
void WebView::editReload()
{
    triggerPageAction(QWebEnginePage::Reload);
}
void WebView::copyLinkToClipboard()
{
    triggerPageAction(QWebEnginePage::CopyLinkToClipboard);
}
void WebView::copyImageUrlToClipboard()
{
    triggerPageAction(QWebEnginePage::CopyImageUrlToClipboard);
}
void WebView::copyImageToClipboard()
{
    triggerPageAction(QWebEnginePage::CopyImageToClipboard);
}

void WebView::pageBack()
{
    // Checked first, so a view without history to move through ignores the command.
    if (history()->canGoBack())
        triggerPageAction(QWebEnginePage::Back);
}

void WebView::pageForward()
{
    if (history()->canGoForward())
        triggerPageAction(QWebEnginePage::Forward);
}

void WebView::zoomIn()
{
    // Steps by ZoomStep from the current factor. The engine limits the result to 0.25 to 5.0, so
    // at 5.0 zoomIn leaves 5.0 and saves it again.
    setZoomAndPersist(zoomFactor() + ZoomStep);
}

void WebView::zoomOut()
{
    setZoomAndPersist(zoomFactor() - ZoomStep);
}

void WebView::zoomReset()
{
    setZoomAndPersist(1.0);
}

void WebView::setZoomAndPersist(double factor)
{
    setZoomFactor(factor);
    // The engine clamps the factor; what it reports is what the next loads use.
    Settings::saveWebPageZoomSize(zoomFactor());
}

void WebView::onLoadFinished(bool success)
{
    // A saved factor is reapplied after every load. On a 2.0-ratio, 72-DPI display a saved 1.0
    // becomes 0.7, but any other saved value, such as 1.2, is kept. With nothing saved, only such
    // displays get 0.7. Neither path writes the factor back to the settings.
    if (Settings::hasSetting(QStringLiteral("General-Settings"), ZoomKey)) {
        double factor = Settings::generalValue(ZoomKey, 1.0).toDouble();
        if (factor == 1.0 && isHighDensity72Dpi(this))
            factor = 0.7;
        setZoomFactor(factor);
    } else if (isHighDensity72Dpi(this)) {
        setZoomFactor(0.7);
    }
    loadProgressValue = success ? 0 : 100;
}

void WebView::openLinkInOther()
{
    // The link comes from the triggering QAction's data; when the sender is not a QAction, nothing
    // opens.
    if (auto* action = qobject_cast<QAction*>(sender()))
        ExternalUrl::open(action->data().toUrl());
}

void WebView::openUrlByDefault()
{
    // Uses the link address stored when the context menu was built.
    ExternalUrl::open(QUrl(contextLinkUrl));
}

void WebView::showDownload()
{
    if (auto* application = WebApplication::instance())
        application->showDownloadManager();
}

void WebView::doScreenShortCut()
{
    // contextMenu must already exist here; buildContextMenu creates it on the first right-click.
    contextMenu->hide();
    // Give the menu time to disappear from the screen before it is captured.
    QTimer::singleShot(200, this, &WebView::postLaunch);
}

void WebView::postLaunch()
{
    if (auto* application = WebApplication::instance())
        application->launchScreenshot();
}

void WebView::pasteText()
{
    QClipboard* clipboard = QApplication::clipboard();
    // Setting the clipboard to its own text replaces its content with plain text only, dropping
    // any other formats it held.
    clipboard->setText(clipboard->text());
}

void WebView::downloadImageToDisk()
{
    // Set before the trigger, because the resulting download reaches WebPage::downloadfile through
    // the profile, and that handler reads the flag to show the save dialog.
    saveImageRequested = true;
    triggerPageAction(QWebEnginePage::DownloadImageToDisk);
}

void WebView::webFullScreenRequested(QWebEngineFullScreenRequest request)
{
    // The window reacts to the signal; the request is accepted in every case, so the page always
    // enters or leaves full screen as it asked.
    emit fullScreenRequested(request.toggleOn());
    request.accept();
}

void WebView::toggleMenuBar()
{
    if (!ownerWindow)
        return;
    QMenuBar* bar = ownerWindow->menuBar();
    // The new visibility is stored in the general settings as well as applied to the bar.
    const bool show = !bar->isVisible();
    Settings::setGeneralValue(QStringLiteral("windowmenuBarisshow"), show);
    bar->setVisible(show);
}

void WebView::copyCurrentUrl()
{
    QApplication::clipboard()->setText(url().toString());
}

void WebView::exitFullScreen()
{
    // Leaves page full screen and, if the window is full screen, the window's as well. Escape
    // reaches here even when the page is not in full screen.
    triggerPageAction(QWebEnginePage::ExitFullScreen);
    if (ownerWindow && ownerWindow->isFullScreen())
        ownerWindow->setFullScreenMode(false);
}

void WebView::handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                            int exitCode)
{
    QString title;
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        title = tr("Render process normal exit");
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        title = tr("Render process abnormal exit");
        break;
    case QWebEnginePage::CrashedTerminationStatus:
        title = tr("Render process crashed");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        title = tr("Render process killed");
        break;
    }
    // The question dialog runs its own event loop, during which the view can be deleted, for
    // example when its tab is closed. The guard skips the reload then, and the timer's context
    // object drops the call if the view goes before it fires.
    const QPointer<WebView> self(this);
    const auto answer = QMessageBox::question(window(), title,
                                              tr("Render process exited with code: %1\n"
                                                 "Do you want to reload the page ?")
                                                  .arg(exitCode));
    if (answer == QMessageBox::Yes && self)
        QTimer::singleShot(0, this, [this] { reload(); });
}

void WebView::addPageAction(QWebEnginePage::WebAction action, const QString& label)
{
    QAction* pageAction = page()->action(action);
    // The label is set on the page's own shared action, so it stays on that action after the menu
    // is cleared.
    pageAction->setText(label);
    contextMenu->addAction(pageAction);
}

void WebView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is rebuilt on every right-click because its entries depend on what lies under the
    // cursor.
    buildContextMenu();
    contextMenu->popup(event->globalPos());
}

void WebView::buildContextMenu()
{
    if (!contextMenu) {
        contextMenu = new QMenu(this);
        contextMenu->setStyleSheet(QStringLiteral(
            "QMenu { background-color: #ffffff;border: 1px solid #f0f0f0; }QMenu::item {background-color: "
            "transparent; padding: 4px 30px 4px 22px;border: 1px solid transparent; "
            "}QMenu::separator {background:#eaeaea;height: 1px;}QMenu::item:selected { background-color: "
            "#4281f4;color:white;}"));
    } else {
        // Deletes the actions the menu created itself; the page's own actions stay.
        contextMenu->clear();
    }

    // Describes the element under the last right-click, as the page reports it.
    const QWebEngineContextMenuData data = page()->contextMenuData();
    const bool hasLink = data.linkUrl().isValid();
    const bool hasSelection = !data.selectedText().isEmpty();
    const bool editable = data.isContentEditable();

    // A plain page area gets back, forward and reload at the top of the menu.
    if (!hasLink && !editable && !hasSelection) {
        addPageAction(QWebEnginePage::Back, tr("Back"));
        addPageAction(QWebEnginePage::Forward, tr("Forward"));
        addPageAction(QWebEnginePage::Reload, tr("Reload"));
        contextMenu->addSeparator();
    }
    // Selected text in an editable field gets its Copy from the editable branch instead.
    if (hasSelection && !editable)
        addPageAction(QWebEnginePage::Copy, tr("Copy"));

    // The branches are exclusive and tested in order. An image inside a link shows only the link
    // entries, and an editable field with selected text gets the editing entries.
    if (hasLink) {
        contextMenu->addAction(tr("Copy link address"), this, &WebView::copyLinkToClipboard);
        contextMenu->addAction(tr("Open url by other"), this, &WebView::openUrlByDefault);
        // Kept for openUrlByDefault, which runs after the menu has closed.
        contextLinkUrl = QString::fromUtf8(data.linkUrl().toEncoded());
        // New Tab is offered only when the owner window's isPageOpenedWindow is 0 and single-page
        // mode is off.
        if (ownerWindow && ownerWindow->isPageOpenedWindow == 0 && !Settings::isSinglePageMode())
            addPageAction(QWebEnginePage::OpenLinkInNewTab, tr("Open link in New Tab"));
    } else if (data.mediaUrl().isValid() && data.mediaType() == QWebEngineContextMenuData::MediaTypeImage) {
        contextMenu->addAction(tr("Copy image address"), this, &WebView::copyImageUrlToClipboard);
        contextMenu->addAction(tr("Copy image"), this, &WebView::copyImageToClipboard);
        contextMenu->addAction(tr("Save image as"), this, &WebView::downloadImageToDisk);
    } else if (data.mediaType() == QWebEngineContextMenuData::MediaTypeCanvas) {
        contextMenu->addAction(tr("Copy image"), this, &WebView::copyImageToClipboard);
    } else if (editable) {
        addPageAction(QWebEnginePage::Undo, tr("Undo"));
        addPageAction(QWebEnginePage::Redo, tr("Redo"));
        contextMenu->addSeparator();
        addPageAction(QWebEnginePage::Copy, tr("Copy"));
        addPageAction(QWebEnginePage::Cut, tr("Cut"));
        // Cut is enabled only with a selection; the page's Cut action keeps this state after the
        // menu closes.
        page()->action(QWebEnginePage::Cut)->setEnabled(hasSelection);
        addPageAction(QWebEnginePage::Paste, tr("Paste"));
        addPageAction(QWebEnginePage::SelectAll, tr("SelectAll"));
    } else if (!hasSelection) {
        contextMenu->addSeparator();
        // The label names what a click will do, based on whether the bar is visible now.
        const bool menuBarVisible = ownerWindow && ownerWindow->menuBar()->isVisible();
        contextMenu->addAction(menuBarVisible ? tr("Hide menubar") : tr("Show menubar"), this,
                               &WebView::toggleMenuBar);
        contextMenu->addAction(tr("Copy current link"), this, &WebView::copyCurrentUrl);
    }

    contextMenu->addSeparator();
    // Every menu ends with these entries, whichever branch ran above.
    contextMenu->addAction(tr("ScreenShot"), this, &WebView::doScreenShortCut);
    // Shown, but disabled while this build lacks the feature behind them.
    contextMenu->addAction(tr("Download Manager"), this, &WebView::showDownload);
    contextMenu->addAction(tr("Setting Options"))->setEnabled(false);
}
