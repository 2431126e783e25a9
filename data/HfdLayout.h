#pragma once

#include "ExtraColumns.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TextLayoutContext;

// The heat field deformation file: sections opened by a "Serial #" line that
// names "HFD", each with a title row of "Date", "Time" and one "Sym" and one
// "Asym" column per position (the first pair feeding the last, shallowest
// position) and the data rows. Sections of another serial number, or with
// another number of positions than the rows already read, are skipped with a
// load message.
class HfdLayout
{
public:
    explicit HfdLayout(TextLayoutContext* context);
    void read();

private:
    static bool isMarker(const QString& line);
    // Finds the title row of the section whose marker line is `marker`; false
    // when the layout ends.
    bool readSection(const QString& marker);
    bool readTitleRow(const QString& line, int lineNumber, const QString& serial);
    void readDataRow(const QString& line, int lineNumber);

    TextLayoutContext* m_context;
    ExtraColumns m_extraColumns;
    QString m_firstSerial;
    bool m_firstSection = true;
    bool m_skipSection = false;
    int m_dateColumn = -1;
    int m_timeColumn = -1;
    QVector<int> m_symmetricColumns;
    QVector<int> m_asymmetricColumns;
    TextRules::Fields m_fields;
};
