#pragma once

#include <QString>

namespace JavaScript {

// The text as a single-quoted JavaScript string literal, safe inside a script element too.
QString stringLiteral(const QString& text);

} // namespace JavaScript
