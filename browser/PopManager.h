#pragma once

#include "app/BaseWindow.h"

class SuperMainMenu;
class WebView;

// The window for pages that the web application opens in a new window. Closing hides it; the
// next request shows it again, re-sized and re-centred.
class PopManager : public BaseWindow {
    Q_OBJECT

public:
    explicit PopManager(QWidget* parent = nullptr);

    WebView* currentWebView() override { return view; }
    void loadHomePage() override;
    void exitFromMenu() override;

    void showCentered();

public slots:
    void webTitleChanged(const QString& title);

private:
    WebView* view = nullptr;
    SuperMainMenu* menu = nullptr;
};
