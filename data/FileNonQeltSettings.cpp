/*
 * Holds the defaults, the project storage and the format check of the import settings. init() sets
 * the defaults, stream() writes each field as an attribute of one element, and parseElement()
 * reads the same attributes back over the current values. formatsReadWith() picks the formats that
 * matter for the chosen timeFormat, and refusedFormat() tests just those, so a bad format of an
 * unused layout does no harm. A new field has to be added to init(), stream() and parseElement()
 * alike, under the same attribute name in the last two.
 */
#include "FileNonQeltSettings.h"

#include "ReadingFormat.h"

namespace
{
// Fixed formats, independent of the system and of the project's formats.
const QString TimeFormatText = QStringLiteral("hh:mm:ss");
const QString DateFormatText = QStringLiteral("dd/MM/yyyy");
// stream() writes with these texts and parseElement() reads with them, so a change here would no
// longer match the values in saved projects. Case matters to Qt: MM is the month, mm the minutes.
const QString DateTimeFormatText = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QString timeAttribute(const QString& name, const QTime& time)
{
    // An invalid time, as init() leaves it, means that none is set; it is passed on as empty text
    // and not formatted.
    return Xml::attribute(name, time.isValid() ? Xml::timeText(time, TimeFormatText) : QString());
}

QString dateAttribute(const QString& name, const QDate& date)
{
    return Xml::attribute(name, date.isValid() ? Xml::dateText(date, DateFormatText) : QString());
}

} // namespace

FileNonQeltSettings::FileNonQeltSettings()
{
    init();
}

FileNonQeltSettings::~FileNonQeltSettings() = default;

// The numbers and flags have no initial value in the class, so the constructor relies on this to
// set them. Calling it again puts an object in use back to the defaults.
void FileNonQeltSettings::init()
{
    delimiterTab = true;
    delimiterSemicolon = false;
    delimiterComma = false;
    delimiterSpace = false;
    delimiterOther = false;
    delimiterOtherString.clear();
    separatorPoint = true;
    columnTitlesFromFile = true;
    columnTitlesOnRow = 1;
    numHeaderRows = 0;
    timeFormat = NonQeltTimeFormat::DatesAndTimes;
    dateTimeDateColumn = 1;
    dateTimeDateFormat = QStringLiteral("d/M/yyyy");
    // The same column as the date: by default one cell holds the whole stamp, and a second column
    // is used only when the two numbers differ.
    dateTimeTimeColumn = 1;
    dateTimeTimeFormat = QStringLiteral("h:m:s");
    dateOnlyDateColumn = 1;
    dateOnlyDateFormat = QStringLiteral("d/M/yyyy");
    dateOnlyTime = QTime();
    timeOnlyTimeColumn = 1;
    timeOnlyTimeFormat = QStringLiteral("h:m:s");
    timeOnlyDate = QDate();
    decimalTimeColumn = 1;
    decimalTimeTimeUnit = TimeUnit::Days;
    decimalTimeDateTime = QDateTime();
}

QString FileNonQeltSettings::stream()
{
    return "<FileNonQeltSettings" + attribute("DelimiterTab", delimiterTab) +
           attribute("DelimiterSemicolon", delimiterSemicolon) + attribute("DelimiterComma", delimiterComma) +
           attribute("DelimiterSpace", delimiterSpace) + attribute("DelimiterOther", delimiterOther) +
           attribute("DelimiterOtherString", delimiterOtherString) +
           attribute("SeparatorPoint", separatorPoint) +
           attribute("ColumnTitlesFromFile", columnTitlesFromFile) +
           attribute("ColumnTitlesOnRow", columnTitlesOnRow) + attribute("NumHeaderRows", numHeaderRows) +
           attribute("TimeFormat", timeFormat) + attribute("DateTimeDateColumn", dateTimeDateColumn) +
           attribute("DateTimeDateFormat", dateTimeDateFormat) +
           attribute("DateTimeTimeColumn", dateTimeTimeColumn) +
           attribute("DateTimeTimeFormat", dateTimeTimeFormat) +
           attribute("DateOnlyDateColumn", dateOnlyDateColumn) +
           attribute("DateOnlyDateFormat", dateOnlyDateFormat) + timeAttribute("DateOnlyTime", dateOnlyTime) +
           attribute("TimeOnlyTimeColumn", timeOnlyTimeColumn) +
           attribute("TimeOnlyTimeFormat", timeOnlyTimeFormat) + dateAttribute("TimeOnlyDate", timeOnlyDate) +
           attribute("DecimalTimeColumn", decimalTimeColumn) +
           attribute("DecimalTimeTimeUnit", decimalTimeTimeUnit) +
           dateTimeAttributes("DecimalTimeDateTime", decimalTimeDateTime, DateTimeFormatText) + "/>\n";
}

bool FileNonQeltSettings::parseElement(QString name, QXmlStreamAttributes attributes)
{
    // An element of another name leaves the settings as they are and still returns true; no path
    // through this method returns false.
    if (name != QLatin1String("FileNonQeltSettings"))
        return true;
    readPresent(attributes, "DelimiterTab", &delimiterTab);
    readPresent(attributes, "DelimiterSemicolon", &delimiterSemicolon);
    readPresent(attributes, "DelimiterComma", &delimiterComma);
    readPresent(attributes, "DelimiterSpace", &delimiterSpace);
    readPresent(attributes, "DelimiterOther", &delimiterOther);
    readPresent(attributes, "DelimiterOtherString", &delimiterOtherString);
    readPresent(attributes, "SeparatorPoint", &separatorPoint);
    readPresent(attributes, "ColumnTitlesFromFile", &columnTitlesFromFile);
    readPresent(attributes, "ColumnTitlesOnRow", &columnTitlesOnRow);
    readPresent(attributes, "NumHeaderRows", &numHeaderRows);
    readPresent(attributes, "TimeFormat", &timeFormat);
    readPresent(attributes, "DateTimeDateColumn", &dateTimeDateColumn);
    readFormat(attributes, "DateTimeDateFormat", &dateTimeDateFormat);
    readPresent(attributes, "DateTimeTimeColumn", &dateTimeTimeColumn);
    readFormat(attributes, "DateTimeTimeFormat", &dateTimeTimeFormat);
    // Has to follow the reading of both formats, because it takes the two together.
    checkFormatPair("DateTimeDateFormat", dateTimeDateFormat, "DateTimeTimeFormat", dateTimeTimeFormat);
    readPresent(attributes, "DateOnlyDateColumn", &dateOnlyDateColumn);
    readFormat(attributes, "DateOnlyDateFormat", &dateOnlyDateFormat);
    // Tested first, since the plain assignment would otherwise replace the current time even when
    // the attribute is missing. The other date and time values below are guarded the same way.
    if (attributes.hasAttribute("DateOnlyTime"))
        dateOnlyTime = readTime(attributes, "DateOnlyTime", TimeFormatText);
    readPresent(attributes, "TimeOnlyTimeColumn", &timeOnlyTimeColumn);
    readFormat(attributes, "TimeOnlyTimeFormat", &timeOnlyTimeFormat);
    if (attributes.hasAttribute("TimeOnlyDate"))
        timeOnlyDate = readDate(attributes, "TimeOnlyDate", DateFormatText);
    readPresent(attributes, "DecimalTimeColumn", &decimalTimeColumn);
    readPresent(attributes, "DecimalTimeTimeUnit", &decimalTimeTimeUnit);
    if (attributes.hasAttribute("DecimalTimeDateTime"))
        decimalTimeDateTime = readDateTime(attributes, "DecimalTimeDateTime", DateTimeFormatText);
    // Done last, since the answer depends on the layout, the column numbers and the formats
    // together. A refused format is only noted as damaged: it stays in its field, and the element
    // still counts as read.
    const RefusedFormat refused = refusedFormat();
    if (!refused.name.isEmpty())
        noteDamaged(ReadingFormat::refusal(
            QStringLiteral("%1=\"%2\"").arg(refused.name, shownValue(refused.format)), refused.why));
    return true;
}

// Returns the first refusal in the order of formatsReadWith(), then tests the one case that list
// leaves out. With date and time both in column 1, a date format of d/M/yyyy and an empty time
// format, the loop finds nothing wrong with the date format, and the check after it refuses
// DateTimeTimeFormat.
FileNonQeltSettings::RefusedFormat FileNonQeltSettings::refusedFormat() const
{
    // Only the end of the name tells the two apart: DateTimeDateFormat also contains "Time" but
    // ends in "DateFormat", so it counts as a date.
    const auto what = [](const QString& name) {
        return name.endsWith(QLatin1String("TimeFormat")) ? QStringLiteral("time") : QStringLiteral("date");
    };
    for (const auto& format : formatsReadWith()) {
        const QString why = ReadingFormat::whyNotReadable(format.second);
        if (!why.isEmpty())
            return {format.first, what(format.first), format.second, why};
    }
    // Every row of a day would be one instant.
    if (timeFormat == NonQeltTimeFormat::DatesAndTimes && dateTimeTimeColumn == dateTimeDateColumn &&
        ReadingFormat::isEmpty(dateTimeTimeFormat) && !ReadingFormat::readsTimeOfDay(dateTimeDateFormat))
        return {QStringLiteral("DateTimeTimeFormat"), QStringLiteral("time"), dateTimeTimeFormat,
                QStringLiteral("it is empty, and the date format \"%1\" reads no time of day")
                    .arg(shownValue(dateTimeDateFormat))};
    // The empty name is the sign that nothing was refused, so callers have to test the name before
    // using the other members.
    return {};
}

QString FileNonQeltSettings::RefusedFormat::text() const
{
    // Describes the format by `what` rather than by its stored name, which parseElement() puts in
    // its own note instead.
    return ReadingFormat::refusal(QStringLiteral("the %1 format \"%2\"").arg(what, shownValue(format)), why);
}

QVector<QPair<QString, QString>> FileNonQeltSettings::formatsReadWith() const
{
    switch (timeFormat) {
    case NonQeltTimeFormat::DatesAndTimes:
        // With the defaults both columns are 1 and the list holds only d/M/yyyy; moving the time
        // to column 2 adds h:m:s as a second entry.
        if (dateTimeTimeColumn == dateTimeDateColumn)
            return {{QStringLiteral("DateTimeDateFormat"), dateTimeDateFormat}};
        return {{QStringLiteral("DateTimeDateFormat"), dateTimeDateFormat},
                {QStringLiteral("DateTimeTimeFormat"), dateTimeTimeFormat}};
    case NonQeltTimeFormat::DatesOnly:
        return {{QStringLiteral("DateOnlyDateFormat"), dateOnlyDateFormat}};
    case NonQeltTimeFormat::TimesOnly:
        return {{QStringLiteral("TimeOnlyTimeFormat"), timeOnlyTimeFormat}};
    // Decimal times are numbers and need no format. timeFormat is a plain int, so a value outside
    // the enum also ends here, and refusedFormat() then refuses nothing.
    default:
        return {};
    }
}
