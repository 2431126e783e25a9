#pragma once

#include "ExtraColumns.h"
#include "HeaderWidth.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TextLayoutContext;

// The heat field deformation file: sections opened by a serial-number name
// line ("Serial #" with a serial naming "HFD"), each with a title row
// (HeaderCells: a cell "Date" or "Time") of "Date", "Time" and one "Sym" and
// one "Asym" column per position (the first pair feeding the last, shallowest
// position) and the data rows. A title row met again below the rows names the
// columns of the rows after it. Sections of another serial number, or with
// another number of positions than the rows already read, are skipped with a
// load message; the lines below a title row that cannot be read are named.
class HfdLayout
{
public:
    explicit HfdLayout(TextLayoutContext* context);
    void read();

private:
    // Where a line stands: above a section's title row, below a sound one
    // (a data row), in a section skipped with its message, or below a title
    // row that could not be read (left out, named).
    enum class State { BeforeTitles, Rows, Skipped, LeftOut };

    void readTitleRow(const QString& line, int lineNumber);
    // The problem of a title row's columns; empty when they can be read.
    QString titleProblem() const;
    void readDataRow(const QString& line, int lineNumber);

    TextLayoutContext* m_context;
    ExtraColumns m_extraColumns;
    QString m_serial; // of the section being read
    QString m_firstSerial;
    bool m_firstSection = true;
    State m_state = State::BeforeTitles;
    int m_titleLine = 0;
    int m_dateColumn = -1;
    int m_timeColumn = -1;
    QVector<int> m_symmetricColumns;
    QVector<int> m_asymmetricColumns;
    TextRules::Fields m_fields;
    // The title row the rows below it are measured against.
    HeaderWidth m_header;
};
