/*
 * Converts Qt keys and modifiers into X key symbols and modifier masks without talking to a
 * server. Special keys go through a fixed table that is built once. Characters map to Latin-1 or
 * Unicode key symbols, and the four modifier flags map to X masks.
 */
#include "hotkeys/X11KeyTranslation.h"

#include <QHash>

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/X.h>
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

namespace X11KeyTranslation {

namespace {

const QHash<quint32, quint32>& specialKeys()
{
    // The table is built on first use. A function-local static is initialised once, even with
    // concurrent callers.
    static const QHash<quint32, quint32> table = [] {
        QHash<quint32, quint32> keys{
            {Qt::Key_Escape, XK_Escape},
            {Qt::Key_Tab, XK_Tab},
            {Qt::Key_Backtab, XK_ISO_Left_Tab},
            {Qt::Key_Backspace, XK_BackSpace},
            {Qt::Key_Return, XK_Return},
            {Qt::Key_Enter, XK_KP_Enter},
            {Qt::Key_Insert, XK_Insert},
            {Qt::Key_Delete, XK_Delete},
            {Qt::Key_Pause, XK_Pause},
            {Qt::Key_Print, XK_Print},
            {Qt::Key_Clear, XK_Clear},
            {Qt::Key_Home, XK_Home},
            {Qt::Key_End, XK_End},
            {Qt::Key_Left, XK_Left},
            {Qt::Key_Up, XK_Up},
            {Qt::Key_Right, XK_Right},
            {Qt::Key_Down, XK_Down},
            {Qt::Key_PageUp, XK_Prior},
            {Qt::Key_PageDown, XK_Next},
            {Qt::Key_VolumeDown, XF86XK_AudioLowerVolume},
            {Qt::Key_VolumeMute, XF86XK_AudioMute},
            {Qt::Key_VolumeUp, XF86XK_AudioRaiseVolume},
            {Qt::Key_MediaPlay, XF86XK_AudioPlay},
            {Qt::Key_MediaStop, XF86XK_AudioStop},
            {Qt::Key_MediaPrevious, XF86XK_AudioPrev},
            {Qt::Key_MediaNext, XF86XK_AudioNext},
            {Qt::Key_Space, XK_space},
            {Qt::Key_Asterisk, XK_KP_Multiply},
            {Qt::Key_Plus, XK_KP_Add},
            {Qt::Key_Minus, XK_KP_Subtract},
            {Qt::Key_Slash, XK_KP_Divide},
        };
        // F1 to F24 are consecutive in both Qt and X, so one loop adds all 24.
        for (quint32 i = 0; i < 24; ++i)
            keys.insert(Qt::Key_F1 + i, XK_F1 + i);
        return keys;
    }();
    return table;
}

// Symbols of characters: Latin-1 ones are their code, the rest live in the Unicode symbol range.
constexpr quint32 UnicodeKeysymBase = 0x01000000;
constexpr quint32 LastCodePoint = 0x10FFFF;

} // namespace

quint32 keysymForQtKey(quint32 qtKey)
{
    // The table is consulted first, because Qt's special keys lie above LastCodePoint and would
    // otherwise be rejected.
    const auto special = specialKeys().constFind(qtKey);
    if (special != specialKeys().constEnd())
        return *special;
    if (qtKey == 0 || qtKey > LastCodePoint)
        return 0;
    // Latin-1 characters are their own symbols, so 'a' (0x61) gives 0x61.
    if (qtKey < 0x100)
        return qtKey;
    // Every other character gets a symbol in the Unicode range, so U+0416 gives 0x01000416.
    return UnicodeKeysymBase | qtKey;
}

quint32 modifierMask(quint32 qtModifiers)
{
    quint32 mask = 0;
    if (qtModifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (qtModifiers & Qt::ControlModifier)
        mask |= ControlMask;
    if (qtModifiers & Qt::AltModifier)
        mask |= Mod1Mask;
    if (qtModifiers & Qt::MetaModifier)
        mask |= Mod4Mask;
    return mask;
}

} // namespace X11KeyTranslation
