/*
 * Loads a sensor's text file: a first pass gives the delimiter and line count, then findMarker()
 * looks for the line that chooses a layout. The layout appends its rows to the DataContainer
 * through a shared TextLayoutContext, which also carries the marker line and the delimiter. Once
 * the rows are in, repeated readings are placed, the messages are reported and the number of rows
 * is checked, in that order.
 */
#include "TextDataReader.h"

#include "DataContainer.h"
#include "DynagageLayout.h"
#include "FileLoadWarning.h"
#include "GenericDateTimeLayout.h"
#include "HfdLayout.h"
#include "LoadMessages.h"
#include "MeterLayout.h"
#include "Progress.h"
#include "SerialHeaderLayout.h"
#include "Settings.h"
#include "TdpLayout.h"
#include "TextLayoutContext.h"
#include "TextLineReader.h"
#include "TextRules.h"

namespace
{

// Reads up to the first line that passes a marker test.
TextRules::Marker findMarker(TextLineReader* reader, const QString& delimiter, TextLayoutContext* context)
{
    // Only the file's first line decides programExport, even when the marker comes further down.
    // On return the context holds the marker line, or the last line read when there was none.
    for (bool first = true; !reader->atEnd(); first = false) {
        context->markerLineAsWritten = reader->readLine();
        context->markerLine = TextRules::joinedCells(context->markerLineAsWritten, delimiter);
        if (first)
            context->programExport = TextRules::isProgramLine(context->markerLine);
        const TextRules::Marker marker = TextRules::marker(context->markerLine, delimiter);
        if (marker != TextRules::Marker::None)
            return marker;
    }
    return TextRules::Marker::None;
}

// Every layout but the generic one starts from two empty velocity positions.
void prepareLayout(DataContainer* data)
{
    data->numPositions = 2;
    data->rawVelocitiesAll = DataContainer::Series(2);
    data->additionalDataNames.clear();
}

// The whole-file series stay for as long as the project is open: the room
// that growing them row by row left over is given back.
void releaseSpareRoom(DataContainer* data)
{
    data->dateTimesAll.squeeze();
    data->secondsTimeLineAll.squeeze();
    // Pointers and references keep the loop on the store's own rows; a copy would be shrunk in
    // their place.
    for (DataContainer::Series* series :
         {&data->symmetricDegreesAll, &data->asymmetricDegreesAll, &data->rawVelocitiesAll,
          &data->dynagageChannelsAll, &data->tdpDeltaTAll, &data->additionalDataAll})
        for (QVector<double>& row : *series)
            row.squeeze();
}

} // namespace

bool TextDataReader::read()
{
    Settings* settings = m_data->settings;
    TextLineReader reader(settings->dataFileName);
    if (!reader.open()) {
        m_data->errorString = reader.errorString();
        return false;
    }
    const TextRules::FirstPass pass = TextRules::firstPass(&reader);
    const QString& delimiter = pass.delimiter;
    const int lineCount = pass.lineCount;
    if (lineCount == 0) {
        m_data->errorString = DataContainer::tr("Empty data file");
        return false;
    }
    ProgressScope progress(DataContainer::tr("Loading data\nFile: %1\nSensor: %2")
                               .arg(settings->dataFileName, settings->sensorName),
                           0, lineCount, QStringLiteral("Loading data"));
    LoadMessages messages;
    // Attached after the first pass, so reading the file to count its lines adds nothing to these
    // messages.
    reader.setMessages(&messages);
    TextLayoutContext context(m_data, &reader, &messages, &progress, lineCount);
    context.delimiter = delimiter;

    const TextRules::Marker marker = findMarker(&reader, delimiter, &context);
    switch (marker) {
    case TextRules::Marker::None:
        m_data->errorString = DataContainer::tr("Did not find a valid header.");
        return false;
    case TextRules::Marker::DateTime:
        // A header the layout cannot use ends the load without the box.
        if (!GenericDateTimeLayout(&context).read())
            return false;
        break;
    case TextRules::Marker::Wzk:
    case TextRules::Marker::Dynagage:
    case TextRules::Marker::Tdp: {
        prepareLayout(m_data);
        // findMarker() has already consumed the tag line. The tagged layouts search for it
        // themselves, so without the rewind they would miss the first section.
        reader.rewind();
        if (marker == TextRules::Marker::Wzk)
            MeterLayout(&context).read();
        else if (marker == TextRules::Marker::Dynagage)
            DynagageLayout(&context).read();
        else
            TdpLayout(&context).read();
        break;
    }
    // No rewind here: these layouts go on below the marker line, which the context keeps for them.
    case TextRules::Marker::SerialHash:
    case TextRules::Marker::SerialNumber:
        prepareLayout(m_data);
        // The same test as the one that gave the sensor its kind, so kind and layout agree.
        if (TextRules::serialHeaderIsHfd(context.markerLine))
            HfdLayout(&context).read();
        else
            SerialHeaderLayout(&context).read();
        break;
    }

    // Needs all rows in place, because telling repeated readings apart compares the values of
    // whole rows.
    context.placeRepeatedReadings();
    context.setProgress(lineCount);
    progress.finish();
    // Reported before the row count is checked, so the reasons for skipped lines are shown even
    // when the load then fails.
    FileLoadWarning::report(messages, settings->dataFileName, settings->sensorName,
                            !m_data->dateTimesAll.isEmpty());
    // A single stored row counts as data for the report above but still fails the load here.
    if (m_data->dateTimesAll.size() < 2) {
        m_data->errorString = DataContainer::tr("Less than two lines of valid data found");
        return false;
    }
    releaseSpareRoom(m_data);
    return true;
}
