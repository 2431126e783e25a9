#pragma once

#include "CsvExport.h"

#include <QBuffer>
#include <QString>
#include <QStringList>
#include <QVector>

// The numbers a written report holds in the column headed `name`, row by
// row below its heading (a unit row or an empty field is no number).
// Header-only: used by the export and the window tests.
inline QVector<double> reportColumn(CsvExport& report, const QString& name)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!report.write(&buffer))
        return {};
    QVector<double> values;
    int column = -1;
    for (const QString& line : QString::fromUtf8(buffer.data()).split('\n')) {
        const QStringList fields = line.split(',');
        if (column < 0) {
            column = int(fields.indexOf(name));
            continue;
        }
        bool number = false;
        const double value = fields.value(column).toDouble(&number);
        if (number)
            values << value;
    }
    return values;
}
