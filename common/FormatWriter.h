#pragma once

#include "ReadingFormat.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVector>

// The one writer of dates and times in a format of the toolkit's language,
// the mirror of the program's reader (ReadingFormat): it walks the format as
// the reader does, so quoted text, "''" and a quoted "\'" come out as the
// apostrophes the reader looks for, and letters a reader of its kind takes
// as text (a date's reader the letters of a time and "t", a time's reader
// those of a date and "t") come out as those letters; where a joined format
// lets a blank stand between a date and a time, a blank does. A reader of
// the same format, kind and locale reads what it writes as the same value,
// wherever the format can be read at all: a field of one or two digits
// written against a digit cannot be told from it.
class FormatWriter
{
public:
    using Kind = ReadingFormat::Kind;

    // `locale` gives the names, AM/PM words and digits written.
    explicit FormatWriter(const QString& format, Kind kind = Kind::DateTime,
                          const QLocale& locale = QLocale::c());

    // Whether the format can be written: its quotes closed.
    bool isWritable() const { return m_writable; }

    // The date and time (a Date writer's date, a Time writer's time) in the
    // format, a date-time's zone ("t") written as `zoneText`; empty where
    // the format cannot be written.
    QString text(const QDate& date, const QTime& time, const QString& zoneText = QString()) const;

    // The same for a format used once.
    static QString written(const QString& format, Kind kind, const QDate& date, const QTime& time,
                           const QLocale& locale = QLocale::c(), const QString& zoneText = QString());

private:
    // A field, written as the reader reads its form.
    QString field(const ReadingFormat::Part& part, const ReadingFormat::Form& form, const QDate& date,
                  const QTime& time, const QString& zoneText) const;
    // The value a field shows of the date and time.
    static int shown(ReadingFormat::Value value, const QDate& date, const QTime& time);
    QString number(int value, int width) const;
    QString amPm(bool pm, bool upper) const;

    QString m_format;
    Kind m_kind;
    QLocale m_locale;
    bool m_writable = false;
    // An "h" counts the hours of AM and PM only where the format says which.
    bool m_twelveHours = false;
    QVector<ReadingFormat::Part> m_parts;
};
