#pragma once

class QWidget;

// Gives a top-level window the client's icon and title.
void decorateWindow(QWidget* window);
