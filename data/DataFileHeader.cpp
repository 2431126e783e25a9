/*
 * Finds out which sensors a data file holds, and of what kind, from its header or first data
 * block, without loading the measurements into series. There is one path for files with an
 * instrument marker line, one for files whose first columns are date and time, and one for binary
 * raw temperatures. Each fills a Sensors value in which names and their kinds or types are
 * parallel lists, so the two are appended together. The date-time and binary paths can fail, and
 * then return false with a message and leave the caller's Sensors as it was.
 */
#include "DataFileHeader.h"

#include "DataFilePath.h"
#include "GenericDateTimeLayout.h"
#include "HeaderCells.h"
#include "RawTemperatureFormat.h"
#include "Sensor.h"
#include "Settings.h"
#include "TextLineReader.h"
#include "TextRules.h"

namespace
{
enum HeaderKind { Meter, DeviceSerial, HfdSerial, Dynagage, Tdp, VelocitySerial, OtherSerial };

// Kind, sensor kind and tagging of each instrument header, tested in this
// order. The tags come first, as in the data reader's choice of layout: a tag
// line that also holds a serial line's words is read as a tagged file, so its
// sensor must have the tagged file's kind.
HeaderKind headerKind(const QString& marker, const QStringList& fields)
{
    if (marker.contains(QLatin1String("#WZK")))
        return Meter;
    if (marker.contains(QLatin1String("#DYN")))
        return Dynagage;
    if (marker.contains(QLatin1String("#TDP")))
        return Tdp;
    // Has to come before the next test: "Device Serial #" also contains "Serial #", so such a line
    // that mentions HFD would otherwise be taken as an HFD header.
    if (marker.contains(QLatin1String("Device Serial #")))
        return DeviceSerial;
    if (marker.contains(QLatin1String("Serial #")) && marker.contains(QLatin1String("HFD")))
        return HfdSerial;
    // value(1) gives an empty string when there is no second cell, and the line then ends up as
    // OtherSerial.
    const QString serial = fields.value(1);
    if (serial.contains(QLatin1String("VQJ")) || serial.contains(QLatin1String("WZK")))
        return VelocitySerial;
    return OtherSerial;
}

int sensorKindOf(HeaderKind kind)
{
    switch (kind) {
    case HfdSerial:
        return SensorKind::Hfd;
    case Dynagage:
        return SensorKind::Dynagage;
    case Tdp:
        return SensorKind::Tdp;
    // Meter, DeviceSerial and VelocitySerial share this kind. OtherSerial would land here too, but
    // instrument() does not ask for its kind.
    default:
        return SensorKind::HrmVelocities;
    }
}

} // namespace

QString DataFileHeader::closingNote(const QString& path)
{
    // The same suffix as File::load chooses its reader by.
    const DataFilePath::Suffix suffix = DataFilePath::suffix(path);
    if (suffix == DataFilePath::Suffix::Bin)
        return QString();
    const QString excel = QStringLiteral(
        "\n\nFiles edited using Excel might not be readable in Corvane. Only use original data files.");
    if (suffix == DataFilePath::Suffix::Txt)
        return excel;
    return excel +
           QStringLiteral("\n\nIf you want to load non-Qelt data files, please change their extension "
                          "to .txt");
}

// Reads on from the reader's current place, which has to be just after the marker line. The
// delimiter is a copy, because the format line may replace it for the lines that follow.
DataFileHeader::Sensors DataFileHeader::instrument(const QString& markerLine, TextLineReader* reader,
                                                   QString delimiter)
{
    const HeaderKind kind = headerKind(markerLine, TextRules::cells(markerLine, delimiter));
    QString instrument;
    QString serial;
    const bool tagged = kind == Meter || kind == Dynagage || kind == Tdp;
    if (tagged) {
        const bool oldMeter = kind == Meter && (markerLine.contains(QLatin1String("R1-0")) ||
                                                markerLine.contains(QLatin1String("R1-1")));
        // The line after the marker is taken as the format line. For an R1-0 or R1-1 meter it is
        // left unread, so the search below starts with it.
        if (!oldMeter && !reader->atEnd()) {
            QString decimalSeparator;
            TextRules::readCfmt(TextRules::joinedCells(reader->readLine(), delimiter), &decimalSeparator,
                                &delimiter);
        }
        // The two labels may come in either order; reading stops once both have values or the file
        // ends.
        while ((instrument.isEmpty() || serial.isEmpty()) && !reader->atEnd()) {
            const QString line = reader->readLine();
            HeaderCells::labelledValue(line, delimiter, QLatin1String("Instrument Name:"), &instrument);
            HeaderCells::labelledValue(line, delimiter, QLatin1String("Serial Number:"), &serial);
        }
    } else {
        while (!reader->atEnd()) {
            const QString line = reader->readLine();
            if (HeaderCells::labelledValue(line, delimiter, QLatin1String("Instrument Name:"), &instrument))
                break;
        }
        // Untagged files carry the serial number in the marker line itself, as its second cell, so
        // just the instrument name is searched for above.
        serial = TextRules::cells(markerLine, delimiter).value(1);
    }
    // Adds the prefix to the bare cell, so 123 becomes WZK123.
    if (kind == DeviceSerial)
        serial.prepend(QLatin1String("WZK"));
    const QString name = instrument.isEmpty() ? serial : instrument + " (" + serial + ")";

    Sensors sensors;
    if (kind == OtherSerial) {
        sensors.otherNames.append(name);
        sensors.otherTypes.append(Sensor::SeparateDateTime);
    } else {
        sensors.sapFlowNames.append(name);
        sensors.sapFlowKinds.append(sensorKindOf(kind));
    }
    return sensors;
}

bool DataFileHeader::dateTime(const QString& markerLine, const QString& delimiter, const QString& path,
                              Sensors* sensors, QString* error)
{
    QVector<bool> quoted;
    const QStringList fields = TextRules::splitHeader(markerLine, delimiter, nullptr, &quoted);
    if (fields.size() < 2) {
        *error = QStringLiteral("Expected at least two columns");
        return false;
    }
    // Index of the first column after the date and time: 2 when they are separate columns, 1 when
    // the first column holds both.
    int first;
    if (fields[0].contains(QLatin1String("date")) && fields[1].contains(QLatin1String("time")))
        first = 2;
    else if (fields[0].contains(QLatin1String("date")) && fields[0].contains(QLatin1String("time")))
        first = 1;
    else {
        *error = "Date and time not in first two columns of header line for:\n" + path + closingNote(path);
        return false;
    }
    *sensors = Sensors();
    for (int i = first; i < fields.size(); ++i) {
        const QString title = GenericDateTimeLayout::columnTitle(fields[i]);
        const int kind = GenericDateTimeLayout::titleKind(title);
        if (kind >= 0) {
            const QString name = GenericDateTimeLayout::columnTitle(fields[i], quoted[i]);
            // Several columns can belong to one sensor. Its name is listed once, with the kind of
            // the first of its columns, which keeps both lists the same length.
            if (!sensors->sapFlowNames.contains(name)) {
                sensors->sapFlowNames.append(name);
                sensors->sapFlowKinds.append(kind);
            }
        } else if (!title.isEmpty() && title != QLatin1String("DOY") &&
                   !sensors->otherNames.contains(title)) {
            // Reached by titles of no sap-flow kind that are not blank, not DOY and not listed
            // yet.
            sensors->otherNames.append(title);
            sensors->otherTypes.append(Sensor::CombinedDateTime);
        }
    }
    return true;
}

bool DataFileHeader::rawTemperatures(const QByteArray& file, Sensors* sensors, QString* error)
{
    using Format = RawTemperatureFormat;
    // A raw temperature file's messages carry no closing note (closingNote()).
    const auto fail = [error](const QString& text) {
        *error = text;
        return false;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("No data in the raw temperatures file"));
    const Format::Revision revision = Format::revision(file);
    if (revision == Format::Revision::UnknownStartToken)
        return fail(QStringLiteral("Unknown start token, new binary file format?"));
    if (revision == Format::Revision::UnknownRevision)
        return fail(QStringLiteral("Unknown revision number, new binary file format?"));
    const QVector<qint64> blocks = Format::findBlocks(file, revision);
    if (blocks.isEmpty())
        return fail(QStringLiteral("Could not find a valid data block in the raw temperatures file"));
    // The first block runs to the start of the second, or to the end of the file if it is the only
    // one. With blocks at 0 and 500 it is 500 bytes long.
    const qint64 end = blocks.size() > 1 ? blocks[1] : file.size();
    const QByteArray block = file.mid(blocks[0], end - blocks[0]);
    const int count = Format::recordCount(block.constData(), block.size(), revision);
    if (!block.startsWith(Format::startToken(revision)) || !block.endsWith(Format::endToken()) || count < 0)
        return fail(QStringLiteral("Problem reading first data block"));
    if (count == 0)
        return fail(QStringLiteral("No data records in file"));
    // The expected size is computed from the record count, so this comes after the checks that the
    // count is above zero. Extra bytes before the next block fail here too.
    if (block.size() != Format::blockSize(revision, count))
        return fail(QStringLiteral("First block size does not match the expected size"));

    // readHeader() gets a bare pointer without a length, so the block's size is checked before
    // this call.
    const Format::BlockHeader header = Format::readHeader(block.constData(), revision);
    const QString instrument = QString::fromLatin1(header.instrumentName).simplified();
    const QString serial = QString::fromLatin1(header.serialNumber);
    *sensors = Sensors();
    // simplified() turns a name of nothing but spaces into an empty one, and the serial number
    // then stands alone without brackets.
    sensors->sapFlowNames.append(instrument.isEmpty() ? serial : instrument + " (" + serial + ")");
    sensors->sapFlowKinds.append(SensorKind::HrmRawTemperatures);
    return true;
}
