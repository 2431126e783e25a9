#pragma once

#include "Files.h"
#include "Globals.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Copies of the sample projects with lines of a data file marked missing or
// removed, opened as the program opens a project, and the comparison of what
// two such loads hold. Header-only, as the readers it opens live in a library
// this support library does not link: used by the tests of missing values.
namespace MarkedSamples
{
// One series of a load: its dates and values.
struct Series {
    QVector<QDateTime> dates;
    QVector<double> values;
};

// Equal but for rounding; NaN equals NaN alone, an infinity itself alone.
inline bool sameWithinRounding(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b || (std::isnan(a) && std::isnan(b));
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// What a series of the marked file may hold at a time the file without the
// marked lines does not hold.
enum class Extra {
    Missing, // nothing (NaN)
    Bridged, // nothing outside the other's span; inside, a value between those around it
    Any,     // anything: only the other's times are compared
};

// Whether `got`, a series of the file with lines marked missing, gives what
// `want`, the same series of the file without those lines, gives: at every
// time `want` holds the same value, in order (daily steps repeat a time), and
// at the times only `got` holds what `extra` allows. Empty when it does, else
// where it does not. With `edgesOnly` only the times outside the other's span
// are looked at.
inline QString differences(const Series& got, const Series& want, Extra extra, bool edgesOnly = false)
{
    const auto at = [](const Series& series, int i) {
        return QString("%1 at %2")
            .arg(series.values[i], 0, 'g', 12)
            .arg(series.dates[i].toString(Qt::ISODate));
    };
    int k = 0;
    for (int i = 0; i < got.dates.size(); ++i) {
        const double value = got.values[i];
        if (k < want.dates.size() && got.dates[i] == want.dates[k]) {
            if (!edgesOnly && !sameWithinRounding(value, want.values[k]))
                return at(got, i) + ", without the lines " + at(want, k);
            ++k;
        } else if (extra == Extra::Any) {
            continue;
        } else if (k == 0 || k == want.dates.size()) {
            if (!std::isnan(value))
                return at(got, i) + ", outside the record without the lines";
        } else if (edgesOnly) {
            continue;
        } else if (extra == Extra::Missing) {
            if (!std::isnan(value))
                return at(got, i) + " only in the marked file";
        } else if (!std::isnan(value)) {
            const double a = want.values[k - 1], b = want.values[k];
            const double slack = 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
            if (!(value >= std::min(a, b) - slack && value <= std::max(a, b) + slack))
                return at(got, i) + QString(", not between %1 and %2").arg(a).arg(b);
        }
    }
    if (k < want.dates.size())
        return "no value " + at(want, k);
    return QString();
}

// A copy of the sample folder in `folder`; empty on failure.
inline QString copy(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir samples(testDataPath("../../resources/samples"));
    for (const QString& file : samples.entryList(QDir::Files)) {
        QFile::remove(QDir(folder).filePath(file));
        if (!QFile::copy(samples.filePath(file), QDir(folder).filePath(file)))
            return QString();
    }
    return folder;
}

// A copy of the sample folder in which the one line of `data` starting with
// `line` has its fields `fields` (0-based, split by `delimiter`) replaced by
// `markers` in turn (written in UTF-8); without fields the line is removed.
// Empty when the line is not found exactly once.
inline QString copyMarked(const QString& folder, const QString& data, const QString& line, QChar delimiter,
                          const QList<int>& fields = {}, const QStringList& markers = {})
{
    if (copy(folder).isEmpty())
        return QString();
    QFile file(QDir(folder).filePath(data));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(line.toLatin1()))
            continue;
        if (found >= 0)
            return QString();
        found = i;
    }
    if (found < 0)
        return QString();
    if (fields.isEmpty()) {
        lines.removeAt(found);
    } else {
        QList<QByteArray> cells = lines[found].split(delimiter.toLatin1());
        for (int k = 0; k < fields.size(); ++k)
            cells[fields[k]] = markers[k % markers.size()].toUtf8();
        lines[found] = cells.join(delimiter.toLatin1());
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(lines.join('\n'));
    return folder;
}

// A copy of the sample folder in which every line of `data` starting with
// one of `lines` has its fields `fields` marked missing ("nan" and empty in
// turn) or, without fields, is removed. Empty when no line is removed.
inline QString copyMarkedLines(const QString& folder, const QString& data, const QStringList& lines,
                               QChar delimiter, const QList<int>& fields)
{
    if (copy(folder).isEmpty())
        return QString();
    QFile file(QDir(folder).filePath(data));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> all = file.readAll().split('\n');
    file.close();
    QList<QByteArray> kept;
    int found = 0;
    for (const QByteArray& line : all) {
        if (!std::any_of(lines.cbegin(), lines.cend(),
                         [&line](const QString& start) { return line.startsWith(start.toLatin1()); })) {
            kept << line;
            continue;
        }
        if (fields.isEmpty())
            continue;
        QList<QByteArray> cells = line.split(delimiter.toLatin1());
        for (int field : fields)
            cells[field] = ++found % 2 ? "nan" : "";
        kept << cells.join(delimiter.toLatin1());
    }
    if (kept.size() == all.size() && fields.isEmpty())
        return QString();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(kept.join('\n'));
    return folder;
}

// The columns of a table of single marked lines, as copyMarked takes them:
// the project, its data file, the start of the line, the file's delimiter,
// the fields marked and the markers written in turn.
inline void addLineColumns()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("markers");
}

// The copies the current row of such a table asks for, in `root`: one
// with the line marked, one without it (empty where they could not be made).
struct LineCopies {
    QString project, data, marked, without;
};

inline LineCopies copiesOfRow(const QString& root)
{
    QFETCH(QString, project);
    QFETCH(QString, data);
    QFETCH(QString, line);
    QFETCH(QString, delimiter);
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, markers);
    return {project, data,
            copyMarked(QDir(root).filePath("marked"), data, line, delimiter.at(0), fields, markers),
            copyMarked(QDir(root).filePath("without"), data, line, delimiter.at(0))};
}

// Cells that hold no number, as a delimited file may write them: text, a
// number with blanks or group separators inside (as a French spreadsheet
// writes them, with U+202F or U+00A0), a number followed by text. Where the
// comma is the delimiter, with a decimal point.
inline QStringList noNumbers(QChar delimiter)
{
    const QString decimal = delimiter == QLatin1Char(',') ? "." : ",";
    return {"abc", "1 234" + decimal + "5", QString("1") + QChar(0x202F) + "234" + decimal + "5",
            QString("1") + QChar(0x00A0) + "234" + decimal + "5", "12abc"};
}

// What the load's `warnings` fail to say of the cells `fields` (0-based) of
// line `line`: that they hold no number. Empty when each is named.
inline QString unnamedCells(const QStringList& warnings, int line, const QList<int>& fields)
{
    QStringList unnamed;
    for (int field : fields) {
        const QString start = QString("Line %1: No number in column %2: ").arg(line).arg(field + 1);
        if (std::none_of(warnings.cbegin(), warnings.cend(),
                         [&start](const QString& warning) { return warning.startsWith(start); }))
            unnamed << start;
    }
    return unnamed.isEmpty() ? QString() : unnamed.join(", ") + " not in " + warnings.join(" | ");
}

// Closes whatever project is open, as between two tests.
inline void close()
{
    Files::instance()->init();
    Files::instance()->releaseDropped();
}

// The number of the line of `data` in `folder` that starts with `line`,
// counted from 1 as the load's messages count; 0 when there is none.
inline int lineNumber(const QString& folder, const QString& data, const QString& line)
{
    QFile file(QDir(folder).filePath(data));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(line.toLatin1()))
            return i + 1;
    return 0;
}

// Opens the project `project` of `folder` as the program does, which reads
// every file and runs every sensor's calculations; the details of the
// warnings the loads gave go to `warnings`.
inline bool open(const QString& folder, const QString& project, QStringList* warnings = nullptr)
{
    close();
    g_projectFolder = folder;
    g_projectFileName = QDir(folder).filePath(project);
    g_fileDateFormat = "dd/MM/yyyy";
    g_fileTimeFormat = "HH:mm:ss";
    QFile file(g_projectFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ScriptedPrompts prompts;
    const bool opened = Files::instance()->parse(&file) && !Files::instance()->files.isEmpty();
    if (warnings)
        for (const ScriptedPrompts::Record& record : prompts.records())
            if (record.kind == Prompts::Kind::Warning)
                *warnings += record.details.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return opened;
}
} // namespace MarkedSamples
