#pragma once

#include "TextRules.h"
#include "TimeLineClock.h"
#include "ValueFields.h"
#include "Xml.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

class DateTimeFormatReader;

// One group of other channels of a data file (any sensor that is not a
// sap-flow sensor) on one shared time line. It is not analysed: it offers its
// channels to the Files window, the series lookup and the Visualise module.
// The data file's File creates and owns it and calls load() right away.
class Sensor : public Xml, public QObject
{
public:
    // Which layout load() expects.
    enum FileType : int {
        CombinedDateTime = 0, // generic date-time layout, channels found by title
        SeparateDateTime = 1, // serial-number blocks with separate Date and Time columns
    };

    Sensor(const QString& name, const QString& path, FileType type);
    ~Sensor() override;

    // Reads the channels; false with errorString() set when the file cannot
    // be used. Skipped lines are reported together in one warning.
    bool load();

    QString name() const { return m_name; }
    QString fileName() const { return m_fileName; }
    FileType fileType() const { return m_fileType; }
    // Reason of the last failed load (hides the XML reader's error text,
    // which a sensor never needs).
    QString errorString() const { return m_errorString; }
    QStringList channelNames() const { return m_channelNames; }
    QVector<QDateTime> dateTimes() const { return m_dateTimes; }
    QVector<double> secondsTimeLine() const { return m_secondsTimeLine; }
    QList<QDate> dates() const { return m_dates; }
    // The clock the rows were read on (StampedRecordClock).
    TimeLineClock clock() const { return m_clock; }
    QVector<QVector<double>> channelValues() const { return m_channelValues; }

    QDateTime beginDateTime() const;
    QDateTime endDateTime() const;
    // Values of the first channel of exactly that name; empty when none.
    QVector<double> channelData(const QString& channelName) const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // Value of one field: blanks around it dropped, a single decimal comma
    // accepted, the state words as every reader reads them
    // (ValueFields::extraPointOrSingleComma); empty, "nan", an infinity and
    // anything else that is no number missing (NaN), the last Failed for
    // the load's message.
    static ValueFields::Value channelValue(QStringView text);
    static double valueOf(QString text);
    static double valueOf(QStringView text);

private:
    struct Pass;
    struct CombinedColumns;
    struct BlockColumns;
    // The generic layout: a header line naming the sensor, a line of the
    // date-time format and channel labels, then rows.
    bool readCombined(Pass* pass);
    bool findCombinedHeader(Pass* pass, CombinedColumns* columns);
    bool readCombinedLabels(Pass* pass, CombinedColumns* columns);
    void readCombinedRow(Pass* pass, CombinedColumns* columns, const TextRules::Fields& fields);
    // Blocks opened by a name line (HeaderCells), a title row with separate
    // Date and Time columns, and rows.
    bool readSeparate(Pass* pass);
    bool readBlockTitles(Pass* pass, const TextRules::Fields& cells, BlockColumns* block);
    void readBlockRow(Pass* pass, const BlockColumns& block, const TextRules::Fields& fields,
                      DateTimeFormatReader* clock);
    void appendTimeStamp(const QDateTime& dateTime, qint64 msecsSinceEpoch);
    bool fail(const QString& text);

    QString m_name;
    QString m_fileName;
    FileType m_fileType;
    QString m_errorString;
    QStringList m_channelNames;
    QVector<QDateTime> m_dateTimes;
    QVector<double> m_secondsTimeLine;
    qint64 m_firstMSecsSinceEpoch = 0;
    QList<QDate> m_dates;
    TimeLineClock m_clock;
    QVector<QVector<double>> m_channelValues;
};
