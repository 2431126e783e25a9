#pragma once

#include <QString>

// A format the toolkit's parser reads as the program's reader reads the one
// given: the toolkit's writer and its documentation write "''" as an
// apostrophe, but its parser reads it as nothing; "\'" in quoted text is its
// parser's apostrophe.
inline QString toolkitFormat(const QString& format)
{
    QString out;
    bool quoted = false;
    for (int at = 0; at < format.size(); ++at) {
        const QChar c = format.at(at);
        const bool escaped = quoted && at > 0 && format.at(at - 1) == QLatin1Char('\\');
        if (c == QLatin1Char('\'') && !escaped && at + 1 < format.size() && format.at(at + 1) == c) {
            out += quoted ? QStringLiteral("\\'") : QStringLiteral("'\\''");
            ++at;
            continue;
        }
        if (c == QLatin1Char('\'') && !escaped)
            quoted = !quoted;
        out += c;
    }
    return out;
}
