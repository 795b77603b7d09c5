/*
 * Checks two kinds of startup decisions made from plain inputs. The first is which OpenGL
 * rendering attribute to request, given the command line and a stored software-render setting. The
 * second is the Accept-Language and User-Agent values the embedded browser sends. Each is a
 * table-driven test: the data function lists inputs with their expected outputs, and the test
 * function feeds one row at a time to the static function under test.
 */
#include "app/BrowserIdentity.h"
#include "app/RenderingMode.h"

#include <QtTest>

using Attribute = RenderingMode::Attribute;
// Q_DECLARE_METATYPE lets the enum serve as a QTest column type, which QFETCH and QTEST need.
Q_DECLARE_METATYPE(Attribute)

class TestStartupChoices : public QObject {
    Q_OBJECT

private slots:
    void renderingMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("isSoftwareRender");
        QTest::addColumn<Attribute>("attribute");
        QTest::addColumn<bool>("fromCommandLine");
        QTest::addColumn<bool>("blacklist");

        const QString program = QStringLiteral("Quorvana");
        // The driver blacklist is expected only in rows where nothing chose a mode; any recognised
        // command-line flag or the software setting turns it off.
        QTest::newRow("no arguments") << QStringList{program} << false << Attribute::None << false << true;
        QTest::newRow("setting asks for software")
            << QStringList{program} << true << Attribute::SoftwareOpenGL << false << false;
        // Arguments are scanned in order and the first known flag decides, so -swrast placed
        // before -opengl gives software OpenGL.
        QTest::newRow("first match wins") << QStringList{program, "-swrast", "-opengl"} << false
                                          << Attribute::SoftwareOpenGL << true << false;
        QTest::newRow("command line beats setting")
            << QStringList{program, "-opengl"} << true << Attribute::DesktopOpenGL << true << false;
        QTest::newRow("angle") << QStringList{program, "--other", "-angle"} << false << Attribute::OpenGLES
                               << true << false;
        // Flags are compared with case, and the first element is taken as the program name, so it
        // is never treated as a flag.
        QTest::newRow("letter case matters")
            << QStringList{program, "-OpenGL"} << false << Attribute::None << false << true;
        QTest::newRow("program name is not scanned")
            << QStringList{"-swrast"} << false << Attribute::None << false << true;
    }

    void renderingMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, isSoftwareRender);
        const RenderingMode mode = RenderingMode::choose(arguments, isSoftwareRender);
        QTEST(mode.attribute, "attribute");
        QTEST(mode.fromCommandLine, "fromCommandLine");
        QTEST(mode.useDriverBlacklist, "blacklist");
    }

    void acceptLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("header");
        QTest::newRow("one") << QStringList{"de-DE"} << "de-DE";
        // The first language gets no weight; each later one at index i of n gets q=(n-i)/n with
        // two decimals. For example, with three languages 2/3 gives 0.67 and 1/3 gives 0.33.
        QTest::newRow("two") << QStringList{"en-US", "de"} << "en-US,de;q=0.50";
        QTest::newRow("three") << QStringList{"zh-CN", "zh", "en"} << "zh-CN,zh;q=0.67,en;q=0.33";
        QTest::newRow("four") << QStringList{"fr-FR", "fr", "en-GB", "en"}
                              << "fr-FR,fr;q=0.75,en-GB;q=0.50,en;q=0.25";
        // An empty list, or one holding only the C locale, falls back to en-US.
        QTest::newRow("none") << QStringList{} << "en-US";
        QTest::newRow("C locale") << QStringList{"C"} << "en-US";
    }

    void acceptLanguage()
    {
        QFETCH(QStringList, languages);
        QTEST(BrowserIdentity::acceptLanguage(languages), "header");
    }

    void userAgent_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("expected");
        // The QtWebEngine/version token is removed but the spaces around it stay, which leaves a
        // double space. The application name with the given version is then appended after one
        // space.
        QTest::newRow("current engine token")
            << "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like "
               "Gecko) QtWebEngine/5.15.13 Chrome/87.0.4280.144 Safari/537.36"
            << "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like "
               "Gecko)  Chrome/87.0.4280.144 Safari/537.36 Quorvana/1.9.1";
        QTest::newRow("older engine token") << "A QtWebEngine/5.7.1 B"
                                            << "A  B Quorvana/1.9.1";
        QTest::newRow("no engine token") << "Mozilla/5.0 Chrome/87"
                                         << "Mozilla/5.0 Chrome/87 Quorvana/1.9.1";
        // Removal is case-sensitive, so the token in lower case stays in place.
        QTest::newRow("other letter case kept") << "A qtwebengine/5.7.1"
                                                << "A qtwebengine/5.7.1 Quorvana/1.9.1";
    }

    void userAgent()
    {
        QFETCH(QString, engine);
        QTEST(BrowserIdentity::userAgent(engine, QStringLiteral("1.9.1")), "expected");
    }
};

QTEST_GUILESS_MAIN(TestStartupChoices)
#include "tst_startupchoices.moc"
