/*
 * Checks, without a display, how key sequences become hotkeys. KeyBinding turns a sequence into a
 * key and a set of modifiers, and X11KeyTranslation maps Qt keys to X keysyms and Qt modifiers to
 * X masks. Each rule is a data row, run by the test function of the same name.
 */
#include "hotkeys/KeyBinding.h"
#include "hotkeys/X11KeyTranslation.h"

#include <QtTest>
#include <X11/X.h>

// How key sequences become hotkeys, without a display.
class TestKeyBinding : public QObject {
    Q_OBJECT

private slots:
    void bindingRules_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<quint32>("key");
        QTest::addColumn<quint32>("modifiers");
        const quint32 ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        // Letters are stored lower-case: Ctrl+Alt+W becomes key 'w' with Ctrl and Alt.
        QTest::newRow("letter lower-cased")
            << QKeySequence(QStringLiteral("Ctrl+Alt+W")) << quint32('w') << ctrlAlt;
        // Only the first chord counts; Ctrl+L is dropped.
        QTest::newRow("first key only")
            << QKeySequence(QStringLiteral("Ctrl+K, Ctrl+L")) << quint32('k') << quint32(Qt::ControlModifier);
        // Special keys keep their Qt code unchanged.
        QTest::newRow("special key untouched")
            << QKeySequence(QStringLiteral("Shift+F5")) << quint32(Qt::Key_F5) << quint32(Qt::ShiftModifier);
        QTest::newRow("meta") << QKeySequence(int(Qt::META | Qt::Key_Space)) << quint32(Qt::Key_Space)
                              << quint32(Qt::MetaModifier);
        QTest::newRow("non-ASCII letter")
            << QKeySequence(int(Qt::CTRL) | 0xC4) << quint32(0xE4) << quint32(Qt::ControlModifier);
        // The keypad flag stays in the key value, while the modifiers hold only Ctrl.
        QTest::newRow("keypad bit stays with the key")
            << QKeySequence(int(Qt::CTRL | Qt::KeypadModifier | Qt::Key_5))
            << quint32(Qt::KeypadModifier | Qt::Key_5) << quint32(Qt::ControlModifier);
        // An empty sequence gives 0 for both the key and the modifiers.
        QTest::newRow("empty") << QKeySequence() << quint32(0) << quint32(0);
    }

    void bindingRules()
    {
        QFETCH(QKeySequence, sequence);
        const KeyBinding binding = KeyBinding::fromSequence(sequence);
        QTEST(binding.qtKey, "key");
        QTEST(binding.qtModifiers, "modifiers");
    }

    void boundSequenceReadsBackWithItsText()
    {
        const KeyBinding binding = KeyBinding::fromSequence(QKeySequence(QStringLiteral("Ctrl+Alt+W")));
        QCOMPARE(binding.toSequence().toString(), QStringLiteral("Ctrl+Alt+W"));
        // The stored key is lower-case 'w' with Ctrl and Alt, yet the sequence's text still reads
        // with a capital W.
        QCOMPARE(binding.toSequence()[0], int(Qt::CTRL | Qt::ALT | 'w'));
    }

    void keySymbols_data()
    {
        QTest::addColumn<quint32>("qtKey");
        QTest::addColumn<quint32>("keysym");
        // Characters up to Latin-1 keep their code as the keysym: 'w' is 0x77, and 0xE9 stays
        // 0xE9.
        QTest::newRow("letter") << quint32('w') << quint32(0x77);
        QTest::newRow("digit") << quint32('7') << quint32(0x37);
        QTest::newRow("Latin-1 letter") << quint32(0xE9) << quint32(0xE9);
        // Characters beyond Latin-1 get 0x01000000 added to their code point, so 0x20AC becomes
        // 0x010020AC.
        QTest::newRow("other character") << quint32(0x20AC) << quint32(0x010020AC);
        QTest::newRow("escape") << quint32(Qt::Key_Escape) << quint32(0xFF1B);
        QTest::newRow("print") << quint32(Qt::Key_Print) << quint32(0xFF61);
        QTest::newRow("F1") << quint32(Qt::Key_F1) << quint32(0xFFBE);
        QTest::newRow("F24") << quint32(Qt::Key_F24) << quint32(0xFFD5);
        QTest::newRow("page down") << quint32(Qt::Key_PageDown) << quint32(0xFF56);
        QTest::newRow("space") << quint32(Qt::Key_Space) << quint32(0x20);
        // Qt's plus maps to the keypad's plus keysym, not the main keyboard's.
        QTest::newRow("plus is the keypad's") << quint32(Qt::Key_Plus) << quint32(0xFFAB);
        QTest::newRow("no key") << quint32(0) << quint32(0);
        // A special key with no mapping gives 0, the same as key 0.
        QTest::newRow("unknown special key") << quint32(Qt::Key_Launch0) << quint32(0);
    }

    void keySymbols()
    {
        QFETCH(quint32, qtKey);
        QTEST(X11KeyTranslation::keysymForQtKey(qtKey), "keysym");
    }

    void modifierMasks_data()
    {
        QTest::addColumn<quint32>("qtModifiers");
        QTest::addColumn<quint32>("mask");
        QTest::newRow("none") << quint32(0) << quint32(0);
        QTest::newRow("ctrl alt") << quint32(Qt::ControlModifier | Qt::AltModifier)
                                  << quint32(ControlMask | Mod1Mask);
        QTest::newRow("all four") << quint32(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                             Qt::MetaModifier)
                                  << quint32(ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
        // The keypad flag has no X mask, so it adds nothing.
        QTest::newRow("keypad ignored") << quint32(Qt::KeypadModifier) << quint32(0);
    }

    void modifierMasks()
    {
        QFETCH(quint32, qtModifiers);
        QTEST(X11KeyTranslation::modifierMask(qtModifiers), "mask");
    }
};

QTEST_GUILESS_MAIN(TestKeyBinding)
#include "tst_keybinding.moc"
