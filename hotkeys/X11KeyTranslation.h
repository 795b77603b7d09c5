#pragma once

#include <QtGlobal>

// The pure part of the X11 back end: Qt keys and modifiers in X terms.
namespace X11KeyTranslation {

// The key symbol of a Qt key: the fixed table for special keys, the character's symbol otherwise;
// 0 for a key X has no symbol for.
quint32 keysymForQtKey(quint32 qtKey);
// ShiftMask, ControlMask, Mod1Mask (Alt) and Mod4Mask (Meta).
quint32 modifierMask(quint32 qtModifiers);

} // namespace X11KeyTranslation
