#pragma once

#include "ExtraColumns.h"
#include "HeaderWidth.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TextLayoutContext;

// The frame of the tagged text layouts (sap flow meter, Dynagage, TDP): one
// or more sections of a tag line, a CFMT line, name lines up to
// "#DATA_START", a title row and data rows, all read into the one sensor.
// A subclass names its columns and stores its values.
//
// A section that names another instrument than the first one, or that the
// layout refuses (a different number of positions), is skipped with a load
// message, so that two sensors' data never end up in one series.
class TaggedLayoutReader
{
public:
    TaggedLayoutReader(TextLayoutContext* context, const QString& tag);
    virtual ~TaggedLayoutReader();

    void read();

    // The index of the last title that contains `key`; -1 when none does.
    static int lastContaining(const QStringList& titles, const QString& key);
    // The index of every title that contains `key`, in title order.
    static QVector<int> allContaining(const QStringList& titles, const QString& key);

protected:
    // Called once, before the first line.
    virtual void start() {}
    // Looks up the layout's own columns in a title row that has a date and a
    // time column; the text of the load message when one it needs is missing.
    virtual QString findColumns(const QStringList& titles) = 0;
    // The layout's own columns that were found.
    virtual QVector<int> valueColumns() const = 0;
    // A title row that passed its checks; the text of a load message to skip
    // its section instead.
    virtual QString acceptSection() { return QString(); }
    // Appends the values of a sound data row.
    virtual void storeValues(const TextRules::Fields& fields, int lineNumber) = 0;

    // How the layout reads the numbers of its rows: the decimal separator
    // of the section's CFMT line, or a single comma as the decimal point
    // whatever that line says.
    enum class NumberRule { SectionSeparator, PointOrSingleComma };
    // The one rule of every cell of a row, value and extra columns alike: a
    // row read by two rules would keep a number in one column and lose the
    // same text in another.
    virtual NumberRule numberRule() const { return NumberRule::SectionSeparator; }

    // The value of cell `column` by the layout's number rule: NaN where the
    // file marks it missing or it holds no number, which adds its load message.
    double convert(const TextRules::Fields& fields, int column, int lineNumber);

    TextLayoutContext* m_context;
    QString m_decimalSeparator = QStringLiteral(".");

private:
    // What a section's name lines say about its instrument.
    struct Identity {
        QString serial;
        QString instrument;
        bool isEmpty() const { return serial.isEmpty() && instrument.isEmpty(); }
        // Another instrument only when a line that both sections have differs.
        bool differsFrom(const Identity& other) const;
    };

    // From a tag line to the title row; false at the end of the file.
    bool readSectionHeader(Identity* identity);
    // Checks the title row; false when the layout ends.
    bool readTitleRow(const Identity& identity, bool* skipSection);
    void readDataRow(const QString& line);
    // A cell of an extra column by the layout's number rule.
    ValueFields::Value extraValue(QStringView field) const;

    QString m_tag;
    ExtraColumns m_extraColumns;
    Identity m_firstIdentity;
    int m_dateColumn = -1;
    int m_timeColumn = -1;
    TextRules::Fields m_fields; // of the row being read, kept for its memory
    // The title row the rows below it are measured against.
    HeaderWidth m_header;
};
