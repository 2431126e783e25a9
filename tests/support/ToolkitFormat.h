#pragma once

#include "ReadingFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>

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

// The toolkit's reading of `text` in `format` (`read` calls one of its
// parsers on a text and a format of its own kind) with each two-digit year
// read as the program reads it: 00 to 49 are 2000 to 2049, 50 to 99 1950 to
// 1999. The toolkit reads one as 19yy, and checks the date, matches a day
// name and chooses a day from one in that year; so it is handed the format
// with four year digits in place of two and the text with the century written
// before two digits, at every place where two stand. A placing that reads
// those two digits as the year, in the right century, gives the reading;
// two that read otherwise give none. Where no placing reads (digits that
// touch are divided otherwise once the text is longer), the toolkit's own
// reading is taken, moved on 100 years where it is before 1950: only a
// format without a day name, whose dates 1900 to 1949 stand as they do a
// century later (29 February 1900 never reads).
// The toolkit reads blanks as written: it is handed the text and the format
// with each run of blanks (spaces and tabs) as one blank, as the program reads
// them.
template <typename Read> QDateTime toolkitReadingInCentury(QString text, QString format, Read read)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    text.replace(blanks, QStringLiteral(" "));
    format.replace(blanks, QStringLiteral(" "));
    QVector<ReadingFormat::Part> parts;
    ReadingFormat::parts(format, &parts);
    QVector<int> twoDigits;
    bool dayName = false;
    for (const ReadingFormat::Part& part : parts) {
        dayName = dayName || (part.letter == QLatin1Char('d') && part.count >= 3);
        if (part.letter != QLatin1Char('y'))
            continue;
        if (part.count == 4) // the year as written; a two-digit one must agree with it
            return read(text, toolkitFormat(format));
        twoDigits.prepend(part.from);
    }
    if (twoDigits.isEmpty())
        return read(text, toolkitFormat(format));
    QString wide = format;
    for (const int from : twoDigits) // from the last, so that the others stay where they are
        wide.insert(from, QLatin1String("yy"));
    const QString toolkit = toolkitFormat(wide);
    QDateTime found;
    bool twoReadings = false;
    QVector<int> years;
    const std::function<void(const QString&, int)> place = [&](const QString& t, int from) {
        if (years.size() == twoDigits.size()) {
            const QDateTime reading = read(t, toolkit);
            if (!reading.isValid() ||
                std::any_of(years.begin(), years.end(), [&](int y) { return y != reading.date().year(); }))
                return;
            twoReadings = twoReadings || (found.isValid() && found != reading);
            found = reading;
            return;
        }
        for (int at = from; at + 1 < t.size(); ++at) {
            const int tens = t.at(at).digitValue(), ones = t.at(at + 1).digitValue();
            if (tens < 0 || ones < 0)
                continue;
            // The century in the digits the text writes (a locale may have its own).
            const ushort zero = t.at(at).unicode() - tens;
            const int century = tens * 10 + ones < 50 ? 20 : 19;
            const QString written =
                QString(QChar(ushort(zero + century / 10))) + QChar(ushort(zero + century % 10));
            years.append(century * 100 + tens * 10 + ones);
            place(QString(t).insert(at, written), at + 4);
            years.removeLast();
        }
    };
    place(text, 0);
    if (twoReadings)
        return QDateTime();
    if (found.isValid())
        return found;
    const QDateTime shown = read(text, toolkitFormat(format));
    if (!shown.isValid() || shown.date().year() >= 1950)
        return shown;
    return dayName ? QDateTime() : shown.addYears(100);
}
