/*
 * Tests QxtGlobalShortcut against a real X server. Key presses are sent with xdotool, so they go
 * through the server's key grabs rather than to a widget of ours. OtherClient opens a second X
 * connection to show whether a combination is taken, because the server refuses a grab that
 * another client already holds. The tests cover firing, refusing a second owner, disabling without
 * releasing, multi-key sequences, releasing on an empty sequence, Num Lock, quiet refusal, the
 * lifetime of the shared event filter and the main window's hide-and-show hotkey.
 */
#include "app/MainWindow.h"
#include "app/WebApplication.h"
#include "hotkeys/QxtGlobalShortcut.h"
#include "hotkeys/QxtGlobalShortcutPrivate.h"
#include "kit/TestKit.h"

#include <QProcess>
#include <QX11Info>
#include <QtTest>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

void pressAtTheServer(const QString& keys)
{
    // xdotool must exit with 0. QCOMPARE in this helper only returns from the helper, so the
    // failure is recorded but the calling test goes on.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
}

// Another program on the same display, with a connection of its own.
class OtherClient {
public:
    OtherClient()
        : connection(xcb_connect(nullptr, nullptr))
    {
        // Grabs are made on the first screen's root window, as global hotkeys are.
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection); }

    bool grab(xcb_keysym_t keysym, quint16 modifiers)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // A keysym may map to several keycodes; only the first is grabbed. The keycode is 0 when
        // the keysym has none.
        keycode = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        grabbedModifiers = modifiers;
        // The checked request waits for the server's reply. A combination already grabbed by
        // another client comes back as an error, and grab then returns false.
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_grab_key_checked(connection, 1, root, modifiers, keycode,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }

    void ungrab()
    {
        xcb_ungrab_key(connection, keycode, root, grabbedModifiers);
        // The ungrab is not checked, so flushing sends it at once, before anything else tries to
        // grab the combination.
        xcb_flush(connection);
    }

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_keycode_t keycode = 0;
    quint16 grabbedModifiers = 0;
};

// The lower-case 'q' keysym and Control plus Mod1 are the X form of Ctrl+Alt+Q, the same mask that
// X11KeyTranslation gives Ctrl+Alt.
constexpr xcb_keysym_t KeyQ = 'q';
constexpr quint16 ControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

int warningCount = 0;
// Every message above debug and info level is counted: warnings, criticals and fatals.
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warningCount;
}

} // namespace

// Hotkeys registered with the X server, pressed with xdotool while no window of ours has focus.
class TestHotkeys : public QObject {
    Q_OBJECT

private slots:
    void registeredCombinationFiresFromAnywhere()
    {
        QxtGlobalShortcut hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        QSignalSpy activated(&hotkey, &QxtGlobalShortcut::activated);
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        // The press comes back through the X event loop, so the spy waits instead of checking at
        // once.
        QVERIFY(activated.wait(3000));
        QCOMPARE(activated.first().first().value<QxtGlobalShortcut*>(), &hotkey);
        QCOMPARE(hotkey.shortcut().toString(), QStringLiteral("Ctrl+Alt+Q"));
    }

    void secondOwnerIsRefusedAndTheFirstKeepsFiring()
    {
        QxtGlobalShortcut first;
        QxtGlobalShortcut second;
        QVERIFY(first.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        // A second object in the same process asking for a combination that is already held must
        // be refused, not share it.
        QVERIFY(!second.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        QSignalSpy firstFired(&first, &QxtGlobalShortcut::activated);
        QSignalSpy secondFired(&second, &QxtGlobalShortcut::activated);
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        QVERIFY(firstFired.wait(3000));
        QCOMPARE(secondFired.count(), 0);
    }

    void disabledHotkeyStaysTakenAndSilent()
    {
        QxtGlobalShortcut hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        hotkey.setDisabled();
        QVERIFY(!hotkey.isEnabled());
        OtherClient other;
        // The other client still cannot grab the combination, which shows that disabling keeps the
        // X grab.
        QVERIFY(!other.grab(KeyQ, ControlAlt));

        QSignalSpy activated(&hotkey, &QxtGlobalShortcut::activated);
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        // 700 ms without the signal counts as silence. After re-enabling, the same press must
        // fire.
        QVERIFY(!activated.wait(700));

        hotkey.setEnabled();
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        QVERIFY(activated.wait(3000));
    }

    void multiKeySequenceRegistersItsFirstKey()
    {
        QxtGlobalShortcut hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K, Ctrl+L"))));
        // Only the first chord is kept, so the stored shortcut reads back as Ctrl+Alt+K alone.
        QCOMPARE(hotkey.shortcut().toString(), QStringLiteral("Ctrl+Alt+K"));
        QSignalSpy activated(&hotkey, &QxtGlobalShortcut::activated);
        pressAtTheServer(QStringLiteral("ctrl+alt+k"));
        QVERIFY(activated.wait(3000));
    }

    void emptySequenceReleasesTheEarlierGrab()
    {
        QxtGlobalShortcut hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        // Setting an empty sequence returns false but must release the earlier grab. The other
        // client proves this by grabbing the combination itself.
        QVERIFY(!hotkey.setShortcut(QKeySequence()));
        OtherClient other;
        QVERIFY(other.grab(KeyQ, ControlAlt));
        other.ungrab();
    }

    void lockKeysDoNotStopTheHotkey()
    {
        QxtGlobalShortcut hotkey;
        QVERIFY(hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        QSignalSpy activated(&hotkey, &QxtGlobalShortcut::activated);
        // Num Lock adds a lock modifier on the server, and the grab must match with it set. The
        // result is checked only after the second Num Lock press, so the lock state is restored
        // even when the hotkey does not fire.
        pressAtTheServer(QStringLiteral("Num_Lock"));
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        const bool fired = activated.wait(3000);
        pressAtTheServer(QStringLiteral("Num_Lock"));
        QVERIFY(fired);
    }

    void takenCombinationIsRefusedQuietly()
    {
        OtherClient other;
        QVERIFY(other.grab(KeyQ, ControlAlt));
        warningCount = 0;
        // The counting handler is installed only around the registration and one round of events,
        // where a refused grab's error would be reported. The previous handler is put back before
        // any check can return.
        const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
        QxtGlobalShortcut hotkey;
        const bool registered = hotkey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);
        other.ungrab();
        QVERIFY(!registered);
        QCOMPARE(warningCount, 0);
    }

    void filterLivesAsLongAsAnyHotkey()
    {
        // The filter must be absent at first; every hotkey in the earlier tests has been destroyed
        // by the time this one runs.
        QVERIFY(!QxtGlobalShortcutPrivate::isEventFilterInstalled());
        auto* first = new QxtGlobalShortcut;
        QxtGlobalShortcut second;
        // Constructing a hotkey, before any shortcut is set, installs the filter.
        QVERIFY(QxtGlobalShortcutPrivate::isEventFilterInstalled());
        QVERIFY(second.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        // The first one going away must not take the others' filter with it.
        delete first;
        QVERIFY(QxtGlobalShortcutPrivate::isEventFilterInstalled());
        QSignalSpy activated(&second, &QxtGlobalShortcut::activated);
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        QVERIFY(activated.wait(3000));
    }

    void lastHotkeyRemovesTheFilter()
    {
        {
            QxtGlobalShortcut only;
            QVERIFY(QxtGlobalShortcutPrivate::isEventFilterInstalled());
        }
        // Destroying the last remaining hotkey at the end of the scope must remove the filter.
        QVERIFY(!QxtGlobalShortcutPrivate::isEventFilterInstalled());
    }

    void openSoftwareHotkeyHidesAndShowsTheMainWindow()
    {
        WebApplication* application = WebApplication::instance();
        MainWindow* window = application->newMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        application->loadOpenSoftware();
        // The same combination pressed twice must hide the window and then show it again, still
        // maximized.
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 3000);
        pressAtTheServer(QStringLiteral("ctrl+alt+q"));
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 3000);
        QVERIFY(window->isMaximized());
    }
};

QUORVANA_APPLICATION_TEST_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
