/*
 * Reads and writes stored objects as nested XML elements and converts their attribute values to
 * and from text. parse() sets up a reader for the length of one call, readDocument() walks it and
 * passes start and end elements to the virtual handlers, and a handler gives a child its sub-tree
 * through extract(). A damaged value is noted in a variable shared by the parses of a thread, so
 * nested parses stop one after the other with that error. Date-times also leave the reading they
 * came from in m_kept, which dateTimeAttributes() consults when the object is written again.
 */
#include "Xml.h"

#include "Globals.h"
#include "LocalClock.h"
#include "ReadingFormat.h"
#include "ShownText.h"
#include "StoredDateTime.h"
#include "TimeLineClock.h"

#include <QBuffer>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

Xml::Xml() = default;

// Nothing of a parse is copied: a copy starts between parses. What its
// stored date-times keep is theirs, so the copy's too.
Xml::Xml(const Xml& other) : m_kept(other.m_kept) {}

Xml& Xml::operator=(const Xml& other)
{
    // The reader and the buffer stay with the object whose parse set them: parse() deletes the
    // buffer, so a copied pointer would be deleted twice.
    m_kept = other.m_kept;
    return *this;
}

Xml::~Xml() = default;

// Accepts the end element, so a class overrides this just where it has work to do at the end of
// one.
bool Xml::parseEndElement(QString, QXmlStreamAttributes) { return true; }

namespace
{
// The first damaged value read since the outermost parse began: a child's
// parse that fails for it is not looked at by every parent, so each level
// stops on it.
thread_local QString t_damaged;
// Counts the parse() calls nested on this thread; the outermost one, which finds 0, clears
// t_damaged on its way in and out.
thread_local int t_parseDepth = 0;
} // namespace

bool Xml::parse(QIODevice* device)
{
    if (t_parseDepth++ == 0)
        t_damaged.clear();
    QXmlStreamReader streamReader;
    // The outer pointers are kept and put back, because the new reader lives in this call's frame
    // and must not be reachable after it.
    QXmlStreamReader* const outerReader = reader;
    QBuffer* const outerBuffer = extractBuffer;
    reader = &streamReader;
    // With null here extract() allocates a buffer of its own instead of truncating one that an
    // outer parse may still be using.
    extractBuffer = nullptr;
    const bool ok = readDocument(device);
    // Copied while the reader still exists; errorString() falls back to this copy once no parse
    // runs. A parse that succeeds thereby clears the error of an earlier one.
    m_errorString = streamReader.errorString();
    m_errorLine = streamReader.lineNumber();
    m_errorColumn = streamReader.columnNumber();
    // A device that extract() returned during this parse dies here, so no handler may keep it.
    delete extractBuffer;
    extractBuffer = outerBuffer;
    reader = outerReader;
    elementStack.clear();
    if (--t_parseDepth == 0)
        t_damaged.clear();
    return ok;
}

// The first text wins: later damage met before the parses have stopped does not replace it.
void Xml::noteDamaged(const QString& text)
{
    if (t_damaged.isEmpty())
        t_damaged = text;
}

bool Xml::stopOnDamage()
{
    if (t_damaged.isEmpty())
        return false;
    // An error the reader already has is kept, with its own text; the parse stops either way.
    if (!reader->hasError())
        reader->raiseError(t_damaged);
    return true;
}

bool Xml::readDocument(QIODevice* device)
{
    elementStack.clear();
    reader->setDevice(device);
    // A failed extract() returns null, and a child's parse() given that null ends here with an
    // error.
    if (!device) {
        reader->raiseError(QStringLiteral("No device to read"));
        return false;
    }
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->hasError())
            return false;
        if (reader->isStartElement()) {
            const QString name = reader->name().toString();
            // The name goes on the stack before the start handler runs and comes off after the end
            // handler, so both find their own element last in it.
            elementStack.append(name);
            // A handler that failed for a child's damaged value names it too.
            const bool ok = parseElement(name, reader->attributes());
            // stopOnDamage() stands first so that the short circuit cannot skip it: it must put
            // the damage text on this reader even when the handler failed.
            if (stopOnDamage() || !ok)
                return false;
        }
        // Looked at again: a handler that extracted a child left the reader
        // on the child's end element.
        if (reader->isEndElement()) {
            const bool ok = parseEndElement(reader->name().toString(), reader->attributes());
            // removeLast() must not be called on an empty list, and a parse() started on this same
            // object clears the stack.
            if (!elementStack.isEmpty())
                elementStack.removeLast();
            if (stopOnDamage() || !ok)
                return false;
        }
    }
    // A reader stopped by an error counts as at its end; a document cut off
    // inside an extracted child is still unreadable, not a success.
    return !reader->hasError();
}

void Xml::raiseError(const QString& text)
{
    // An error raised on the reader also makes atEnd() true, so readDocument() returns false even
    // when the handler itself returns true.
    if (reader)
        reader->raiseError(text);
    else
        m_errorString = text;
}

// Copies token by token until the element opened first is closed. Nested elements of the same name
// are counted: for an A inside an A the depth goes 1, 2, 1, 0, and copying stops at the outer end,
// not the inner one.
QIODevice* Xml::extract(QString name)
{
    if (!reader)
        return nullptr;
    if (!extractBuffer)
        extractBuffer = new QBuffer;
    // One buffer serves every extraction of a parse, so the device returned before is overwritten
    // here; a child must be read before the next one is extracted.
    extractBuffer->close();
    extractBuffer->open(QIODevice::ReadWrite | QIODevice::Truncate);
    QXmlStreamWriter writer(extractBuffer);
    int depth = 0;
    while (!reader->atEnd()) {
        // Written before the reader moves on, since it already stands on the start element when
        // this is called.
        writer.writeCurrentToken(*reader);
        const bool named = reader->name() == name;
        if (reader->isStartElement() && named)
            ++depth;
        else if (reader->isEndElement() && named) {
            --depth;
            // Leaves the reader on the child's end element, which readDocument() then handles in
            // the same round. Reading further here would lose that end and leave the name on the
            // stack.
            if (depth == 0)
                break;
        }
        reader->readNext();
        if (reader->hasError())
            return nullptr;
    }
    // The child's parse reads from the device's current position, which is behind the last token
    // written.
    extractBuffer->seek(0);
    return extractBuffer;
}

QString Xml::streamIndented(QString prefix)
{
    QString result;
    // Splitting at line ends does not cut through a text value, because stringToXmlString() writes
    // a line feed inside one as a marker. A parent that indents its children this way moves deeper
    // levels further in, one prefix for each level.
    const QStringList lines = stream().split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        result += prefix + line + '\n';
    return result;
}

QString Xml::errorString() const { return reader ? reader->errorString() : m_errorString; }

QString Xml::stringToXmlString(QString text)
{
    // The ampersand must go first; replaced later, it would also hit the ones the other entities
    // bring in, and "<" would end as "&amp;lt;".
    text.replace('&', QLatin1String("&amp;"));
    text.replace('<', QLatin1String("&lt;"));
    text.replace('>', QLatin1String("&gt;"));
    text.replace('"', QLatin1String("&quot;"));
    text.replace('\'', QLatin1String("&apos;"));
    // An XML reader turns a plain line feed or tab in an attribute value into a space, so they are
    // stored as markers that pass through it unchanged.
    text.replace('\n', QLatin1String(";nl;"));
    text.replace(QChar(0x2028), QLatin1String(";ls;"));
    text.replace('\t', QLatin1String(";tab;"));
    return text;
}

QString Xml::xmlStringToString(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The markers are no XML entities, so the stream reader leaves them in the value and they are
    // turned back here.
    text.replace(QLatin1String(";nl;"), QLatin1String("\n"));
    text.replace(QLatin1String(";ls;"), QString(QChar(0x2028)));
    text.replace(QLatin1String(";tab;"), QLatin1String("\t"));
    return text;
}

// The exponent form sets in once six digits do not reach the unit: 1234567 is written as
// 1.23457e+06 and reads back as 1234570.
QString Xml::numberText(double value) { return QString::number(value, 'g', 6); }

QString Xml::attribute(const QString& name, const QString& text)
{
    return ' ' + name + "=\"" + stringToXmlString(text) + '"';
}

// Without this overload a string literal would pick the bool one, as a pointer converts to bool
// before it converts to QString, and would be written as "1".
QString Xml::attribute(const QString& name, const char* text) { return attribute(name, QString::fromUtf8(text)); }

QString Xml::attribute(const QString& name, int value) { return ' ' + name + "=\"" + QString::number(value) + '"'; }

QString Xml::attribute(const QString& name, double value) { return ' ' + name + "=\"" + numberText(value) + '"'; }

QString Xml::attribute(const QString& name, bool value) { return ' ' + name + (value ? "=\"1\"" : "=\"0\""); }

QString Xml::attribute(const QString& name, const QDate& date)
{
    return ' ' + name + "=\"" + stringToXmlString(dateToString(date)) + '"';
}

// Writes the reading alone; which pass it belongs to has to be added with passAttribute().
QString Xml::attribute(const QString& name, const QDateTime& dateTime)
{
    return ' ' + name + "=\"" + stringToXmlString(dateTimeToString(dateTime)) + '"';
}

QString Xml::readText(const QXmlStreamAttributes& attributes, const QString& name)
{
    return xmlStringToString(attributes.value(name).toString());
}

// Takes whole numbers within the range of int: "3.5" reads 0, not 3.
int Xml::readInt(const QXmlStreamAttributes& attributes, const QString& name)
{
    return attributes.value(name).toInt(); // 0 when it does not convert
}

double Xml::readDouble(const QXmlStreamAttributes& attributes, const QString& name)
{
    // An overflowing number ("1e999") does not convert either, so it reads 0.
    bool ok = false;
    const double value = attributes.value(name).toDouble(&ok);
    // An overflow returns infinity with ok false, so the flag decides and not the value.
    return ok ? value : 0.0;
}

// Any number but 0 is true; a word such as "true" does not convert and so reads as false.
bool Xml::readBool(const QXmlStreamAttributes& attributes, const QString& name)
{
    return readInt(attributes, name) != 0;
}

QDate Xml::readDate(const QXmlStreamAttributes& attributes, const QString& name, const QString& format)
{
    // Missing and damaged text both give a null date here; the damaged one is told apart by the
    // noted error, which fails the parse.
    return readStored(attributes, name, Stored::Date, format).date;
}

QTime Xml::readTime(const QXmlStreamAttributes& attributes, const QString& name, const QString& format)
{
    return readStored(attributes, name, Stored::Time, format).time;
}

namespace
{
// The clock dateTimeAttributes() writes on: the innermost RecordClock's.
thread_local const TimeLineClock* t_recordClock = nullptr;
} // namespace

Xml::RecordClock::RecordClock(const TimeLineClock& clock) : m_outer(t_recordClock)
{
    // Keeps the address, so the clock must outlive this object. With m_outer the scopes form a
    // stack and have to end in the reverse order of their start.
    t_recordClock = &clock;
}

Xml::RecordClock::~RecordClock()
{
    t_recordClock = m_outer;
}

QDateTime Xml::readDateTime(const QXmlStreamAttributes& attributes, const QString& name,
                            const QString& format)
{
    // The old entry goes even when the new value is unset or damaged, so a stale reading cannot be
    // written back under this name. The new entry is added at the end, which matters to keptFor(),
    // where the earlier one wins.
    const StoredValue value = readStored(attributes, name, Stored::DateTime, format);
    // Read again, a name's reading is the latest one read.
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [&name](const KeptReading& read) { return read.name == name; }),
                 m_kept.end());
    if (value.dateTime.isValid())
        m_kept.append({name, value.kept});
    return value.dateTime;
}

bool Xml::readOffset(const QXmlStreamAttributes& attributes, const QString& name, qint64* offsetMSecs)
{
    const StoredValue offset = readStored(attributes, name, Stored::Offset);
    // The caller's value is left as it was when no usable offset is found.
    if (offset.isSet)
        *offsetMSecs = offset.offsetMSecs;
    return offset.isSet;
}

Xml::StoredValue Xml::readStored(const QXmlStreamAttributes& attributes, const QString& name, Stored kind,
                                 const QString& format)
{
    StoredValue value;
    StoredDateTime::Text stored;
    // Calls itself for the two companion attributes, one level deep, as the kinds Pass and Offset
    // do not come through here.
    if (kind == Stored::DateTime) {
        // Read, and checked, whether or not a reading is stored with them.
        const StoredValue pass = readStored(attributes, name + QLatin1String("Pass"), Stored::Pass);
        const StoredValue offset = readStored(attributes, name + QLatin1String("Offset"), Stored::Offset);
        stored.pass = pass.pass;
        // A damaged offset comes back as not set and leaves this text empty; its error is already
        // noted by then.
        if (offset.isSet)
            stored.offset = StoredDateTime::offsetText(offset.offsetMSecs);
    }
    const QString text = readText(attributes, name);
    // A pass or offset beside an empty reading is dropped with it.
    if (text.isEmpty())
        return value;
    value.isSet = true;
    QString readingFormat;
    QString damage;
    switch (kind) {
    case Stored::Date:
        // Tests for null, not for empty: an empty format that was passed on purpose is used as it
        // is and not replaced by the file's.
        readingFormat = ReadingFormat::withoutZone(format.isNull() ? g_fileDateFormat : format);
        value.date = StoredDateTime::date(text, readingFormat);
        if (!value.date.isValid())
            damage = QStringLiteral("is not a date in the format %1").arg(readingFormat);
        break;
    case Stored::Time:
        readingFormat = ReadingFormat::withoutZone(format.isNull() ? g_fileTimeFormat : format);
        value.time = StoredDateTime::time(text, readingFormat);
        if (!value.time.isValid())
            damage = QStringLiteral("is not a time of day in the format %1").arg(readingFormat);
        break;
    case Stored::DateTime:
        readingFormat =
            ReadingFormat::withoutZone(format.isNull() ? g_fileDateFormat + ' ' + g_fileTimeFormat : format);
        stored.reading = text;
        value.dateTime = StoredDateTime::read(stored, readingFormat, &value.kept);
        if (!value.dateTime.isValid())
            damage = QStringLiteral("is not a date and time in the format %1").arg(readingFormat);
        break;
    case Stored::Offset:
        if (!StoredDateTime::offsetOf(text, &value.offsetMSecs))
            damage = QStringLiteral("is no offset from UTC such as +08:00");
        break;
    // Compares the whole text, so "01" or "+2", which toInt() would accept, counts as damaged.
    case Stored::Pass:
        // Written only for the second pass; "1" is the first, as a reading
        // without a pass is.
        if (text == QLatin1String("1") || text == QLatin1String("2"))
            value.pass = text.toInt();
        else
            damage = QStringLiteral("is no pass of a reading the clock shows twice: a stored pass is 1 or 2");
        break;
    }
    // The three texts go in through one arg() call, which fills the places in a single pass, so a
    // "%3" inside the stored text is not taken for a place.
    if (!damage.isEmpty()) {
        // Refused with the project, as a file cut off is, rather than
        // dropped or read as another value without a word.
        noteDamaged(QStringLiteral("%1=\"%2\" %3").arg(name, shownValue(text), damage));
        // The handler runs on to its end before the parse stops, and until then it sees an unset
        // value instead of a half-read one.
        value = StoredValue();
    }
    return value;
}

// The result tells whether the attribute is there, not whether it is good: a damaged format is
// stored in the member and returns true, and the noted error stops the parse.
bool Xml::readFormat(const QXmlStreamAttributes& attributes, const QString& name, QString* member,
                     bool needed)
{
    if (!readPresent(attributes, name, member))
        return false;
    if (!ReadingFormat::readable(*member))
        noteDamaged(ReadingFormat::refusal(QStringLiteral("%1=\"%2\"").arg(name, shownValue(*member)),
                                           ReadingFormat::whyNotReadable(*member)));
    else if (needed)
        checkNotEmpty(name, *member);
    return true;
}

void Xml::checkNotEmpty(const QString& name, const QString& format)
{
    if (ReadingFormat::isEmpty(format))
        noteDamaged(ReadingFormat::refusal(QStringLiteral("%1=\"%2\"").arg(name, shownValue(format)),
                                           ReadingFormat::whyNotReadable(format)));
}

void Xml::checkFormatPair(const QString& dateName, const QString& dateFormat, const QString& timeName,
                          const QString& timeFormat)
{
    // With "yyyy-MM-dd t" for the date, a time format of "hh:mm t" makes two zones and is refused,
    // while "hh:mm" is accepted.
    if (!ReadingFormat::oneZoneAtMost(dateFormat, timeFormat))
        noteDamaged(QStringLiteral("%1=\"%2\" and %3=\"%4\" are no formats a date and time are read in "
                                   "together: a row names one time zone, and they hold more than one \"t\"")
                        .arg(dateName, shownValue(dateFormat), timeName, shownValue(timeFormat)));
}

QString Xml::shownValue(const QString& text)
{
    // A value past a line's width is named by its start.
    const int shown = ShownText::shownLength(text);
    return shown == text.size() ? text : text.left(shown) + QStringLiteral("...");
}

StoredDateTime::Kept Xml::keptFor(const QString& readFrom, const QDateTime& dateTime) const
{
    if (!dateTime.isValid())
        return StoredDateTime::Kept();
    // Values are compared by instant in milliseconds, so one shown on another clock still matches,
    // and one moved by a millisecond does not.
    const qint64 instant = dateTime.toMSecsSinceEpoch();
    // The value's own entry is returned even when it holds no reading, so an unchanged value does
    // not borrow the reading of another one at the same instant.
    for (const KeptReading& read : m_kept)
        if (read.name == readFrom && read.kept.instant == instant)
            return read.kept;
    // A value set from another one read here (an end moved to the other
    // end's value) goes with what that one keeps. Where two read at that
    // instant keep different readings (only a file written by hand holds
    // such), the first read wins, so a save writes the same on every run.
    for (const KeptReading& read : m_kept)
        if (read.kept.instant == instant && read.kept.holdsReading())
            return read.kept;
    return StoredDateTime::Kept();
}

QString Xml::dateTimeAttributes(const QString& name, const QDateTime& dateTime, const QString& format,
                                const QString& readFrom) const
{
    // Without a format this writes in the project's formats, whereas readDateTime() falls back on
    // those of the file being read; the two can differ.
    const StoredDateTime::Text stored = StoredDateTime::write(
        dateTime,
        ReadingFormat::withoutZone(format.isNull() ? QLatin1String(ProjectDateFormat) + ' ' +
                                                         QLatin1String(ProjectTimeFormat)
                                                   : format),
        t_recordClock ? *t_recordClock : TimeLineClock(),
        keptFor(readFrom.isNull() ? name : readFrom, dateTime));
    QString text = attribute(name, stored.reading);
    // The first pass is left out, since readStored() takes a missing one as 1.
    if (stored.pass != 1)
        text += attribute(name + QLatin1String("Pass"), stored.pass);
    if (!stored.offset.isEmpty())
        text += attribute(name + QLatin1String("Offset"), stored.offset);
    return text;
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, QString* member)
{
    // Present but empty differs from missing: an empty attribute empties the member, a missing one
    // leaves its default.
    if (!attributes.hasAttribute(name))
        return false;
    *member = readText(attributes, name);
    return true;
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, int* member)
{
    // Text that does not convert still overwrites the member, with 0.
    if (!attributes.hasAttribute(name))
        return false;
    *member = readInt(attributes, name);
    return true;
}

bool Xml::readFontSize(const QXmlStreamAttributes& attributes, const QString& name, int* member)
{
    if (!attributes.hasAttribute(name))
        return false;
    *member = fontSize(attributes.value(name).toString());
    return true;
}

int Xml::fontSize(const QString& text)
{
    // Read as a number of any size, so that "99999999999" is the largest size
    // and not the 0 of an int that does not convert; text that is no number
    // at all ("nan" included) reads 0, hence the smallest size.
    bool ok = false;
    double size = text.toDouble(&ok);
    // NaN has to be caught before the clamp: it compares false with both bounds, would come
    // through unchanged, and has no defined conversion to int.
    if (!ok || std::isnan(size))
        size = 0;
    // Clamped as a double, because converting one outside the range of int is undefined. "150"
    // gives 99, "0" gives 1, and "12.7" is cut to 12.
    return int(std::clamp(size, double(MinimumFontSize), double(MaximumFontSize)));
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, double* member)
{
    if (!attributes.hasAttribute(name))
        return false;
    *member = readDouble(attributes, name);
    return true;
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, bool* member)
{
    if (!attributes.hasAttribute(name))
        return false;
    *member = readBool(attributes, name);
    return true;
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, QDate* member)
{
    // An empty attribute sets the member to a null date.
    if (!attributes.hasAttribute(name))
        return false;
    *member = readDate(attributes, name);
    return true;
}

bool Xml::readPresent(const QXmlStreamAttributes& attributes, const QString& name, QDateTime* member)
{
    // Not static like its siblings, because readDateTime() records the reading in this object; a
    // missing attribute leaves that record alone too.
    if (!attributes.hasAttribute(name))
        return false;
    *member = readDateTime(attributes, name);
    return true;
}

namespace
{
// The instant of the whole second that `dateTime` falls in.
qint64 wholeSecond(const QDateTime& dateTime)
{
    const qint64 msecs = dateTime.toMSecsSinceEpoch();
    // Rounds down before 1970 as well, where % gives a negative rest: for -1500 it is -500, which
    // becomes 500, and the result is -2000. For 1500 the rest stays 500 and the result is 1000.
    return msecs - ((msecs % 1000) + 1000) % 1000;
}
} // namespace

QString Xml::dateToString(const QDate& date) { return dateText(date, QLatin1String(ProjectDateFormat)); }

QString Xml::dateTimeToString(const QDateTime& dateTime)
{
    return dateTimeText(dateTime, QLatin1String(ProjectDateFormat) + ' ' + QLatin1String(ProjectTimeFormat));
}

QDate Xml::stringToDate(const QString& text)
{
    // Reads in the file's date format while dateToString() writes in the project's, so the two
    // undo each other just where these formats agree.
    return StoredDateTime::date(text, g_fileDateFormat);
}

QDateTime Xml::storedDateTime(const QDateTime& dateTime)
{
    // An invalid value has no instant to round and goes back unchanged; a valid 10:00:05.700
    // becomes 10:00:05.000.
    if (!dateTime.isValid())
        return dateTime;
    return LocalClock::at(wholeSecond(dateTime));
}

QString Xml::passAttribute(const QString& name, const QDateTime& dateTime)
{
    const int pass = StoredDateTime::pass(dateTime);
    // The empty text for the first pass lets a caller append the result without a check.
    return pass == 1 ? QString() : attribute(name + QLatin1String("Pass"), pass);
}

QString Xml::dateText(const QDate& date, const QString& format)
{
    return QLocale::c().toString(date, ReadingFormat::withoutZone(format));
}

QString Xml::timeText(const QTime& time, const QString& format)
{
    return QLocale::c().toString(time, ReadingFormat::withoutZone(format));
}

QString Xml::dateTimeText(const QDateTime& dateTime, const QString& format)
{
    // Formats the reading the value shows in its own time zone; nothing is converted here, so a
    // value held in UTC is written with its UTC reading.
    return QLocale::c().toString(dateTime, ReadingFormat::withoutZone(format));
}
