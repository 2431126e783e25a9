#pragma once

#include "StoredDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamAttributes>

class QBuffer;
class QIODevice;
class TimeLineClock;
class QXmlStreamReader;

// Base of every object stored in the project file. An object writes its own
// element as indented text in stream(); on reading, parse() walks a device and
// hands each start element to parseElement(). A parent passes a child's whole
// sub-tree to the child with extract(), so every class reads its element as a
// small document of its own. The reader and the extraction buffer exist only
// while parse() runs: the model holds hundreds of thousands of these objects
// (a K-value per position and day), and a reader each would cost gigabytes.
class Xml
{
public:
    Xml();
    Xml(const Xml& other);
    Xml& operator=(const Xml& other);
    virtual ~Xml();

    virtual QString stream() = 0;
    virtual bool parseElement(QString name, QXmlStreamAttributes attributes) = 0;
    virtual bool parseEndElement(QString name, QXmlStreamAttributes attributes);

    // Reads the XML on the device from its position to the end of the
    // document. False when the document is not well formed or cut short
    // (also inside an extracted child), or when a handler fails.
    bool parse(QIODevice* device);
    // Copies the sub-tree of the start element `name`, on which the reader
    // stands, into this object's buffer and returns it rewound; null on a
    // reader error. Call only from parseElement for that element.
    QIODevice* extract(QString name);
    // stream() with `prefix` before every non-empty line.
    QString streamIndented(QString prefix);
    // Why the last parse() failed, and where; kept after the reader is gone.
    QString errorString() const;
    qint64 errorLine() const { return m_errorLine; }
    qint64 errorColumn() const { return m_errorColumn; }

    static QString stringToXmlString(QString text);
    static QString xmlStringToString(QString text);

    // Writing attributes: ` Name="value"`, numbers as the text stream writes
    // them (six significant digits), booleans as 0 and 1, texts escaped.
    static QString attribute(const QString& name, const QString& text);
    static QString attribute(const QString& name, const char* text);
    static QString attribute(const QString& name, int value);
    static QString attribute(const QString& name, double value);
    static QString attribute(const QString& name, bool value);
    static QString attribute(const QString& name, const QDate& date);
    static QString attribute(const QString& name, const QDateTime& dateTime);
    static QString numberText(double value);

    // Reading attributes. readPresent* changes the member only when the
    // attribute is present; readAlways* reads a missing attribute as empty
    // text (0, false, a null date, an empty text). Text that does not convert
    // gives 0.
    static bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, QString* member);
    static bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, int* member);
    static bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, double* member);
    static bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, bool* member);
    static bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, QDate* member);
    bool readPresent(const QXmlStreamAttributes& attributes, const QString& name, QDateTime* member);
    // A font size is held to the range the properties dialogs offer; one
    // outside it is read as the nearest bound. Qt lays out every label at the
    // size it is given, and a size of thousands takes minutes and gigabytes.
    static const int MinimumFontSize = 1;
    static const int MaximumFontSize = 99;
    static bool readFontSize(const QXmlStreamAttributes& attributes, const QString& name, int* member);
    // The font size a text from outside (a project, the settings file) gives.
    static int fontSize(const QString& text);
    static QString readText(const QXmlStreamAttributes& attributes, const QString& name);
    static int readInt(const QXmlStreamAttributes& attributes, const QString& name);
    static double readDouble(const QXmlStreamAttributes& attributes, const QString& name);
    static bool readBool(const QXmlStreamAttributes& attributes, const QString& name);
    // The date of the attribute `name` in `format` (the date format of the
    // file being read where none is given), and a time of day in `format`,
    // as readStored() reads them.
    static QDate readDate(const QXmlStreamAttributes& attributes, const QString& name,
                          const QString& format = QString());
    static QTime readTime(const QXmlStreamAttributes& attributes, const QString& name, const QString& format);
    // The date-time of the attribute `name` in `format` (the formats of the
    // file being read where none is given): with its ` <name>Offset`, the
    // reading less that offset; without one, on the local clock, on the pass
    // its ` <name>Pass` attribute names (see dateTimeAttributes). Damaged
    // text in any of the three refuses the project (readStored). The reading
    // it was read as (StoredDateTime::Kept) is kept under `name`, for
    // dateTimeAttributes() to write back.
    QDateTime readDateTime(const QXmlStreamAttributes& attributes, const QString& name,
                           const QString& format = QString());
    // A date-time stored for a record, on the clock of the record being
    // written (RecordClock): ` <name>="reading"` in `format` (the project's
    // formats where none is given), the reading that clock shows. On the
    // local clock ` <name>Pass="2"` follows it for the second pass of a
    // reading the clock shows twice (see passAttribute); on any other clock
    // ` <name>Offset="+08:00"` follows it, the reading's offset from UTC, so
    // that it names the same instant on every machine. A value that is still
    // the one read (readDateTime) is written as it was read, its reading and
    // pass, wherever it goes: `readFrom` names the attribute it was read from
    // where that is not `name` (a value the object now writes under another
    // name), and a value set from another one read into this object goes
    // with that one's reading.
    QString dateTimeAttributes(const QString& name, const QDateTime& dateTime,
                               const QString& format = QString(), const QString& readFrom = QString()) const;
    // The clock of the record whose settings are being written, while this
    // lives: dateTimeAttributes() writes on the innermost one living, on the
    // local clock where none does. An object that knows its record's clock
    // (a sensor's settings, a period, a Visualise graph) sets it around
    // writing its element; its children need not know it.
    class RecordClock
    {
    public:
        explicit RecordClock(const TimeLineClock& clock);
        ~RecordClock();
        RecordClock(const RecordClock&) = delete;
        RecordClock& operator=(const RecordClock&) = delete;

    private:
        const TimeLineClock* m_outer;
    };

    // A date or time format the project stores (the project's own, a data
    // file's layout): changes `member` only when the attribute is present. A
    // format the reader cannot read (ReadingFormat::readable) would make every
    // date read in it fail, far from its cause: it is damaged, naming it; so
    // is an empty one where `needed` (the project's own, which every stored
    // date is read in; see checkNotEmpty).
    static bool readFormat(const QXmlStreamAttributes& attributes, const QString& name, QString* member,
                           bool needed = false);
    // A date format and a time format the project stores that are read
    // together hold at most one zone between them (ReadingFormat::oneZoneAtMost);
    // more would read no row: they are damaged, naming both.
    static void checkFormatPair(const QString& dateName, const QString& dateFormat, const QString& timeName,
                                const QString& timeFormat);
    // A format the project stores that dates or times are read in reads
    // nothing where it is empty or holds only blanks (ReadingFormat::isEmpty):
    // it is damaged, naming it.
    static void checkNotEmpty(const QString& name, const QString& format);

    // Dates in the project file: written in the project formats, read in the
    // formats of the file being read, on the local clock (StoredDateTime); a
    // two-digit year of 00 to 49 is 2000 to 2049, a four-digit year is kept.
    static QString dateToString(const QDate& date);
    static QString dateTimeToString(const QDateTime& dateTime);
    static QDate stringToDate(const QString& text);
    // The date-time that a project saved now reads back for `dateTime`: the
    // whole second its instant falls in, on the local clock. A span the user
    // gives (marked or typed) is kept so, and acts the same after saving and
    // reopening.
    static QDateTime storedDateTime(const QDateTime& dateTime);
    // A date-time is stored as the clock's reading. Where the clock shows
    // that reading twice (the hour it goes back in autumn), ` <name>Pass="2"`
    // follows it for the second of the two, and nothing for the first: a
    // reading without it is the first, as projects written before meant it,
    // and versions that know no passes read the same reading as before.
    static QString passAttribute(const QString& name, const QDateTime& dateTime);

    // Dates in a fixed format, the same under every locale: written in the C
    // locale (western digits, English AM/PM), without the format's zone
    // section, as readStored() reads them back.
    static QString dateText(const QDate& date, const QString& format);
    static QString timeText(const QTime& time, const QString& format);
    static QString dateTimeText(const QDateTime& dateTime, const QString& format);

protected:
    // Stops the parse running on this object with `text` as its error, or
    // sets the error of the last parse when none runs.
    void raiseError(const QString& text);
    // A damaged value met while reading: every parse running stops with
    // `text` as its error once its handler returns.
    static void noteDamaged(const QString& text);
    // An outside value as an error names it.
    static QString shownValue(const QString& text);
    // The offset of the attribute `name` (as readDateTime() reads one);
    // false where none is stored or it is damaged.
    static bool readOffset(const QXmlStreamAttributes& attributes, const QString& name, qint64* offsetMSecs);

    // What a stored value is read as.
    enum class Stored { Date, Time, DateTime, Offset, Pass };
    struct StoredValue {
        bool isSet = false; // false for an empty or missing attribute (unset)
        QDate date;
        QTime time;
        QDateTime dateTime;
        qint64 offsetMSecs = 0;
        int pass = 1;
        StoredDateTime::Kept kept; // of a date-time
    };
    // The one reader of every date, time, date-time, offset and pass a
    // project stores: the value of the attribute `name` as a value of `kind`,
    // read by the reader of that kind, so that what is checked is what is
    // used. Empty text is unset, as every version writes an unset value. Any
    // other text that reader does not read whole is damaged: the parse stops
    // with an error naming it. Dates and times are read in `format` without
    // its zone section (ReadingFormat::withoutZone): a stored value's clock
    // is its pass or offset, never a zone text. A pass is 1 or 2, an offset
    // as StoredDateTime::offsetOf() reads one; a date-time reads its
    // ` <name>Pass` and ` <name>Offset` with it.
    static StoredValue readStored(const QXmlStreamAttributes& attributes, const QString& name, Stored kind,
                                  const QString& format = QString());

    QStringList elementStack;
    // The reader of the parse() running on this object; null between parses.
    QXmlStreamReader* reader = nullptr;

private:
    bool readDocument(QIODevice* device);
    // What the date-time read from `readFrom` keeps, where `dateTime` is
    // still that value; else what the first date-time read here at the
    // instant of `dateTime` that keeps a reading keeps; else nothing.
    StoredDateTime::Kept keptFor(const QString& readFrom, const QDateTime& dateTime) const;
    bool stopOnDamage();

    QBuffer* extractBuffer = nullptr;
    QString m_errorString;
    // The instants the date-times read into this object were read as, and
    // the readings they keep, by the attribute name each was read from, in
    // the order they were read: they belong to the values, so a copy has
    // them, and each holds only while its value stays at the instant it was
    // read as (StoredDateTime::write).
    struct KeptReading {
        QString name;
        StoredDateTime::Kept kept;
    };
    QVector<KeptReading> m_kept;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};
