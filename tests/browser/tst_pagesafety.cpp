/*
 * Checks two filters that stand between page content and the client. The first is
 * JavaScript::stringLiteral, which quotes text for embedding in script. The second is
 * ExternalUrl::isAllowed, which decides by scheme which URLs may be opened. Both tests are
 * table-driven.
 */
#include "browser/ExternalUrl.h"
#include "browser/JavaScriptString.h"

#include <QJSEngine>
#include <QUrl>
#include <QtTest>

// What page content can make the client run or open.
class TestPageSafety : public QObject {
    Q_OBJECT

private slots:
    void stringLiteralRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "msg-42";
        QTest::newRow("quotes and backslash") << R"(it's "quoted" \ done\')";
        QTest::newRow("line breaks") << "a\nb\r\nc";
        QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c");
        QTest::newRow("script end tag") << "</script><script>alert(1)</script>";
        // fromLatin1 with an explicit length of 3 keeps exactly those three characters, control
        // characters included.
        QTest::newRow("control characters") << QString::fromLatin1("\x01\x1f\t", 3);
        QTest::newRow("injection attempt") << "'); evil(); ('";
        QTest::newRow("empty") << "";
    }

    void stringLiteralRoundTrips()
    {
        QFETCH(QString, text);
        const QString literal = JavaScript::stringLiteral(text);
        // The literal must hold no "</" and no raw newline, so it cannot end a surrounding script
        // element or break its line. Evaluated inside parentheses, it must give back the original
        // text.
        QVERIFY(!literal.contains(QLatin1String("</")));
        QVERIFY(!literal.contains(QLatin1Char('\n')));
        QJSEngine engine;
        const QJSValue value = engine.evaluate(QStringLiteral("(") + literal + QStringLiteral(")"));
        QVERIFY2(!value.isError(), qPrintable(value.toString()));
        QCOMPARE(value.toString(), text);
    }

    void externalSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http") << "http://example.com/a" << true;
        // Scheme matching ignores case. Only http, https and mailto are allowed in these rows, and
        // a relative or empty URL, which has no scheme, is refused.
        QTest::newRow("https") << "HTTPS://example.com/a" << true;
        QTest::newRow("mailto") << "mailto:team@example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "ssh://host" << false;
        QTest::newRow("relative") << "/projects" << false;
        QTest::newRow("empty") << "" << false;
    }

    void externalSchemes()
    {
        QFETCH(QString, url);
        QTEST(ExternalUrl::isAllowed(QUrl(url)), "allowed");
    }
};

QTEST_GUILESS_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
