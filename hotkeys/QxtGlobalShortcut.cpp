/*
 * Implements the platform-neutral side of global shortcuts. Each public object owns one private
 * part. The private parts share a static table from native (key, modifiers) pairs to owners, and a
 * live count that decides when the single native filter is installed and removed. setShortcut
 * converts the sequence through KeyBinding and the back end, registers it and records the owner.
 * The filter passes each recognised press to dispatchHotkey, which looks the pair up and emits
 * activated.
 */
#include "hotkeys/QxtGlobalShortcut.h"

#include "hotkeys/KeyBinding.h"
#include "hotkeys/QxtGlobalShortcutPrivate.h"

#include <QAbstractEventDispatcher>

QHash<QxtGlobalShortcutPrivate::KeyPair, QxtGlobalShortcut*> QxtGlobalShortcutPrivate::hotkeyOwners;
int QxtGlobalShortcutPrivate::liveShortcutCount = 0;

namespace {

HotkeyEventFilter sharedFilter;
bool filterInstalled = false;

} // namespace

QxtGlobalShortcutPrivate::QxtGlobalShortcutPrivate(QxtGlobalShortcut* owner)
{
    setPublic(owner);
    // One filter serves every instance: installed with the first, removed with the last.
    if (liveShortcutCount++ == 0) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->installNativeEventFilter(&sharedFilter);
            filterInstalled = true;
        }
    }
}

QxtGlobalShortcutPrivate::~QxtGlobalShortcutPrivate()
{
    releaseShortcut();
    if (--liveShortcutCount == 0 && filterInstalled) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(&sharedFilter);
        filterInstalled = false;
    }
}

bool QxtGlobalShortcutPrivate::isEventFilterInstalled()
{
    return filterInstalled;
}

bool QxtGlobalShortcutPrivate::setShortcut(const QKeySequence& shortcut)
{
    releaseShortcut();
    const KeyBinding binding = KeyBinding::fromSequence(shortcut);
    qtKey = binding.qtKey;
    qtModifiers = binding.qtModifiers;
    // An empty sequence yields native key 0, which registerNative refuses. The call then only
    // releases the old combination and returns false.
    nativeKeyCode = translateKey(qtKey);
    nativeModifierFlags = translateModifiers(qtModifiers);
    const KeyPair pair = qMakePair(nativeKeyCode, nativeModifierFlags);
    // The desktop lets one program grab a combination twice; within the process it has one owner.
    isRegistered = !hotkeyOwners.contains(pair) && registerNative(nativeKeyCode, nativeModifierFlags);
    if (isRegistered)
        hotkeyOwners.insert(pair, qxt_p());
    return isRegistered;
}

bool QxtGlobalShortcutPrivate::releaseShortcut()
{
    if (!isRegistered)
        return false;
    const KeyPair pair = qMakePair(nativeKeyCode, nativeModifierFlags);
    // Only the instance recorded in the table releases the grab, so a pair that another instance
    // owns stays grabbed.
    if (hotkeyOwners.value(pair) != qxt_p())
        return false;
    // When the desktop refuses to ungrab, both the table entry and isRegistered stay as they were.
    if (!unregisterNative(nativeKeyCode, nativeModifierFlags))
        return false;
    hotkeyOwners.remove(pair);
    isRegistered = false;
    return true;
}

bool HotkeyEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    quint32 key = 0;
    quint32 modifiers = 0;
    if (QxtGlobalShortcutPrivate::readHotkeyPress(eventType, message, &key, &modifiers))
        QxtGlobalShortcutPrivate::dispatchHotkey(key, modifiers);
    // Never consumed: the rest of the application sees the event too.
    return false;
}

void QxtGlobalShortcutPrivate::dispatchHotkey(quint32 nativeKey, quint32 nativeModifiers)
{
    // The lookup matches only if readHotkeyPress reports modifiers in the same form that
    // translateModifiers produced at registration.
    QxtGlobalShortcut* owner = hotkeyOwners.value(qMakePair(nativeKey, nativeModifiers));
    if (owner && owner->d->enabled)
        emit owner->activated(owner);
}

QxtGlobalShortcut::QxtGlobalShortcut(QObject* parent)
    : QObject(parent)
    , d(new QxtGlobalShortcutPrivate(this))
{}

QxtGlobalShortcut::~QxtGlobalShortcut()
{
    // Deleting the private part releases this object's combination and, for the last instance,
    // removes the filter.
    delete d;
}

QKeySequence QxtGlobalShortcut::shortcut() const
{
    // The sequence is rebuilt from the stored Qt values, so it returns the last sequence set even
    // when registering it failed.
    return KeyBinding{d->qtKey, d->qtModifiers}.toSequence();
}

bool QxtGlobalShortcut::setShortcut(const QKeySequence& shortcut)
{
    return d->setShortcut(shortcut);
}

bool QxtGlobalShortcut::isEnabled() const
{
    return d->enabled;
}

void QxtGlobalShortcut::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

void QxtGlobalShortcut::setDisabled(bool disabled)
{
    d->enabled = !disabled;
}
