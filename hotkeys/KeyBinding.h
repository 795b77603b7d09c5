#pragma once

#include <QKeySequence>

// How a key sequence becomes a global hotkey: its first key only, split into the key and the
// Shift, Control, Alt and Meta bits; letters lower-cased, special keys untouched.
struct KeyBinding {
    quint32 qtKey = 0;
    quint32 qtModifiers = 0;

    static KeyBinding fromSequence(const QKeySequence& sequence);
    QKeySequence toSequence() const { return QKeySequence(int(qtKey | qtModifiers)); }
};
