#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextLineReader;

// The sensors a data file's header names: from the marker line of an
// instrument header (and the lines after it), from the column titles of a
// date-time header, or from the first block of a raw-temperature file. It only
// names the sensors and decides their kinds; the data readers read the series.
class DataFileHeader
{
public:
    struct Sensors {
        QStringList sapFlowNames;
        QList<int> sapFlowKinds; // SensorKind
        QStringList otherNames;
        QList<int> otherTypes; // Sensor::FileType
    };

    // Appended to nearly every message about a data file that cannot be read:
    // the advice that fits the file of that path. A raw temperature file was
    // neither edited in a spreadsheet nor wants another extension, and a
    // ".txt" file already has the one for other loggers.
    static QString closingNote(const QString& path);

    // An instrument header never fails: a missing name gives an empty one.
    // Reads on from the line after the marker line.
    static Sensors instrument(const QString& markerLine, TextLineReader* reader, QString delimiter);
    // The marker line as the file holds it, quotes included. False with the
    // whole message text in *error.
    static bool dateTime(const QString& markerLine, const QString& delimiter, const QString& path,
                         Sensors* sensors, QString* error);
    // The first-block check of a raw-temperature file; false with the message
    // (closing note included) in *error.
    static bool rawTemperatures(const QByteArray& file, Sensors* sensors, QString* error);
};
