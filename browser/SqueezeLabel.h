#pragma once

#include <QLabel>

// A label that elides its text in the middle when it does not fit, keeping the full text.
class SqueezeLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
