#pragma once

#include "GenericStampReader.h"
#include "HeaderWidth.h"
#include "TextRules.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TextLayoutContext;

// The generic date-time layout: a header line with "date" and "time" in its
// first one or two columns and sensor columns titled with the sensor's name
// ("HFD..." or "VQJ..."), a format line with the date format and each sensor
// column's units, and data lines. Reads the one sensor its settings name (or
// that the user chooses when the file holds several); its rows' dates and
// times are read by the format line as the file's other sensors read them
// (GenericStampReader).
class GenericDateTimeLayout
{
public:
    explicit GenericDateTimeLayout(TextLayoutContext* context);

    // A column title as the layout reads it: tabs removed, blanks simplified;
    // a quoted title as written (see TextRules::headerName).
    static QString columnTitle(QString title, bool quoted = false);
    // The sensor kind a column title names: HFD when it holds "HFD", else HRM
    // velocities when it holds "VQJ"; -1 for any other column.
    static int titleKind(const QString& title);
    // Whether the units of a format line's column are velocities in cm/h.
    static bool velocityUnits(const QString& units);
    // False, with the store's errorString set, when the header cannot be used.
    bool read();

private:
    bool readHeader();
    bool chooseSensor(const QStringList& names);
    bool readFormatLine();
    bool setPositions();
    void readDataLine(const QString& line, int lineNumber);
    // The message of a row whose stamp was not read (`dateTime` invalid) or
    // is out of the years a logger writes.
    void refuse(const TextRules::Fields& fields, const QDateTime& dateTime, int lineNumber);
    // What the layout's checks of a logger's date and time find wrong in a
    // row the format refused; empty for a summary line, passed over.
    QString whyNotRead(const TextRules::Fields& fields);
    double value(const TextRules::Fields& fields, int column, int lineNumber);
    // Drops the rows that, on their final instants, come before a row kept
    // before them, each with its message.
    void dropRowsOutOfOrder();
    // Whether an HFD row holds zeros and nothing else the file measured.
    bool measuredNothing(const QVector<double>& values) const;
    bool fail(const QString& text);

    // Stands for a column the file lacks: its values are missing.
    static constexpr int MissingColumn = -1;

    TextLayoutContext* m_context;
    GenericStampReader m_stamps; // the rows' dates and times, as every sensor of the file reads them
    bool m_twoColumns = true;
    bool m_dayFirst = true;
    int m_formatLine = 0;
    int m_kind = -1;
    QVector<int> m_columns; // the chosen sensor's columns, in file order
    int m_lastColumn = -1;
    QVector<int> m_lineNumbers; // of each row stored
    TextRules::Fields m_fields; // of the row being read, kept for its memory
    // The title row the rows below it are measured against.
    HeaderWidth m_header;
};
