#include "File.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"
#include "TextRules.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace
{
bool isQuote(QChar c)
{
    return c == '"' || c == '\'';
}

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t' || c == QChar(0xa0);
}

// The cell that starts at `at` read as a spreadsheet writes CSV, walked one
// character at a time: a quote after blanks opens it; inside, a doubled
// quote is one quote, and a quote closes it only where blanks and then a
// delimiter or the line's end follow. False where it never closes.
template <typename IsDelimiter>
bool modelQuotedCell(const QString& line, int at, IsDelimiter isDelimiter, QString* text, int* end)
{
    const int n = line.size();
    int open = at;
    while (open < n && !isDelimiter(line[open]) && isBlank(line[open]))
        ++open;
    if (open >= n || !isQuote(line[open]) || isDelimiter(line[open]))
        return false;
    const QChar quote = line[open];
    text->clear();
    for (int i = open + 1; i < n; ++i) {
        if (line[i] == quote && i + 1 < n && line[i + 1] == quote) {
            *text += quote;
            ++i;
            continue;
        }
        int after = i + 1;
        while (after < n && !isDelimiter(line[after]) && isBlank(line[after]))
            ++after;
        if (line[i] == quote && (after >= n || isDelimiter(line[after]))) {
            *end = after;
            return true;
        }
        *text += line[i];
    }
    return false;
}

QStringList modelSplit(const QString& line, QChar delimiter, QVector<bool>* quoted)
{
    const auto isDelimiter = [delimiter](QChar c) { return c == delimiter; };
    QStringList cells;
    quoted->clear();
    for (int at = 0;;) {
        QString text;
        int end = at;
        const bool closed = modelQuotedCell(line, at, isDelimiter, &text, &end);
        if (!closed) {
            while (end < line.size() && line[end] != delimiter)
                ++end;
            text = line.mid(at, end - at);
        }
        cells.append(text);
        quoted->append(closed);
        if (end >= line.size())
            return cells;
        at = end + 1;
    }
}

// The most frequent character outside quoted cells that may be a
// delimiter, the first to reach that count winning.
QString modelGuess(const QString& line)
{
    const auto isCandidate = [](QChar c) { return !isBlank(c) && !c.isLetterOrNumber() && !isQuote(c); };
    QHash<QChar, int> counts;
    QString best;
    bool cellStart = true;
    for (int i = 0; i < line.size(); ++i) {
        QString text;
        int end = 0;
        if (cellStart && isQuote(line[i])) {
            cellStart = false;
            if (modelQuotedCell(line, i, isCandidate, &text, &end))
                i = end - 1;
            continue;
        }
        if (!isCandidate(line[i])) {
            cellStart = cellStart && isBlank(line[i]);
            continue;
        }
        if (++counts[line[i]] > counts.value(best.isEmpty() ? QChar() : best[0]))
            best = line[i];
        cellStart = true;
    }
    return best;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}
} // namespace

class TestQuotedCells : public QObject
{
    Q_OBJECT

private slots:
    // Short lines of quotes of both kinds, delimiters, blanks and letters in
    // every order: the split and the delimiter guess read each as a cell by
    // cell walk of the line does.
    void splitAndGuessAgreeWithAWalkOfTheLine()
    {
        const QString alphabet = QStringLiteral("\"';, \tab") + QChar(0xa0);
        QRandomGenerator random(95);
        for (int n = 0; n < 25000; ++n) {
            QString line;
            const int length = random.bounded(14);
            for (int i = 0; i < length; ++i)
                line += alphabet[random.bounded(alphabet.size())];
            for (const QString delimiter : {";", ",", "\"", "'"}) {
                QVector<bool> quoted;
                QVector<bool> modelQuoted;
                const QStringList cells = TextRules::cells(line, delimiter, &quoted);
                const QStringList expected = modelSplit(line, delimiter[0], &modelQuoted);
                if (cells != expected || quoted != modelQuoted)
                    QFAIL(qPrintable(QString("[%1] split by [%2]: [%3], not [%4]")
                                         .arg(line, delimiter, cells.join('|'), expected.join('|'))));
            }
            if (TextRules::guessDelimiter(line) != modelGuess(line))
                QFAIL(qPrintable(QString("[%1] guessed [%2], not [%3]")
                                     .arg(line, TextRules::guessDelimiter(line), modelGuess(line))));
        }
    }

    // A row of cells that each open a quote they never close is read in one
    // walk: the delimiter is looked for a few times per character, not once
    // per character and cell.
    void aRowOfUnclosedQuotesIsWalkedOnce_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::newRow("double quotes") << "\"x;";
        QTest::newRow("apostrophes") << "'x;";
        QTest::newRow("runs of quotes") << "\"\"\"x;";
        QTest::newRow("both kinds") << "\"x;'y;";
        QTest::newRow("blanks after a quote") << "\"x\"  y;";
    }

    void aRowOfUnclosedQuotesIsWalkedOnce()
    {
        QFETCH(QString, cell);
        const QString line = cell.repeated(4000);
        qint64 looks = 0;
        const auto delimiterAt = [&looks](QStringView text, int at) {
            ++looks;
            return text[at] == ';' ? 1 : 0;
        };
        TextRules::Fields cells;
        QString unescaped;
        TextRules::splitCells(line, delimiterAt, &cells, &unescaped);
        QCOMPARE(cells.size(), line.count(QLatin1Char(';')) + 1);
        QCOMPARE(cells.first().toString(), cell.left(cell.indexOf(QLatin1Char(';'))));
        QVERIFY2(looks < 8 * line.size(), qPrintable(QString::number(looks)));
    }

    // A note in quotes that speaks of the date and time, before the titles
    // of a file of another sensor, is no row of titles: both rows are read.
    void aQuotedNoteIsNoHeader_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("comma inside") << "\"Note: logger clock set to date and time of the office, not UTC\"";
        QTest::newRow("no delimiter at all") << "\"Note: date and time of the office\"";
        QTest::newRow("apostrophes") << "'Date, Time: UTC+1'";
        QTest::newRow("before the title row") << "\"Date, Time: UTC+1\"";
    }

    void aQuotedNoteIsNoHeader()
    {
        QFETCH(QString, note);
        const QByteArray rows = "1/3/2021,23:00:00,1,2\n1/3/2021,23:30:00,3,4\n";
        const QByteArray title = "Date,Time,A,B\n";
        QTemporaryDir folder;
        const QString path = writeFile(folder.filePath("x55.csv"),
                                       "Serial Number:,X-55\n" + note.toUtf8() + "\n" + title + rows);
        ScriptedPrompts prompts;
        File file(path);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.nonSapFlowSensorNames.size(), 1);
        const Sensor* sensor = file.nonSapFlowSensor(file.nonSapFlowSensorNames.first());
        QVERIFY(sensor);
        QCOMPARE(sensor->channelNames(), (QStringList{"A", "B"}));
        QCOMPARE(sensor->channelData("A"), (QVector<double>{1, 3}));
        QCOMPARE(sensor->channelData("B"), (QVector<double>{2, 4}));
        QCOMPARE(file.beginDateTime(), at(2021, 3, 1, 23, 0));
        QCOMPARE(file.endDateTime(), at(2021, 3, 1, 23, 30));
    }

    // A quote inside a quoted title is written as two quotes; a lone quote
    // before them is the title's own as well.
    void aTitleKeepsEveryQuote_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("lone quote then doubled")
            << QByteArray("\"Oak \"big\"\" tree\"") << "Oak \"big\" tree";
        QTest::newRow("doubled then lone") << QByteArray("\"Oak \"\"big\" tree\"") << "Oak \"big\" tree";
        QTest::newRow("three in a row") << QByteArray("\"a\"\"\"b\"") << "a\"\"b";
    }

    void aTitleKeepsEveryQuote()
    {
        QFETCH(QByteArray, title);
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = writeFile(folder.filePath("x55.csv"), "Serial Number:,X-55\nDate,Time," + title +
                                                                       ",B\n1/3/2021,23:00:00,1,2\n");
        ScriptedPrompts prompts;
        File file(path);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const Sensor* sensor = file.nonSapFlowSensor(file.nonSapFlowSensorNames.value(0));
        QVERIFY(sensor);
        QCOMPARE(sensor->channelNames(), (QStringList{name, "B"}));
        QCOMPARE(sensor->channelData(name), QVector<double>{1});
    }
};

CORVANE_TEST_MAIN(TestQuotedCells)
#include "tsx_quotedcells.moc"
