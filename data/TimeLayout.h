#pragma once

#include "DateTimeFormatReader.h"
#include "TextRules.h"
#include "TimeLineClock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>

class FileNonQeltSettings;

// The columns (0-based) another logger's time layout reads, and how it
// forms a time stamp.
class TimeLayout
{
public:
    using Cells = TextRules::Fields;

    explicit TimeLayout(const FileNonQeltSettings& s);

    bool isTimeColumn(int column) const { return m_columns.contains(column); }
    // Whether a line holds a piece of a time stamp (a date, a time of day or
    // a whole stamp in the formats of the import, or a decimal time's
    // number) where the stamp would stand if `reach` stray or missing cells
    // came before it: up to `reach` cells from the time columns. A line that
    // holds none is text, not a row: a note typed between the rows.
    bool holdsStampPiece(const Cells& cells, int reach) const;
    // The clock readings of the rows (see DateTimeFormatReader).
    DateTimeFormatReader& clock() { return m_reader; }
    int count() const { return m_columns.size(); }
    // Whether the last line refused by timeStamp was refused for its zone
    // text alone (clock().unknownZone()).
    bool zoneRefused() const { return m_zoneRefused; }

    // The time stamp of a line and its milliseconds since 1970 UTC, or an
    // empty result with the skip message's ending in *message. A message
    // that quotes the line is worded only where it is `listed`: a file read
    // with the wrong formats refuses every row, and only the first few are.
    QDateTime timeStamp(const Cells& cells, qint64* msecs, QString* message, bool listed);

private:
    // A format a time stamp, or a piece of one, is read in: whether a cell
    // reads whole in it, a zone by the clock module's reader of zones.
    class Piece
    {
    public:
        Piece(const QString& format, DateTimeFormatReader::Kind kind)
            : m_format(format), m_reading(format, kind)
        {
        }

        bool reads(QStringView cell) const;

    private:
        QString m_format;
        ReadingFormat m_reading;
    };

    static QString readerFormat(const FileNonQeltSettings& s);
    static DateTimeFormatReader::Kind readerKind(int timeFormat);
    QString missingWhat() const;
    double offsetMilliseconds(double x) const;
    // The start's instant on the local clock, on its pass, found once (the
    // toolkit's own local time knows less of the zone's changes outside 1970
    // to 2037), and each row held on that clock as the other readers hold theirs.
    QDateTime decimalTime(qint64 offset);

    const FileNonQeltSettings& m_settings;
    qint64 m_decimalStart = TimeLineClock::NoInstant;
    QList<int> m_columns;
    QVector<Piece> m_pieces; // holdsStampPiece's
    DateTimeFormatReader m_reader;
    QString m_text; // the time stamp's text when it is not a cell as it stands
    bool m_zoneRefused = false;
};
