#pragma once

#include "hotkeys/QxtPrivate.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QPair>

class QxtGlobalShortcut;

// The platform-neutral core: the process-wide table of registered combinations, enabling and
// dispatch. The platform back end supplies the four native operations and recognises key presses.
class QxtGlobalShortcutPrivate : public QxtPrivate<QxtGlobalShortcut> {
public:
    explicit QxtGlobalShortcutPrivate(QxtGlobalShortcut* owner);
    ~QxtGlobalShortcutPrivate() override;

    bool setShortcut(const QKeySequence& shortcut);
    bool releaseShortcut();

    // Whether the one filter that reads hotkey presses for every instance is installed.
    static bool isEventFilterInstalled();

    bool enabled = true;
    quint32 qtKey = 0;
    quint32 qtModifiers = 0;
    quint32 nativeKeyCode = 0;
    quint32 nativeModifierFlags = 0;
    bool isRegistered = false;

    // Platform back end.
    static quint32 translateKey(quint32 qtKey);
    static quint32 translateModifiers(quint32 qtModifiers);
    static bool registerNative(quint32 nativeKey, quint32 nativeModifiers);
    static bool unregisterNative(quint32 nativeKey, quint32 nativeModifiers);
    // The (key, modifiers) pair of a native message that is a hotkey press, if it is one.
    static bool readHotkeyPress(const QByteArray& eventType, void* message, quint32* nativeKey,
                                quint32* nativeModifiers);

    static void dispatchHotkey(quint32 nativeKey, quint32 nativeModifiers);

private:
    using KeyPair = QPair<quint32, quint32>;
    static QHash<KeyPair, QxtGlobalShortcut*> hotkeyOwners;
    static int liveShortcutCount;
};

// Reads hotkey presses from the native events for all instances. It is one object of its own, not
// part of any instance, so that destroying the instance that came first cannot leave a dangling
// filter behind.
class HotkeyEventFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
