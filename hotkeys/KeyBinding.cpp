/*
 * Splits the first key of a sequence into its modifier bits and its key. Ctrl+A, 0x04000041, gives
 * modifiers 0x04000000 and key 'a', while special keys above the last code point stay unchanged.
 */
#include "hotkeys/KeyBinding.h"

#include <QChar>

namespace {

constexpr quint32 ModifierBits = 0x1E000000; // Shift, Control, Alt, Meta
constexpr quint32 LastCodePoint = 0x10FFFF;

} // namespace

KeyBinding KeyBinding::fromSequence(const QKeySequence& sequence)
{
    const quint32 code = sequence.isEmpty() ? 0 : quint32(sequence[0]);
    KeyBinding binding;
    binding.qtModifiers = code & ModifierBits;
    const quint32 key = code & ~ModifierBits;
    binding.qtKey = key > LastCodePoint ? key : QChar::toLower(key);
    return binding;
}
