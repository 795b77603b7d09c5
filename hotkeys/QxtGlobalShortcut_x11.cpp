// X11 back end of the global hotkeys: passive key grabs on the root window, read back from the
// xcb events the application receives.
#include "hotkeys/QxtGlobalShortcutPrivate.h"
#include "hotkeys/X11KeyTranslation.h"

#include <QX11Info>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#define XK_MISCELLANY
#include <X11/X.h>
#include <X11/keysymdef.h>

namespace {

// xcb replies and keycode lists are allocated with malloc, so they are released with free.
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The modifier bit that Num Lock sets on this server.
quint32 numLockMask(xcb_connection_t* connection)
{
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    // The keycode list ends at XCB_NO_SYMBOL, and more than one keycode can produce Num Lock.
    XcbReply<xcb_keycode_t> numLockCodes(xcb_key_symbols_get_keycode(symbols.get(), XK_Num_Lock), &std::free);
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr),
        &std::free);
    // If either lookup fails, Mod2Mask is assumed.
    if (!numLockCodes || !mapping)
        return Mod2Mask;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The mapping lists the eight modifiers in order (Shift, Lock, Control, Mod1 to Mod5), each
    // with keycodes_per_modifier slots, where 0 marks an unused slot. The row that holds a Num
    // Lock keycode gives the bit, so row 4 gives 1 << 4, which is Mod2Mask.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* numLock = numLockCodes.get(); *numLock != XCB_NO_SYMBOL; ++numLock) {
                if (code != 0 && code == *numLock)
                    return 1u << modifier;
            }
        }
    }
    return Mod2Mask;
}

// A combination must work whatever the state of Caps Lock and Num Lock, so each is grabbed in
// all four lock states.
QVector<quint32> lockVariants(xcb_connection_t* connection)
{
    const quint32 numLock = numLockMask(connection);
    // The combination's bits are ORed with each of these four values when grabbing and when
    // ungrabbing.
    return {0, LockMask, numLock, LockMask | numLock};
}

// Event states are masked to these bits, so lock and mouse-button bits in the state do not stop a
// press from matching its registered pair.
constexpr quint32 RelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

} // namespace

quint32 QxtGlobalShortcutPrivate::translateKey(quint32 qtKey)
{
    xcb_connection_t* connection = QX11Info::connection();
    const quint32 keysym = X11KeyTranslation::keysymForQtKey(qtKey);
    if (!connection || keysym == 0)
        return 0;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    // Only the first keycode that produces the symbol is grabbed. A result of 0 means no keycode
    // was found, and registerNative refuses it.
    return codes ? codes.get()[0] : 0;
}

quint32 QxtGlobalShortcutPrivate::translateModifiers(quint32 qtModifiers)
{
    return X11KeyTranslation::modifierMask(qtModifiers);
}

bool QxtGlobalShortcutPrivate::registerNative(quint32 nativeKey, quint32 nativeModifiers)
{
    xcb_connection_t* connection = QX11Info::connection();
    // Key code 0 would grab every key of the keyboard.
    if (!connection || nativeKey == 0)
        return false;
    const xcb_window_t root = QX11Info::appRootWindow();
    QVector<quint32> grabbed;
    for (const quint32 lock : lockVariants(connection)) {
        // Each lock variant is a separate grab on the root window, with asynchronous keyboard and
        // pointer modes so that events keep flowing.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 1, root, quint16(nativeModifiers | lock),
                                 xcb_keycode_t(nativeKey), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // A combination another client holds comes back as an error here, not as an error dialog.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            // The grabs already made for this combination are undone, so a failure leaves none of
            // the four behind.
            for (const quint32 done : qAsConst(grabbed))
                xcb_ungrab_key(connection, xcb_keycode_t(nativeKey), root, quint16(nativeModifiers | done));
            // The ungrabs are unchecked requests, so they are flushed to reach the server now.
            xcb_flush(connection);
            return false;
        }
        grabbed << lock;
    }
    return true;
}

bool QxtGlobalShortcutPrivate::unregisterNative(quint32 nativeKey, quint32 nativeModifiers)
{
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        return false;
    const xcb_window_t root = QX11Info::appRootWindow();
    bool released = true;
    // All four variants are ungrabbed even after an error, and any single failure makes the result
    // false.
    for (const quint32 lock : lockVariants(connection)) {
        const xcb_void_cookie_t cookie = xcb_ungrab_key_checked(connection, xcb_keycode_t(nativeKey), root,
                                                                quint16(nativeModifiers | lock));
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            released = false;
        }
    }
    return released;
}

bool QxtGlobalShortcutPrivate::readHotkeyPress(const QByteArray& eventType, void* message, quint32* nativeKey,
                                               quint32* nativeModifiers)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is cleared before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // The grabs sit on the root window, so a press reported on any other window is an ordinary key
    // press of the application.
    if (press->event != QX11Info::appRootWindow())
        return false;
    *nativeKey = press->detail;
    *nativeModifiers = press->state & RelevantModifiers;
    return true;
}
