/*
 * Builds the texts the exports share: the program line, dates and times in the system's short
 * form, the proposed file path and the header fields for a sensor's name. proposedPath() joins the
 * folder, sensorPart(), the export's infix and datePart(); both parts swap slashes for hyphens, so
 * that neither a name nor a date adds a folder level.
 */
#include "ExportText.h"

#include "LocalClock.h"
#include "Period.h"

#include <QDateTime>
#include <QLocale>

namespace ExportText
{
QString programLine()
{
    const QDateTime now = LocalClock::at(QDateTime::currentMSecsSinceEpoch());
    return QStringLiteral("Exported from Corvane (" CORVANE_VERSION_STRING ") on ") + shortDate(now.date()) +
           QStringLiteral(" at ") + shortTime(now.time());
}

QString shortDate(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString shortTime(const QTime& time)
{
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

QString shortDatePattern()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString shortTimePattern()
{
    return QLocale::system().timeFormat(QLocale::ShortFormat);
}

QString datePart(const QDate& begin, const QDate& end)
{
    QString text = shortDate(begin) + '_' + shortDate(end);
    // With a day/month/year locale, 1/3/2024 to 31/3/2024 becomes "1-3-2024_31-3-2024".
    return text.replace('/', '-');
}

QString datePart(const Period* period)
{
    return datePart(period->beginDateTime.date(), period->endDateTime.date());
}

QString sensorPart(const QString& sensorName, ExportWords::NameRule rule)
{
    QString part = sensorName;
    // Under any other rule an empty name stays empty, and the file name then starts with the
    // infix.
    if (rule == ExportWords::NameOrPlaceholder && part.isEmpty())
        part = QStringLiteral("UnknownSensor");
    return part.replace('/', '-').replace('\\', '-');
}

QString proposedPath(const QString& folder, const QString& sensorName, const ExportWords& words,
                     const QDate& begin, const QDate& end)
{
    return folder + '/' + sensorPart(sensorName, words.nameRule) + words.infix + datePart(begin, end) +
           QStringLiteral(".csv");
}

QString proposedPath(const QString& folder, const QString& sensorName, const ExportWords& words,
                     const Period* period)
{
    return proposedPath(folder, sensorName, words, period->beginDateTime.date(), period->endDateTime.date());
}

QString headerField(const QString& text)
{
    static const char* const labels[] = {"Instrument Name:", "Serial Number:", "Serial #", "#DATA_START"};
    // simplified() trims the ends and turns each run of whitespace into one space, so a name with
    // a double space or a line break differs from it and is quoted.
    bool quote = text != text.simplified();
    for (const QChar c : text)
        quote = quote || c == ',' || c == ';' || c == '\t' || c == '"' || c == '\'';
    for (const char* label : labels)
        quote = quote || text.contains(QLatin1String(label));
    if (!quote)
        return text;
    QString field = text;
    // Quotes of both kinds are doubled inside the field: 5" pine becomes "5"" pine".
    field.replace('"', QLatin1String("\"\"")).replace('\'', QLatin1String("''"));
    return '"' + field + '"';
}

bool hasInstrumentForm(const QString& sensorName)
{
    if (!sensorName.endsWith(')'))
        return false;
    // The last opening parenthesis decides: "Tree (12)" leaves "Tree" and passes, "(12)" leaves
    // nothing and fails.
    const int open = sensorName.lastIndexOf('(');
    return !(open < 0 ? sensorName : sensorName.left(open)).trimmed().isEmpty();
}

void nameFields(const QString& sensorName, QString* serial, QString* instrument)
{
    *serial = sensorName.isEmpty() ? QStringLiteral("UnknownSensor") : sensorName;
    // Cleared first, so that each early return leaves the whole name as the serial and no
    // instrument.
    instrument->clear();
    if (!serial->endsWith(')'))
        return;
    const int open = serial->lastIndexOf('(');
    const QString before = (open < 0 ? *serial : serial->left(open)).trimmed();
    // For "Tree (12)" open is 5 and the size 9, so mid(6, 2) gives "12". Without an opening
    // parenthesis open is -1, and the comparison below rejects the split.
    const QString inside = serial->mid(open + 1, serial->size() - open - 2).trimmed();
    // The reader names the sensor "instrument (serial)", or the serial alone
    // when there is no instrument: a split that would not give the name back
    // ("(SN5)", "SN5)", "Tree ( 12 )") leaves the whole name as the serial.
    if (before.isEmpty() || before + " (" + inside + ")" != *serial)
        return;
    *instrument = before;
    *serial = inside;
}
} // namespace ExportText
