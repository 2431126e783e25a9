#pragma once

#include "CsvExport.h"
#include "DataContainer.h"
#include "Settings.h"
#include "TextEncoding.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

// A sensor's pair filled by hand with the current period's series, for the
// expected-file tests of the exports. Header-only: shared by the export tests.
struct ExportPair {
    ExportPair(int kind, const QString& name, int positions)
    {
        settings.sensorKind = kind;
        settings.sensorName = name;
        settings.numPositions = positions;
        settings.dataFileName = QStringLiteral("/nowhere/source.csv");
        data.settings = &settings;
        data.numPositions = positions;
    }
    Settings settings;
    DataContainer data;
};

// The file an export writes (decoded line by line as the program reads a file), its program line replaced by
// "<program line>" once its form is checked (the date and time in it are now's).
inline QString writtenText(CsvExport& csv)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!csv.write(&buffer))
        return QStringLiteral("<write failed>");
    QString text = TextEncoding::decodeFileStart(buffer.data());
    static const QRegularExpression programLine(
        QStringLiteral("^Exported from Corvane \\(1\\.6\\.0\\) on .+ at .+\n"));
    return text.replace(programLine, QStringLiteral("<program line>\n"));
}

// Jan 5th 2021 from 14:03:07.250, one step of `seconds` apart.
inline QVector<QDateTime> stamps(int count, int seconds = 600, QDate day = QDate(2021, 1, 5))
{
    QVector<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times << QDateTime(day, QTime(14, 3, 7, 250)).addSecs(qint64(i) * seconds);
    return times;
}
