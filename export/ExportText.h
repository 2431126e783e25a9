#pragma once

#include "ExportWords.h"

#include <QDate>
#include <QString>
#include <QTime>

class Period;

// Texts the exports share: the program line, the system's short date and
// time, the proposed file name and the two fields an instrument file gets
// from a sensor name.
namespace ExportText
{
// "Exported from Corvane (<version>) on <date> at <time>", now.
QString programLine();

// The system locale's short formats: a date, a time, and the patterns themselves.
QString shortDate(const QDate& date);
QString shortTime(const QTime& time);
QString shortDatePattern();
QString shortTimePattern();

// The period's begin and end dates in the short format, joined by "_", with
// every "/" turned into "-".
QString datePart(const Period* period);
QString datePart(const QDate& begin, const QDate& end);
// The sensor's part of a proposed file name; a path separator in a name
// becomes "-" so that the name stays in the export folder.
QString sensorPart(const QString& sensorName, ExportWords::NameRule rule);
// folder + "/" + sensor part + infix + date part + ".csv".
QString proposedPath(const QString& folder, const QString& sensorName, const ExportWords& words,
                     const Period* period);
QString proposedPath(const QString& folder, const QString& sensorName, const ExportWords& words,
                     const QDate& begin, const QDate& end);

// A name or serial as a field of a header line: as it is, unless it holds
// something the readers would take for a delimiter, a quote or a header label,
// or blanks they would simplify (at its ends, two in a row); then in double
// quotes, with each quote and apostrophe inside doubled, which the readers
// take as one field of that exact text.
QString headerField(const QString& text);

// A name such as "Meter 12 (SN123)": it ends with ")" and something other than
// blanks comes before its last "(" (all of it when there is none).
bool hasInstrumentForm(const QString& sensorName);
// The serial and instrument lines of an instrument file, which the reader
// joins back into the name: "Meter 12 (SN123)" gives serial "SN123" and
// instrument "Meter 12"; a name not of the form "instrument (serial)" is all
// serial; an empty name is "UnknownSensor".
void nameFields(const QString& sensorName, QString* serial, QString* instrument);
} // namespace ExportText
