#pragma once

#include "Xml.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVector>

// How the time stamp of a row of another logger's text file is formed.
namespace NonQeltTimeFormat
{
enum Value { DatesAndTimes = 0, DatesOnly = 1, TimesOnly = 2, DecimalTimes = 3 };
}

// Unit of a decimal time column.
namespace TimeUnit
{
enum Value { Days = 0, Hours = 1, Minutes = 2, Seconds = 3, Milliseconds = 4 };
}

// Import settings of another logger's delimited text file: which characters
// separate the cells, the decimal separator, where titles and data start and
// how a row's time stamp is formed. Every data file carries one (instrument
// files keep the defaults); it is stored as the first child of the file's
// element in the project.
class FileNonQeltSettings : public Xml
{
public:
    FileNonQeltSettings();
    ~FileNonQeltSettings() override;

    void init();

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // The formats the chosen layout reads its rows with, each by the name it
    // is stored under: none of them may be empty, except the time format of
    // a date and time in one column, which leaves the whole stamp to the
    // date format. A format no layout reads with is kept as it is.
    QVector<QPair<QString, QString>> formatsReadWith() const;

    // A format the chosen layout reads its rows with in which no row can be
    // read: the name it is stored under, what it reads ("date" or "time"),
    // the format and why not (ReadingFormat::whyNotReadable). In one column
    // an empty time format leaves the whole stamp to the date format, which
    // must then read a time of day. No name where every row can be read.
    // The import dialog, a project and a load all refuse by it.
    struct RefusedFormat {
        QString name;
        QString what;
        QString format;
        QString why;
        // The refusal, naming the format as the user typed it ("the time
        // format ... is no format ...").
        QString text() const;
    };
    RefusedFormat refusedFormat() const;

    bool delimiterTab;
    bool delimiterSemicolon;
    bool delimiterComma;
    bool delimiterSpace;
    bool delimiterOther;
    QString delimiterOtherString;
    bool separatorPoint;
    bool columnTitlesFromFile;
    int columnTitlesOnRow;
    int numHeaderRows;
    int timeFormat; // NonQeltTimeFormat
    int dateTimeDateColumn;
    QString dateTimeDateFormat;
    int dateTimeTimeColumn;
    QString dateTimeTimeFormat;
    int dateOnlyDateColumn;
    QString dateOnlyDateFormat;
    QTime dateOnlyTime;
    int timeOnlyTimeColumn;
    QString timeOnlyTimeFormat;
    QDate timeOnlyDate;
    int decimalTimeColumn;
    int decimalTimeTimeUnit; // TimeUnit
    QDateTime decimalTimeDateTime;
};
