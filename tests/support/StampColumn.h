#pragma once

#include "File.h"

#include <QString>

// Sets `file` up as another logger's text file whose first column holds each
// row's date and time in the given formats, as a user sets one up before
// loading it.
inline void readStampsFromFirstColumn(File& file, const QString& dateFormat, const QString& timeFormat)
{
    file.fileKind = DataFileKind::NonQelt;
    file.nonQeltSettings.dateTimeDateColumn = 1;
    file.nonQeltSettings.dateTimeTimeColumn = 1;
    file.nonQeltSettings.dateTimeDateFormat = dateFormat;
    file.nonQeltSettings.dateTimeTimeFormat = timeFormat;
}
