#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// The program's own code asks the clock module (common/LocalClock,
// TimeLineClock, Days, StoredDateTime, DateTimeEditSeconds) for its days,
// clock readings, date edits and stored dates, never the toolkit's local
// time: that knows no summer time before 1970, misplaces readings a clock
// shows twice, and decides a day by the date a reading shows. This test keeps
// a list of the toolkit's calls that read local time and fails where code
// outside the module makes one, naming what to use instead. Data files' date
// and time texts go to the toolkit's parser in one place only, the readers'
// TextRules::textReading.
class TestClockCalls : public QObject
{
    Q_OBJECT

    struct Banned {
        QRegularExpression pattern;
        QString instead;
        bool readerMay; // in the file readers' one reader
    };

    // The source with comments and the contents of string and character
    // literals blanked, each line where it was.
    static QString codeOnly(const QString& text)
    {
        QString code = text;
        const int n = code.size();
        const auto blank = [&](int from, int to) {
            for (int k = from; k < to && k < n; ++k)
                if (code[k] != QLatin1Char('\n'))
                    code[k] = QLatin1Char(' ');
        };
        for (int at = 0; at < n;) {
            const QChar c = code[at];
            const QChar next = at + 1 < n ? code[at + 1] : QChar();
            if (c == '/' && next == '/') {
                const int end = code.indexOf('\n', at);
                blank(at, end < 0 ? n : end);
                at = end < 0 ? n : end;
            } else if (c == '/' && next == '*') {
                const int end = code.indexOf(QLatin1String("*/"), at + 2);
                blank(at, end < 0 ? n : end + 2);
                at = end < 0 ? n : end + 2;
            } else if (c == 'R' && next == '"' && (at == 0 || !code[at - 1].isLetterOrNumber())) {
                const int open = code.indexOf('(', at + 2);
                const QString close = ')' + code.mid(at + 2, open - at - 2) + '"';
                const int end = open < 0 ? -1 : code.indexOf(close, open);
                blank(at + 2, end < 0 ? n : end + close.size() - 1);
                at = end < 0 ? n : end + close.size();
            } else if (c == '"' || (c == '\'' && !inNumber(code, at))) {
                int end = at + 1;
                while (end < n && code[end] != c && code[end] != '\n')
                    end += code[end] == '\\' ? 2 : 1;
                blank(at + 1, end);
                at = end + 1;
            } else {
                ++at;
            }
        }
        return code;
    }

    // Whether the quote at `at` separates the digits of a number (1'000).
    static bool inNumber(const QString& code, int at)
    {
        int start = at;
        while (start > 0 &&
               (code[start - 1].isLetterOrNumber() || code[start - 1] == '\'' || code[start - 1] == '_'))
            --start;
        return start < at && code[start].isDigit();
    }

    // Where the bracket opened at `open` closes (-1 where it does not).
    static int closing(const QString& code, int open)
    {
        const QChar opening = code[open];
        const QChar close = opening == '(' ? ')' : '}';
        int depth = 0;
        for (int at = open; at < code.size(); ++at) {
            if (code[at] == opening)
                ++depth;
            else if (code[at] == close && --depth == 0)
                return at;
        }
        return -1;
    }

    // The arguments between the brackets at `open` and `close`, split at the
    // commas outside inner brackets.
    static QStringList arguments(const QString& code, int open, int close)
    {
        QStringList found;
        int depth = 0, start = open + 1;
        for (int at = open + 1; at < close; ++at) {
            const QChar c = code[at];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}')
                --depth;
            else if (c == ',' && depth == 0) {
                found.append(code.mid(start, at - start).trimmed());
                start = at + 1;
            }
        }
        const QString last = code.mid(start, close - start).trimmed();
        if (!last.isEmpty() || !found.isEmpty())
            found.append(last);
        return found;
    }

    // Whether an argument reads as a parameter of a function declared to
    // return a QDateTime ("const QDate& date", "double value").
    static bool parameter(const QString& argument)
    {
        static const QRegularExpression declared(QStringLiteral(
            "^(const\\s+|[A-Za-z_][\\w:]*(<.*>)?(\\s*[&*]+\\s*|\\s+)[A-Za-z_]\\w*\\s*(=.*)?$)"));
        return declared.match(argument).hasMatch();
    }

    // The date-times made of a date and a time without a time spec: the
    // toolkit's local time.
    static QVector<int> localConstructions(const QString& code)
    {
        static const QRegularExpression made(QStringLiteral("\\bQDateTime(\\s+[A-Za-z_]\\w*)?\\s*[({]"));
        QVector<int> found;
        for (auto match = made.globalMatch(code); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const int open = m.capturedEnd() - 1;
            const int close = closing(code, open);
            if (close < 0)
                continue;
            const QStringList given = arguments(code, open, close);
            if (given.size() == 2 && !parameter(given[0]) && !parameter(given[1]))
                found.append(m.capturedStart());
        }
        return found;
    }

    // A date-time edit's own dateTime(): a receiver named as an edit, or one
    // found as a QDateTimeEdit (a QDateEdit or QTimeEdit is one too).
    static QVector<int> editReadings(const QString& code)
    {
        static const QRegularExpression read(
            QStringLiteral("(\\w*|\\))\\s*(->|\\.)\\s*dateTime\\s*\\(\\s*\\)"));
        static const QRegularExpression member(QStringLiteral("\\bQDateTimeEdit\\s*::\\s*dateTime\\b"));
        QVector<int> found;
        for (auto match = read.globalMatch(code); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QString receiver = m.captured(1);
            bool edit = receiver.contains(QLatin1String("edit"), Qt::CaseInsensitive);
            if (receiver == QLatin1String(")")) {
                // The statement that finds the receiver.
                int start = m.capturedStart();
                while (start > 0 && !QStringLiteral(";{}").contains(code[start - 1]))
                    --start;
                edit = code.mid(start, m.capturedStart() - start).contains(QLatin1String("Edit"));
            }
            if (edit)
                found.append(m.capturedStart());
        }
        for (auto match = member.globalMatch(code); match.hasNext();)
            found.append(match.next().capturedStart());
        return found;
    }

    // Where the file readers' one reader of date-time texts lies in `code`
    // of `path` (an empty span elsewhere): the text rules, whose reading of a
    // file's date-time text is split into helpers beside textReading.
    static QPair<int, int> textReader(const QString& path, const QString& code)
    {
        if (!path.endsWith(QLatin1String("data/TextRules.cpp")))
            return {-1, -1};
        return {0, int(code.size())};
    }

public:
    // The calls of the toolkit's local time in the file at `path` (relative
    // to the source folder) with the text `text`: "path:line: what to use
    // instead" for each.
    static QStringList localTimeCalls(const QString& path, const QString& text)
    {
        static const QStringList clockModule = {"common/LocalClock.", "common/TimeLineClock.",
                                                "common/Days.h", "common/StoredDateTime.",
                                                "common/DateTimeEditSeconds."};
        for (const QString& file : clockModule)
            if (path.startsWith(file))
                return {};
        const QString code = codeOnly(text);
        QVector<QPair<int, QString>> found;
        for (const int at : localConstructions(code))
            found.append({at,
                          "QDateTime(date, time) without a time spec is the toolkit's local time: place a "
                          "clock reading with TimeLineClock::dateTimeOf, or hold it as "
                          "QDateTime(date, time, Qt::UTC)"});
        for (const int at : editReadings(code))
            found.append({at,
                          "QDateTimeEdit::dateTime reads the edit on the toolkit's local time, without its "
                          "pass: DateTimeEditSeconds::dateTime(edit)"});
        static const QVector<Banned> calls = {
            {QRegularExpression(QStringLiteral(
                 "\\btoLocalTime\\s*\\(|\\b(toTimeSpec|setTimeSpec)\\s*\\(\\s*Qt\\s*::\\s*LocalTime\\b")),
             "toLocalTime is the toolkit's local time: LocalClock::at, or TimeLineClock::at on the time "
             "line's "
             "clock",
             false},
            {QRegularExpression(QStringLiteral("\\b(startOfDay|endOfDay)\\s*\\(")),
             "startOfDay and endOfDay are the toolkit's days: TimeLineClock::dayStart and dayEnd, or Days",
             false},
            {QRegularExpression(QStringLiteral("\\bQDateTime\\s*::\\s*fromString\\b")),
             "QDateTime::fromString reads the toolkit's local time: StoredDateTime::read for a date-time the "
             "program stored, DateTimeFormatReader for a data file's (TextRules::textReading)",
             true}};
        const QPair<int, int> reader = textReader(path, code);
        for (const Banned& call : calls) {
            for (auto match = call.pattern.globalMatch(code); match.hasNext();) {
                const int at = match.next().capturedStart();
                if (!call.readerMay || at < reader.first || at > reader.second)
                    found.append({at, call.instead});
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList messages;
        for (const auto& call : found)
            messages.append(QStringLiteral("%1:%2: %3")
                                .arg(path)
                                .arg(code.leftRef(call.first).count('\n') + 1)
                                .arg(call.second));
        return messages;
    }

private slots:
    void forms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("calls");
        const QString view = QStringLiteral("views/SomeView.cpp");
        QTest::newRow("date and time") << view << "return QDateTime(date, time);" << 1;
        QTest::newRow("declared") << view << "const QDateTime at(date, QTime(0, 0).addSecs(60));" << 1;
        QTest::newRow("braces") << view << "QDateTime{day, noon}" << 1;
        QTest::newRow("over lines") << view << "x = new QDateTime(\n    days[i],\n    QTime(12, 0));" << 1;
        QTest::newRow("with a spec") << view << "QDateTime(date, time, Qt::UTC)" << 0;
        QTest::newRow("with a zone") << view << "QDateTime(date, time, zone)" << 0;
        QTest::newRow("invalid") << view << "QDateTime() == QDateTime{}" << 0;
        QTest::newRow("copied") << view << "QDateTime copy(other);" << 0;
        QTest::newRow("function declared")
            << view << "QDateTime reading(const QDate& date, const QTime& time);" << 0;
        QTest::newRow("function defined")
            << view << "QDateTime instantAt(const QDateTime& origin, double value)\n{}" << 0;
        QTest::newRow("member defined")
            << view << "QDateTime Clock::of(const QDate& date, const QTime& time) const" << 0;
        QTest::newRow("an edit made") << view << "new QDateTimeEdit(dateTime, parent)" << 0;
        QTest::newRow("vector") << view << "QVector<QDateTime>(2, QDateTime())" << 0;
        QTest::newRow("toLocalTime") << view << "const QDateTime local = utc.toLocalTime();" << 1;
        QTest::newRow("toTimeSpec local") << view << "utc.toTimeSpec(Qt::LocalTime)" << 1;
        QTest::newRow("toTimeSpec UTC") << view << "local.toTimeSpec(Qt::UTC)" << 0;
        QTest::newRow("startOfDay") << view << "date.startOfDay()" << 1;
        QTest::newRow("endOfDay") << view << "date.endOfDay(Qt::UTC).toMSecsSinceEpoch()" << 1;
        QTest::newRow("an edit's dateTime")
            << view << "graph->minimum = ui->minimumDateTimeEdit->dateTime();" << 1;
        QTest::newRow("an edit held") << view << "m_edit.dateTime()" << 1;
        QTest::newRow("an edit found")
            << view << "dialog->findChild<QDateTimeEdit*>(\"begin\")->dateTime()" << 1;
        QTest::newRow("member pointer") << view << "std::mem_fn(&QDateTimeEdit::dateTime)" << 1;
        QTest::newRow("edit's signal")
            << view << "connect(edit, &QDateTimeEdit::dateTimeChanged, this, f);" << 0;
        QTest::newRow("another dateTime")
            << view << "windowEnd = ends.dateTime(); x = item->dateTime();" << 0;
        QTest::newRow("fromString") << view << "QDateTime::fromString(text, format)" << 1;
        QTest::newRow("QDate fromString") << view << "QDate::fromString(text, format)" << 0;
        QTest::newRow("comments") << view
                                  << "// utc.toLocalTime(), QDateTime(date, time)\n/* d.startOfDay() */ x;"
                                  << 0;
        QTest::newRow("texts")
            << view << "tr(\"QDateTime(date, time)\"); c = '\"'; n = 86'400; t = R\"(a.toLocalTime())\";"
            << 0;
        const QString reader =
            QStringLiteral("QDateTime TextRules::textReading(const QString& t, const QString& f)\n"
                           "{\n    if (x) { return QDateTime::fromString(t, f); }\n"
                           "    return QDateTime::fromString(t + \" UTC\", f);\n}\n"
                           "QDate other() { return QDateTime::fromString(a, b).date(); }\n");
        QTest::newRow("the readers' one reader") << "data/TextRules.cpp" << reader << 0;
        QTest::newRow("another reader") << "data/TextReader.cpp" << reader << 3;
        QTest::newRow("the clock module") << "common/StoredDateTime.cpp" << reader + "QDateTime(d, t)" << 0;
    }

    // Each banned form is found, with its line, and legitimate code is not.
    void forms()
    {
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(int, calls);
        const QStringList found = localTimeCalls(path, code);
        QVERIFY2(found.size() == calls, qPrintable(found.join('\n')));
    }

    // A call is named by its file and line, with what to use instead.
    void namesTheLine()
    {
        const QStringList found = localTimeCalls("views/SomeView.cpp", "a;\n/* b\n */\nd.startOfDay();\n");
        QCOMPARE(found, QStringList("views/SomeView.cpp:4: startOfDay and endOfDay are the toolkit's days: "
                                    "TimeLineClock::dayStart and dayEnd, or Days"));
    }

    void programCallsNoLocalTime()
    {
        const QDir source(QStringLiteral(CORVANE_SOURCE_DIR));
        QStringList found;
        int files = 0;
        for (const char* folder : {"app", "calc", "common", "data", "docks", "export", "forms", "model",
                                   "plot", "views", "visualise"}) {
            QDirIterator it(source.filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
                found += localTimeCalls(source.relativeFilePath(file.fileName()),
                                        QString::fromUtf8(file.readAll()));
                ++files;
            }
        }
        QVERIFY(files > 100);
        // One line each: the toolkit cuts a long message short.
        for (const QString& call : found)
            qWarning().noquote() << call;
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("%1 calls of the toolkit's local time outside the clock "
                                           "module, listed above")
                                .arg(found.size())));
    }
};

CORVANE_TEST_MAIN(TestClockCalls)
#include "tst_clockcalls.moc"
