/*
 * Turns any text into a single-quoted JavaScript string literal. A quick scan first decides
 * whether any character needs escaping; if none does, the text is wrapped in quotes unchanged, and
 * otherwise each character is either copied or replaced by its escape sequence.
 */
#include "browser/JavaScriptString.h"

#include <algorithm>

namespace JavaScript {

namespace {

bool needsEscaping(QChar c)
{
    const ushort u = c.unicode();
    // This set must cover every character the switch below rewrites, or the fast path would let
    // such a character through raw. The '/' is listed only so that texts containing it take the
    // slow path.
    return u < 0x20 || u == '\\' || u == '\'' || u == '"' || u == '/' || u == 0x2028 || u == 0x2029;
}

} // namespace

QString stringLiteral(const QString& text)
{
    // Most texts (keys, ids) need no escaping at all and are copied whole.
    if (std::none_of(text.cbegin(), text.cend(), needsEscaping))
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    QString literal;
    // Two extra slots for the quotes; each escape makes the string grow beyond this.
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('\'');
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            literal += QStringLiteral("\\\\");
            break;
        case '\'':
            literal += QStringLiteral("\\'");
            break;
        case '"':
            literal += QStringLiteral("\\\"");
            break;
        case '\n':
            literal += QStringLiteral("\\n");
            break;
        case '\r':
            literal += QStringLiteral("\\r");
            break;
        case 0x2028:
            literal += QStringLiteral("\\u2028");
            break;
        case 0x2029:
            literal += QStringLiteral("\\u2029");
            break;
        // A slash is escaped only right after '<', so "a</b" becomes 'a<\/b' while "a/b" stays
        // 'a/b'.
        case '/':
            // "</script>" must not end an enclosing script element.
            literal +=
                (i > 0 && text.at(i - 1) == QLatin1Char('<')) ? QStringLiteral("\\/") : QStringLiteral("/");
            break;
        default:
            if (c.unicode() < 0x20)
                literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                literal += c;
        }
    }
    literal += QLatin1Char('\'');
    return literal;
}

} // namespace JavaScript
