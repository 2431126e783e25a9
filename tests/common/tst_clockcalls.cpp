/*
 * Runs clang-query over C++ sources and turns the matches it prints into messages of the form
 * "path:line: what to use instead". localTimeCalls() does this for two callers: forms() and
 * namesTheLine() hand it small snippets through snippetCalls(), and programCallsNoLocalTime()
 * hands it the program's own sources. The names bound in query() are the keys of advice(), so the
 * two must change together. Exemptions for the clock module are applied after matching, when the
 * messages are built. initTestCase() has to write the prelude before a snippet is compiled.
 */
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <unistd.h>

// The program's own code asks the clock module (common/LocalClock,
// TimeLineClock, Days, StoredDateTime, DateTimeEditSeconds, ZoneRules) for its
// days, clock readings, date edits and stored dates, never the toolkit's local
// time: that knows no summer time before 1970, misplaces readings a clock
// shows twice, and decides a day by the date a reading shows. This test
// matches the compiler's syntax tree of every source file (clang-query over
// the build's compile_commands.json), so it finds a call by what it calls and
// a value by its type, whatever the code names them: an alias of QDateTime, a
// braced return, an edit held under any name. It fails where code outside
// the module makes one of those calls, naming what to use instead. No code
// of the program hands a text to the toolkit's date-time parsers (the
// program's own reader, ReadingFormat, reads every format): they read the
// text a format's "t" stands for as a path below the zone database's folder,
// so a call is found everywhere, in the clock module too.
class TestClockCalls : public QObject
{
    Q_OBJECT

    // What each bound name of the matchers below stands for, and what to use
    // instead.
    static const QHash<QString, QString>& advice()
    {
        // A key is the name given to bind() in query(), and localTimeCalls() reads it back from
        // clang-query's output. The text is free, but namesTheLine() compares the one for
        // "startOfDay" word for word.
        static const QHash<QString, QString> said = {
            {"construction",
             "QDateTime(date, time) without a time spec is the toolkit's local time: place a clock reading "
             "with ReadingPlacement::dateTimeOf, or hold it as QDateTime(date, time, Qt::UTC)"},
            {"localTime",
             "Qt::LocalTime is the toolkit's local time: LocalClock::at, or TimeLineClock::at on "
             "the time line's clock"},
            {"specCast", "a Qt::TimeSpec made from a number is the toolkit's local time where it is 0: name "
                         "Qt::UTC or Qt::OffsetFromUTC"},
            {"sinceEpoch",
             "fromMSecsSinceEpoch, fromSecsSinceEpoch and fromTime_t without a time spec give "
             "the toolkit's local time: LocalClock::at(instant), or TimeLineClock::at on the time "
             "line's clock"},
            {"setDate",
             "QDateTime::setDate and setTime keep the date-time's time spec, the toolkit's local "
             "time for a default one: ReadingPlacement::dateTimeOf, or QDateTime(date, time, Qt::UTC)"},
            {"toLocalTime",
             "toLocalTime is the toolkit's local time: LocalClock::at, or TimeLineClock::at on "
             "the time line's clock"},
            {"startOfDay",
             "startOfDay and endOfDay are the toolkit's days: TimeLineClock::dayStart and dayEnd, or Days"},
            {"editDateTime",
             "QDateTimeEdit::dateTime reads the edit on the toolkit's local time, without its "
             "pass: DateTimeEditSeconds::dateTime(edit)"},
            {"localeDateTime",
             "QLocale::toDateTime reads the toolkit's local time: StoredDateTime::read for a "
             "date-time the program stored, DateTimeFormatReader for a data file's"},
            {"currentDateTime", "QDateTime::currentDateTime is the toolkit's local time: "
                                "LocalClock::at(QDateTime::currentMSecsSinceEpoch())"},
            {"fromString",
             "QDateTime::fromString reads the toolkit's local time: StoredDateTime::read for a date-time the "
             "program stored, DateTimeFormatReader for a data file's (TextRules::stampReading)"},
            {"zoneParse",
             "the toolkit's date-time parsers read a format's zone (\"t\") as a path of the zone "
             "database's folder, and its local time refuses a reading in a skipped hour: ReadingFormat "
             "for a reading (StoredDateTime for a stored one), ZoneStampReader::read for a data "
             "file's zone"},
            {"setSinceEpoch",
             "QDateTime::setMSecsSinceEpoch, setSecsSinceEpoch and setTime_t keep the date-time's time "
             "spec, the toolkit's local time for a default one: LocalClock::at(instant), or "
             "TimeLineClock::at on the time line's clock"},
            {"variantDateTime",
             "QVariant::toDateTime, toDate and toTime (value<QDateTime>() and the like), and QVariant's and "
             "QMetaType's convert to a date, a time or a date-time (or to a type held or looked up, which "
             "may be one), read a text the variant holds with the toolkit's parser, a date-time on its local "
             "time: Days::ofEntry for the day a list entry carries, StoredDateTime::read for a date-time the "
             "program stored, or "
             "hold the instant as a number and place it with LocalClock::at or TimeLineClock::at"},
            {"dateParse",
             "QDate::fromString and QTime::fromString are the toolkit's parsers, which read no text of the "
             "program: ReadingFormat for a reading (StoredDateTime for a stored one)"},
            {"parserPointer",
             "a pointer to the toolkit's date-time parsers (fromString, QLocale's toDateTime, toDate and "
             "toTime, QVariant's) hides the text and format it is called with: a lambda that calls "
             "ReadingFormat, StoredDateTime or Days::ofEntry"},
            {"typeByName",
             "QMetaType::type and QVariant::nameToType look a type up by its name, which may be a date's, a "
             "time's or a date-time's, and a convert to it reads a text with the toolkit's parser: name the "
             "type (QMetaType::Int, qMetaTypeId<T>())"},
            {"specDefault", "Qt::TimeSpec() and Qt::TimeSpec{} are 0, the toolkit's local time: name "
                            "Qt::UTC or Qt::OffsetFromUTC"},
            {"currentDate", "QDate::currentDate is the toolkit's local date: "
                            "LocalClock::at(QDateTime::currentMSecsSinceEpoch()).date()"},
            {"systemZone",
             "QTimeZone::systemTimeZone is the toolkit's reading of the local zone, without summer "
             "time before 1970: LocalClock for the local clock, TimeLineClock for a time line's"},
            {"sinceEpochPointer",
             "a pointer to fromMSecsSinceEpoch, fromSecsSinceEpoch or fromTime_t hides the time spec it "
             "is called with: a lambda that calls LocalClock::at, or TimeLineClock::at on the time "
             "line's clock"}};
        return said;
    }
    // An unknown key gives an empty text, not an error. forms() therefore checks that each message
    // says something after its path and line, and everyKindHasAdvice() compares the two sets of
    // names.
    static QString instead(const QString& key) { return advice().value(key); }

    // The matchers, one pass over the tree for the calls, one for the
    // members a constructor sets and two for the toolkit's date-time
    // parsers, which no code of the program calls or points to. A default argument of
    // Qt::TimeSpec is always Qt::LocalTime, and so is a Qt::TimeSpec made of
    // nothing ("Qt::TimeSpec()", "{}"). A pointer to a function hides the
    // time spec it is called with, and a pointer to a parser the text and
    // format. A QVariant that holds a text reads it as a date-time with the
    // toolkit's parser, whichever way a date-time is asked of it: a
    // conversion to a date-time's type (QVariant's or QMetaType's convert)
    // too, however the type is named. A convert's type that is not named
    // outright as another (an enumerator, qMetaTypeId, a number) may be a
    // date-time's wherever it came from, and a type looked up by its name
    // may be one: both are found.
    static QByteArray query()
    {
        // A let must stand before the lines that use it. The output mode "diag" prints the notes
        // localTimeCalls() parses, and bind-root is off because the root would otherwise be
        // reported as a kind of its own, "root", without advice. eachOf reports every alternative
        // that fits an expression, where anyOf would stop at the first, so one call can be found
        // under two names. In a matcher, a closing bracket must not be followed directly by a
        // double quote, which would end the raw string.
        return R"(set output diag
set bind-root false
let isTimeSpec hasUnqualifiedDesugaredType(enumType(hasDeclaration(enumDecl(hasName("::Qt::TimeSpec")))))
let ofDateTime ofClass(hasName("::QDateTime"))
let localTimeRef ignoringParenImpCasts(declRefExpr(to(enumConstantDecl(hasName("::Qt::LocalTime")))))
let defaultSpec hasAnyArgument(cxxDefaultArgExpr(hasType(isTimeSpec)))
let sinceEpochMethod cxxMethodDecl(ofDateTime, hasAnyName("fromMSecsSinceEpoch", "fromSecsSinceEpoch", "fromTime_t"))
let zoneGiven hasAnyParameter(hasType(references(cxxRecordDecl(hasName("::QTimeZone")))))
let specLeaf expr(hasType(isTimeSpec), unless(has(stmt())), unless(declRefExpr()), unless(cxxDefaultArgExpr()))
let fromStringCall callExpr(callee(cxxMethodDecl(hasName("fromString"), ofDateTime)))
let editDateTime cxxMethodDecl(hasName("dateTime"), ofClass(hasName("::QDateTimeEdit")))
let isDateFormat hasUnqualifiedDesugaredType(enumType(hasDeclaration(enumDecl(hasName("::Qt::DateFormat")))))
let dateTimeType hasUnqualifiedDesugaredType(recordType(hasDeclaration(cxxRecordDecl(hasAnyName("::QDateTime", "::QDate", "::QTime")))))
let givesDateTime returns(dateTimeType)
let dateTypeId ignoringParenCasts(anyOf(declRefExpr(to(enumConstantDecl(hasAnyName("::QMetaType::QDate", "::QMetaType::QTime", "::QMetaType::QDateTime", "::QVariant::Date", "::QVariant::Time", "::QVariant::DateTime")))), callExpr(callee(functionDecl(hasName("::qMetaTypeId"), hasTemplateArgument(0, refersToType(dateTimeType))))), integerLiteral(anyOf(equals(14), equals(15), equals(16)))))
let typeIdNamed ignoringParenCasts(anyOf(declRefExpr(to(enumConstantDecl(hasType(enumDecl(hasAnyName("::QMetaType::Type", "::QVariant::Type")))))), callExpr(callee(functionDecl(hasName("::qMetaTypeId")))), integerLiteral()))
let otherTypeId expr(typeIdNamed, unless(dateTypeId))
let variantConvert callExpr(anyOf(allOf(callee(cxxMethodDecl(hasName("convert"), ofClass(hasName("::QVariant")))), unless(hasArgument(0, otherTypeId))), allOf(callee(cxxMethodDecl(hasName("convert"), ofClass(hasName("::QMetaType")))), unless(hasArgument(3, otherTypeId)))))
let typeByName callExpr(callee(cxxMethodDecl(anyOf(allOf(hasName("type"), ofClass(hasName("::QMetaType")), parameterCountIs(1)), allOf(hasName("nameToType"), ofClass(hasName("::QVariant")))))))
let variantParser functionDecl(anyOf(cxxMethodDecl(ofClass(hasName("::QVariant")), anyOf(hasAnyName("toDateTime", "toDate", "toTime"), allOf(hasName("value"), givesDateTime))), allOf(hasName("::qvariant_cast"), givesDateTime)))
let parser functionDecl(anyOf(cxxMethodDecl(hasName("fromString"), ofClass(hasAnyName("::QDateTime", "::QDate", "::QTime"))), cxxMethodDecl(hasAnyName("toDateTime", "toDate", "toTime"), ofClass(hasName("::QLocale"))), variantParser))
let compared anyOf(hasParent(binaryOperator(isComparisonOperator())), hasParent(implicitCastExpr(hasParent(binaryOperator(isComparisonOperator())))), hasParent(constantExpr(hasParent(caseStmt()))))
match expr(unless(isExpansionInSystemHeader()), eachOf(cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofDateTime, anyOf(parameterCountIs(1), parameterCountIs(3)), unless(hasParameter(0, hasType(references(cxxRecordDecl(hasName("::QDateTime")))))))), anyOf(defaultSpec, argumentCountIs(1))).bind("construction"), callExpr(callee(sinceEpochMethod), anyOf(argumentCountIs(1), defaultSpec)).bind("sinceEpoch"), declRefExpr(to(cxxMethodDecl(sinceEpochMethod, unless(zoneGiven))), unless(hasParent(implicitCastExpr(hasParent(callExpr(callee(sinceEpochMethod))))))).bind("sinceEpochPointer"), callExpr(callee(cxxMethodDecl(ofDateTime, hasAnyName("toLocalTime", "toTimeSpec", "setTimeSpec"))), anyOf(argumentCountIs(0), hasArgument(0, localTimeRef))).bind("toLocalTime"), declRefExpr(to(enumConstantDecl(hasName("::Qt::LocalTime"))), unless(compared), unless(hasParent(callExpr(callee(cxxMethodDecl(ofDateTime, hasAnyName("toTimeSpec", "setTimeSpec"))))))).bind("localTime"), explicitCastExpr(hasDestinationType(isTimeSpec), unless(has(specLeaf))).bind("specCast"), expr(specLeaf, unless(hasParent(cxxConstructorDecl()))).bind("specDefault"), callExpr(callee(cxxMethodDecl(ofDateTime, hasAnyName("setDate", "setTime")))).bind("setDate"), callExpr(callee(cxxMethodDecl(ofDateTime, hasAnyName("setMSecsSinceEpoch", "setSecsSinceEpoch", "setTime_t")))).bind("setSinceEpoch"), callExpr(callee(cxxMethodDecl(hasAnyName("startOfDay", "endOfDay"), ofClass(hasName("::QDate"))))).bind("startOfDay"), callExpr(callee(editDateTime)).bind("editDateTime"), declRefExpr(to(editDateTime)).bind("editDateTime"), callExpr(callee(cxxMethodDecl(hasName("toDateTime"), ofClass(hasName("::QLocale"))))).bind("localeDateTime"), callExpr(callee(variantParser)).bind("variantDateTime"), variantConvert.bind("variantDateTime"), typeByName.bind("typeByName"), callExpr(callee(cxxMethodDecl(hasName("fromString"), ofClass(hasAnyName("::QDate", "::QTime")))), hasArgument(1, hasType(isDateFormat))).bind("dateParse"), callExpr(callee(cxxMethodDecl(hasName("currentDateTime"), ofDateTime))).bind("currentDateTime"), callExpr(callee(cxxMethodDecl(hasName("currentDate"), ofClass(hasName("::QDate"))))).bind("currentDate"), callExpr(callee(cxxMethodDecl(hasAnyName("systemTimeZone", "systemTimeZoneId"), ofClass(hasName("::QTimeZone"))))).bind("systemZone"), fromStringCall.bind("fromString")))
match cxxConstructorDecl(unless(isExpansionInSystemHeader()), forEachConstructorInitializer(cxxCtorInitializer(isWritten(), withInitializer(ignoringParenImpCasts(specLeaf))).bind("specDefault")))
let zoneParse callExpr(unless(isExpansionInSystemHeader()), anyOf(callee(cxxMethodDecl(hasName("fromString"), ofClass(hasAnyName("::QDateTime", "::QDate", "::QTime")))), callee(cxxMethodDecl(hasAnyName("toDateTime", "toDate", "toTime"), ofClass(hasName("::QLocale"))))), unless(hasArgument(1, hasType(isDateFormat))))
match callExpr(zoneParse).bind("zoneParse")
match declRefExpr(unless(isExpansionInSystemHeader()), to(parser), unless(hasParent(implicitCastExpr(hasParent(callExpr(callee(parser))))))).bind("parserPointer")
)";
    }

    // The source folders of the program; what lies elsewhere (the toolkit,
    // the build's generated files) is not looked at.
    static const QStringList& folders()
    {
        // These are the first path components below the source root. They select the files
        // programCallsNoLocalTime() compiles and filter the matches localTimeCalls() keeps, so
        // calls in a new source folder go unnoticed until its name is added here. Test code is
        // outside the list and may call the toolkit freely.
        static const QStringList names = {"app",   "calc",  "common", "data",  "docks",    "export",
                                          "forms", "model", "plot",   "views", "visualise"};
        return names;
    }

    // The compile commands of the build, by source file.
    static QHash<QString, QStringList> compileCommands()
    {
        // If the file cannot be opened or parsed, the result is empty. programCallsNoLocalTime()
        // notices that by its minimum number of files.
        QHash<QString, QStringList> commands;
        QFile file(QDir(QStringLiteral(CORVANE_BINARY_DIR)).filePath("compile_commands.json"));
        if (!file.open(QIODevice::ReadOnly))
            return commands;
        for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject o = entry.toObject();
            // splitCommand() honours quotes, so an argument with spaces stays in one piece. An
            // entry without a "command" gives an empty list, and the loop below does nothing.
            QStringList arguments = QProcess::splitCommand(o.value("command").toString());
            QStringList kept;
            // Word 0 is the compiler. "-o" and "-c" go together with the word after them, because
            // the arguments are reused for a snippet, whose own path is added later. For example
            // "c++ -DA -Iinc -o a.o -c a.cpp" leaves "-DA -Iinc".
            for (int i = 1; i < arguments.size(); ++i) {
                if (arguments[i] == "-o" || arguments[i] == "-c")
                    ++i;
                else
                    kept.append(arguments[i]);
            }
            // Callers compare the keys by prefix with a cleaned source path, so they are cleaned
            // too. If a file is listed twice, the later entry replaces the earlier one.
            commands.insert(QDir::cleanPath(o.value("file").toString()), kept);
        }
        return commands;
    }

    // How many compilers run side by side: the processors the test runner
    // counts this test for (CORVANE_TEST_PROCESSES, its PROCESSORS), no more
    // than ctest's own parallel level where ctest runs the test (which lets a
    // test that asks for more run with that many), and at least one.
    static int processesAllowed()
    {
        // `set` ends up false for a variable that is missing or is not a number, so both cases use
        // the machine's thread count, like a value below 1.
        bool set = false;
        int allowed = qEnvironmentVariableIntValue("CORVANE_TEST_PROCESSES", &set);
        if (!set || allowed < 1)
            allowed = std::max(1, QThread::idealThreadCount());
        // The parent's command line tells whether ctest started this test. Where it cannot be
        // read, as on a system without /proc, the value found so far stands.
        QFile parent(QString("/proc/%1/cmdline").arg(::getppid()));
        if (!parent.open(QIODevice::ReadOnly))
            return allowed;
        // The words in cmdline are separated by zero bytes. Comparing the file name alone
        // recognises ctest when it was started by its full path too.
        const QList<QByteArray> words = parent.readAll().split('\0');
        if (words.isEmpty() || QFileInfo(QString::fromLocal8Bit(words.first())).fileName() != "ctest")
            return allowed;
        // ctest runs one test at a time unless -j, --parallel or
        // CTEST_PARALLEL_LEVEL (which the test inherits) says otherwise.
        int level = qEnvironmentVariableIntValue("CTEST_PARALLEL_LEVEL", &set);
        if (!set || level < 1)
            level = 1;
        // The loop goes on after a match, so the last parallel option on the command line decides,
        // and it overrides the environment variable.
        for (int i = 1; i < words.size(); ++i) {
            const QByteArray& word = words.at(i);
            // The value can be the next word ("-j 8"), follow an equals sign ("--parallel=8") or
            // be attached ("-j8"). sizeof counts the closing zero byte of the literal, hence the -
            // 1.
            QByteArray value;
            if (word == "-j" || word == "--parallel")
                value = i + 1 < words.size() ? words.at(i + 1) : QByteArray();
            else if (word.startsWith("--parallel="))
                value = word.mid(int(sizeof "--parallel=") - 1);
            else if (word.startsWith("-j"))
                value = word.mid(2);
            else
                continue;
            // A "-j" followed by another option, such as "-j --verbose", has a value that is not a
            // number and is treated like a bare one.
            bool number = false;
            const int given = value.toInt(&number);
            // A bare -j (newer ctest) runs as many as the machine has cores.
            level = number && given > 0 ? given : std::max(1, QThread::idealThreadCount());
        }
        // With CORVANE_TEST_PROCESSES at 4, "ctest -j8" gives min(4, 8) = 4, and a plain ctest
        // gives min(4, 1) = 1.
        return std::max(1, std::min(allowed, level));
    }

public:
    // The calls of the toolkit's local time in `files` (absolute paths below
    // `root`): "path:line: what to use instead" for each, the path relative to
    // `root`. Each file is compiled as `arguments` say, or as the build
    // compiles it where they are empty. `errors` gets what the compiler
    // could not read.
    static QStringList localTimeCalls(const QString& root, const QStringList& files,
                                      const QStringList& arguments, QStringList* errors)
    {
        // Holds the query file while the processes run. They are all waited for before the
        // function returns and the folder is removed.
        QTemporaryDir work;
        QFile queryFile(work.filePath("clockcalls.query"));
        if (!queryFile.open(QIODevice::WriteOnly) || queryFile.write(query()) < 0) {
            errors->append("cannot write " + queryFile.fileName());
            return {};
        }
        // Closing writes out what is still buffered. clang-query opens the file by its name and
        // could otherwise read a truncated query.
        queryFile.close();
        // One match of the "diag" output looks like: path:12:5: note: "startOfDay" binds here. The
        // captures are path, line, column and bound name. MultilineOption lets ^ and $ work on
        // single lines of the whole output.
        static const QRegularExpression bound(
            QStringLiteral("^(.+):(\\d+):(\\d+): note: \"(\\w+)\" binds here$"),
            QRegularExpression::MultilineOption);
        static const QRegularExpression error(QStringLiteral("^.*(error:|Error while).*$"),
                                              QRegularExpression::MultilineOption);
        // The key is path:line:column:name. A header is compiled once for each source that
        // includes it, and its calls are reported each time; inserting them under the same key
        // merges them. The name is part of the key so that two kinds found at one place both
        // survive.
        QMap<QString, QPair<QString, QString>> found; // location -> (key, path:line)
        const QDir base(root);
        // Waits for one process and collects its matches. A program that cannot be started also
        // ends up in the first branch, since waitForFinished() then returns false.
        const auto take = [&](QProcess* process, const QString& file) {
            if (!process->waitForFinished(-1) || process->exitCode() != 0)
                errors->append(file + ": clang-query did not finish");
            const QString out = QString::fromUtf8(process->readAllStandardOutput());
            const QString err = QString::fromUtf8(process->readAllStandardError());
            // Errors are searched in both streams as well as judged by the exit code, because a
            // source that was parsed in part may hide calls. The line break keeps the last line of
            // one stream apart from the first line of the other.
            for (auto m = error.globalMatch(err + '\n' + out); m.hasNext();)
                errors->append(m.next().captured(0));
            for (auto m = bound.globalMatch(out); m.hasNext();) {
                const QRegularExpressionMatch match = m.next();
                // A file outside `root` gets a relative path that begins with "..", which is not
                // one of folders(), so the toolkit's headers and generated files drop out here.
                // The snippets' prelude.h lies directly in the root and drops out the same way.
                const QString path = base.relativeFilePath(QDir::cleanPath(match.captured(1)));
                if (!folders().contains(path.section('/', 0, 0)))
                    continue;
                // The column separates calls on one line while they are collected. It is left out
                // of the value stored below, which is what the message shows.
                const QString at = path + ':' + match.captured(2) + ':' + match.captured(3);
                found.insert(at + ':' + match.captured(4),
                             {match.captured(4), path + ':' + match.captured(2)});
            }
        };
        // Parsing a source with the toolkit's headers is slow, so several processes run at once,
        // held in a queue in the order they were started.
        const int parallel = processesAllowed();
        QList<QPair<QProcess*, QString>> running;
        for (const QString& file : files) {
            QStringList args = {"-f", queryFile.fileName()};
            // With -p, clang-query looks up each file's own command in the build folder. A snippet
            // is not listed there, so its arguments are given after "--" instead.
            if (arguments.isEmpty())
                args << "-p" << QStringLiteral(CORVANE_BINARY_DIR) << file;
            else
                args << file << "--" << arguments;
            // QProcess cannot be copied into the list, so the list holds pointers, and each
            // process is deleted right after its output has been taken.
            auto* process = new QProcess;
            process->start(QStringLiteral(CORVANE_CLANG_QUERY), args);
            running.append({process, file});
            // With a limit of 4, the fourth start is followed by waiting for the first process, so
            // no more than 4 run side by side. The oldest is taken even if a later one has
            // finished sooner.
            if (running.size() >= parallel) {
                take(running.first().first, running.first().second);
                delete running.takeFirst().first;
            }
        }
        // Collects the processes still running after the last file was started. Without this their
        // matches would be lost.
        while (!running.isEmpty()) {
            take(running.first().first, running.first().second);
            delete running.takeFirst().first;
        }
        // Each prefix ends in the dot before the extension, so "common/Days." covers Days.h and
        // Days.cpp but would not cover a file such as DaysAhead.cpp.
        static const QStringList clockModule = {
            "common/LocalClock.",     "common/TimeLineClock.",       "common/Days.",
            "common/StoredDateTime.", "common/DateTimeEditSeconds.", "common/ZoneRules.",
            "common/ReadingFormat."};
        QVector<QPair<QPair<QString, int>, QString>> calls;
        for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
            // Takes path:line:column back out of the key. This splitting relies on paths without a
            // colon.
            const QString at = it.key().section(':', 0, 2);
            const QString path = at.section(':', 0, 0);
            const QString key = it.value().first;
            // A parse that may read a zone, and a pointer to a parser (which
            // hides the text and format it is given), are found everywhere;
            // a parse is named so alone where the toolkit's local time would
            // name it too.
            if (key != QLatin1String("zoneParse") && key != QLatin1String("parserPointer") &&
                std::any_of(clockModule.begin(), clockModule.end(),
                            [&](const QString& file) { return path.startsWith(file); }))
                continue;
            // A fromString() with a format text is matched twice at the same place, as
            // "fromString" and as "zoneParse". Only the second is kept, as its advice covers both.
            // With Qt::ISODate there is no "zoneParse" entry, and "fromString" stays.
            if ((key == QLatin1String("fromString") || key == QLatin1String("localeDateTime")) &&
                found.contains(at + QLatin1String(":zoneParse")))
                continue;
            calls.append({{path, at.section(':', 1, 1).toInt()},
                          it.value().second + ": " + instead(it.value().first)});
        }
        // Calls are ordered by path, then line, then text, so the report is the same from run to
        // run.
        std::sort(calls.begin(), calls.end());
        // Two calls of one kind on one line differ only in their column and so give equal
        // messages. They are reported once, which is why the counts in forms_data() are numbers of
        // messages, not of calls.
        QStringList messages;
        for (const auto& call : calls)
            if (!messages.contains(call.second))
                messages.append(call.second);
        return messages;
    }

private:
    // Lives as long as the test object and holds prelude.h next to the snippets. Rows with the
    // same path overwrite each other's file, which works because each snippet is compiled before
    // the next is written.
    QTemporaryDir m_snippets;

    // The calls in `code`, written as the file `path` of the program: a
    // snippet is compiled as the build compiles the files of its folder, with
    // the toolkit's headers included first.
    QStringList snippetCalls(const QString& path, const QString& code, QStringList* errors)
    {
        // The snippet keeps the program's relative path below the temporary root, so that
        // folders() and the list of clock module files apply to it as they do to a real source.
        const QString file = m_snippets.filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        // The failure is returned as if it were a finding. It holds no ": " with advice behind it,
        // so forms() fails on it even in a row that expects one call.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(code.toUtf8()) < 0)
            return {"cannot write " + file};
        // The compiler reads the file by name, so the text must be on disk before localTimeCalls()
        // starts it.
        out.close();
        const QString source = QDir::cleanPath(QStringLiteral(CORVANE_SOURCE_DIR));
        // The slash at the end keeps a folder such as "data" from matching another whose name
        // merely starts with it.
        const QString folder = source + '/' + path.section('/', 0, 0) + '/';
        QStringList arguments;
        const QHash<QString, QStringList> commands = compileCommands();
        // Any file of the folder will do, since its include paths and defines are what is wanted.
        // The order of a QHash is not fixed, so which file it is may change between runs.
        for (auto it = commands.constBegin(); it != commands.constEnd(); ++it)
            if (it.key().startsWith(folder)) {
                arguments = it.value();
                break;
            }
        // "-include" reads the prelude ahead of the snippet without shifting the snippet's line
        // numbers, which namesTheLine() depends on. It also means `arguments` is not empty, so
        // localTimeCalls() does not look for the snippet in the build's commands.
        arguments << "-include" << m_snippets.filePath("prelude.h");
        return localTimeCalls(m_snippets.path(), {file}, arguments, errors);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes QtTest skip the remaining tests, so a missing tool is
        // reported once and not for each row.
        QVERIFY2(QFileInfo(QStringLiteral(CORVANE_CLANG_QUERY)).isExecutable(),
                 "clang-query is missing: scripts/deps installs clang-tools-14");
        QVERIFY(m_snippets.isValid());
        // The small structs give snippets something to call that is not theirs to declare: Ui
        // holds a real edit, while Item has a dateTime() of its own that must not be found. The
        // file is flushed when `prelude` goes out of scope, before the first row runs.
        QFile prelude(m_snippets.filePath("prelude.h"));
        QVERIFY(prelude.open(QIODevice::WriteOnly));
        prelude.write("#include <QtWidgets>\n"
                      "struct Ui { QDateTimeEdit* minimumDateTimeEdit; };\n"
                      "struct Graph { QDateTime minimum; };\n"
                      "struct Item { QDateTime dateTime() const; };\n"
                      "#include <algorithm>\n#include <functional>\n");
    }

    void forms_data()
    {
        // `path` decides which rules hold for the row, since the clock module is exempt from some
        // of them. `calls` is the number of messages expected, after equal ones on a line have
        // been merged.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("calls");
        const QString view = QStringLiteral("views/SomeView.cpp");
        // A shared head that declares the parameters many rows use. A row adds just the body, and
        // + binds more tightly than <<, so the two parts are joined before they reach the table.
        const QString dt =
            QStringLiteral("QDateTime f(const QDate& date, const QTime& time, const QDate& day, "
                           "const QTime& noon, const QDateTime& utc, const QDateTime& other) ");
        QTest::newRow("date and time") << view << dt + "{ return QDateTime(date, time); }" << 1;
        QTest::newRow("declared") << view
                                  << dt + "{ const QDateTime at(date, QTime(0, 0).addSecs(60)); return at; }"
                                  << 1;
        QTest::newRow("braces") << view << dt + "{ return QDateTime{day, noon}; }" << 1;
        // The call spans several lines and has a bracketed argument, which a search by line would
        // miss. The syntax tree sees one constructor call.
        QTest::newRow("over lines")
            << view
            << dt + "{ QVector<QDate> days{date}; int i = 0; auto x = new QDateTime(\n    days[i],\n"
                    "    QTime(12, 0)); return *x; }"
            << 1;
        // The spec is written out, so the call has no default argument of type Qt::TimeSpec, which
        // is what "construction" looks for.
        QTest::newRow("with a spec") << view << dt + "{ return QDateTime(date, time, Qt::UTC); }" << 0;
        QTest::newRow("with a zone")
            << view << dt + "{ const QTimeZone zone(3600); return QDateTime(date, time, zone); }" << 0;
        // The constructor without parameters makes an invalid date-time and reads no clock. The
        // matcher asks for one or three parameters, so it passes.
        QTest::newRow("invalid") << view << "bool f() { return QDateTime() == QDateTime{}; }" << 0;
        // Copy and move constructors have one parameter too. They are left out because that
        // parameter refers to a QDateTime.
        QTest::newRow("copied") << view << dt + "{ QDateTime copy(other); return copy; }" << 0;
        QTest::newRow("function declared")
            << view << "QDateTime reading(const QDate& date, const QTime& time);" << 0;
        QTest::newRow("function defined")
            << view << "QDateTime instantAt(const QDateTime& origin, double value)\n{ return origin; }" << 0;
        QTest::newRow("member defined")
            << view
            << "struct Clock { QDateTime of(const QDate&, const QTime&) const; };\n"
               "QDateTime Clock::of(const QDate& date, const QTime& time) const { return {}; }"
            << 0;
        QTest::newRow("an edit made") << view
                                      << "QWidget* f(const QDateTime& dateTime, QWidget* parent) "
                                         "{ return new QDateTimeEdit(dateTime, parent); }"
                                      << 0;
        QTest::newRow("vector") << view
                                << "QVector<QDateTime> f() { return QVector<QDateTime>(2, QDateTime()); }"
                                << 0;
        QTest::newRow("toLocalTime") << view
                                     << dt + "{ const QDateTime local = utc.toLocalTime(); return local; }"
                                     << 1;
        // Qt::LocalTime written here could also count as "localTime". That matcher skips it when
        // its parent is toTimeSpec() or setTimeSpec(), so one message remains.
        QTest::newRow("toTimeSpec local") << view << dt + "{ return utc.toTimeSpec(Qt::LocalTime); }" << 1;
        QTest::newRow("toTimeSpec UTC") << view << dt + "{ return other.toTimeSpec(Qt::UTC); }" << 0;
        QTest::newRow("startOfDay") << view << dt + "{ return date.startOfDay(); }" << 1;
        // Found although the spec is Qt::UTC: startOfDay() and endOfDay() are banned whatever they
        // are given.
        QTest::newRow("endOfDay") << view
                                  << "qint64 f(const QDate& date) "
                                     "{ return date.endOfDay(Qt::UTC).toMSecsSinceEpoch(); }"
                                  << 1;
        QTest::newRow("an edit's dateTime")
            << view
            << "void f(Graph* graph, Ui* ui) { graph->minimum = ui->minimumDateTimeEdit->dateTime(); }" << 1;
        QTest::newRow("an edit held")
            << view << "QDateTimeEdit m_edit;\nQDateTime f() { return m_edit.dateTime(); }" << 1;
        QTest::newRow("an edit found")
            << view
            << "QDateTime f(QWidget* dialog) "
               "{ return dialog->findChild<QDateTimeEdit*>(\"begin\")->dateTime(); }"
            << 1;
        // Nothing is called here, so the callExpr matcher has nothing to find. A separate matcher
        // for references to the method catches it under the same name, "editDateTime".
        QTest::newRow("member pointer")
            << view << "auto f() { return std::mem_fn(&QDateTimeEdit::dateTime); }" << 1;
        // hasName() compares the whole name, so dateTimeChanged is not taken for dateTime.
        QTest::newRow("edit's signal")
            << view
            << "void f(QDateTimeEdit* edit, QObject* self) "
               "{ QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, self, [] {}); }"
            << 0;
        // The method's class is part of the match: neither Ends nor Item is a QDateTimeEdit.
        QTest::newRow("another dateTime")
            << view
            << "struct Ends { QDateTime dateTime() const; };\n"
               "void f(Ends ends, Item* item) { QDateTime windowEnd = ends.dateTime(); "
               "QDateTime x = item->dateTime(); }"
            << 0;
        // Matched as "fromString" and as "zoneParse", and reduced to one message in
        // localTimeCalls().
        QTest::newRow("fromString") << view
                                    << "QDateTime f(const QString& text, const QString& format) "
                                       "{ return QDateTime::fromString(text, format); }"
                                    << 1;
        QTest::newRow("QDate fromString") << view
                                          << "QDate f(const QString& text, const QString& format) "
                                             "{ return QDate::fromString(text, format); }"
                                          << 1;
        // The path belongs to the clock module and the call is still found, because "zoneParse"
        // has no exemption.
        QTest::newRow("QTime fromString in the clock module")
            << "common/StoredDateTime.cpp"
            << "QTime f(const QString& text) { return QTime::fromString(text, \"h:m:s\"); }" << 1;
        QTest::newRow("QLocale toDate and toTime")
            << view
            << "QDate f(const QString& t, const QLocale& l) { return l.toDate(t, \"d/M/yyyy\"); }\n"
               "QTime g(const QString& t, const QLocale& l) { return l.toTime(t, QLocale::ShortFormat); }"
            << 2;
        QTest::newRow("comments")
            << view << "// utc.toLocalTime(), QDateTime(date, time)\n/* d.startOfDay() */ int x;" << 0;
        // A quote as a character, a digit separator and a raw string are cases in which a search
        // through the text could lose track of where a string begins and ends.
        QTest::newRow("texts")
            << view
            << "QString f() { QString a = QObject::tr(\"QDateTime(date, time)\"); char c = '\"'; "
               "int n = 86'400; return a + R\"(a.toLocalTime())\"; }"
            << 0;
        // Forms that read local time without naming it.
        QTest::newRow("local time named")
            << view << dt + "{ return QDateTime(date, time, Qt::LocalTime); }" << 1;
        // A cast's value is not looked at. The next row casts a variable, and both are found under
        // "specCast".
        QTest::newRow("a spec made of 0")
            << view << dt + "{ return QDateTime(date, time, Qt::TimeSpec(0)); }" << 1;
        QTest::newRow("a spec cast")
            << view
            << "QDateTime f(qint64 s, int k) { return QDateTime::fromSecsSinceEpoch(s, "
               "static_cast<Qt::TimeSpec>(k)); }"
            << 1;
        QTest::newRow("fromMSecsSinceEpoch")
            << view << "QDateTime f(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }" << 1;
        QTest::newRow("fromSecsSinceEpoch")
            << view << "QDateTime f(qint64 s) { return QDateTime::fromSecsSinceEpoch(s); }" << 1;
        QTest::newRow("fromTime_t") << view << "QDateTime f(uint s) { return QDateTime::fromTime_t(s); }"
                                    << 1;
        QTest::newRow("since the epoch in UTC")
            << view << "QDateTime f(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }" << 0;
        // The spec of `at` is not followed either: setDate() and setTime() are found on whatever
        // date-time they are called.
        QTest::newRow("setDate on a default")
            << view << "QDateTime f(const QDate& date) { QDateTime at; at.setDate(date); return at; }" << 1;
        QTest::newRow("setTime on a default")
            << view << "QDateTime f(const QTime& noon) { QDateTime at; at.setTime(noon); return at; }" << 1;
        QTest::newRow("an edit by another name")
            << view << "QDateTime f(QDateTimeEdit* from) { return from->dateTime(); }" << 1;
        // QDateEdit inherits dateTime() from QDateTimeEdit, where it is declared, so the class in
        // the matcher still fits.
        QTest::newRow("a date edit") << view << "QDateTime f(QDateEdit* begin) { return begin->dateTime(); }"
                                     << 1;
        QTest::newRow("QLocale::toDateTime")
            << view
            << "QDateTime f(const QString& text) { return QLocale::c().toDateTime(text, \"d/M/yyyy\"); }"
            << 1;
        QTest::newRow("currentDateTime")
            << view << "QDateTime f() { return QDateTime::currentDateTime(); }" << 1;
        QTest::newRow("currentDateTimeUtc")
            << view << "QDateTime f() { return QDateTime::currentDateTimeUtc(); }" << 0;
        QTest::newRow("a type alias")
            << view << "using Moment = QDateTime;\n" + dt + "{ return Moment(date, time); }" << 1;
        // No type is named at the call, but the tree holds the same constructor call as in the
        // first row.
        QTest::newRow("a braced return") << view << dt + "{ return {date, time}; }" << 1;
        QTest::newRow("setMSecsSinceEpoch on a default")
            << view << "QDateTime f(qint64 ms) { QDateTime at; at.setMSecsSinceEpoch(ms); return at; }" << 1;
        QTest::newRow("setSecsSinceEpoch on a default")
            << view << "QDateTime f(qint64 s) { QDateTime at; at.setSecsSinceEpoch(s); return at; }" << 1;
        QTest::newRow("QVariant::toDateTime")
            << view << "QDateTime f(const QVariant& stored) { return stored.toDateTime(); }" << 1;
        QTest::newRow("a spec made of nothing")
            << view << dt + "{ return QDateTime(date, time, Qt::TimeSpec()); }" << 1;
        // The empty braces are found as "specDefault". "specCast" leaves out a cast whose operand
        // is such an empty value, which keeps this at one message and not two with different
        // advice.
        QTest::newRow("a spec made of empty braces")
            << view << dt + "{ return QDateTime(date, time, Qt::TimeSpec{}); }" << 1;
        // The spec is empty where it is declared and is handed over by name later. The declaration
        // is what is found, since the call itself has a spec argument and looks harmless.
        QTest::newRow("a spec left empty") << view
                                           << "QDateTime f(qint64 ms) { Qt::TimeSpec spec{}; return "
                                              "QDateTime::fromMSecsSinceEpoch(ms, spec); }"
                                           << 1;
        QTest::newRow("empty braces for a spec") << view << dt + "{ return QDateTime(date, time, {}); }" << 1;
        // A member's initializer belongs to the constructor and not to an expression in its body,
        // so the second match command of the query finds this form.
        QTest::newRow("a member spec made of nothing")
            << view << "struct Reading { Qt::TimeSpec spec; Reading() : spec() {} };" << 1;
        // spec(…) is written with a named value here, and the default Qt::UTC comes from the
        // member's declaration, so no empty spec is left to find.
        QTest::newRow("a member spec named") << view
                                             << "struct Reading { Qt::TimeSpec spec = Qt::UTC; Qt::TimeSpec "
                                                "other; Reading() : other(spec) {} };\n"
                                                "Reading f() { return Reading(); }"
                                             << 0;
        QTest::newRow("QDate::currentDate") << view << "QDate f() { return QDate::currentDate(); }" << 1;
        QTest::newRow("QDate::currentDate in a test")
            << view << "bool f(const QDate& day) { return day < QDate::currentDate(); }" << 1;
        QTest::newRow("QTimeZone::systemTimeZone")
            << view << "QTimeZone f() { return QTimeZone::systemTimeZone(); }" << 1;
        QTest::newRow("a pointer to fromMSecsSinceEpoch")
            << view
            << "QVector<QDateTime> f(const QVector<qint64>& ms)\n{ QVector<QDateTime> at(ms.size());\n"
               "  std::transform(ms.begin(), ms.end(), at.begin(),\n"
               "                 static_cast<QDateTime (*)(qint64)>(&QDateTime::fromMSecsSinceEpoch));\n"
               "  return at; }"
            << 1;
        // Found although Qt::UTC is bound to it later: at the pointer itself there is no telling
        // which spec it will be called with.
        QTest::newRow("a pointer to fromSecsSinceEpoch bound")
            << view
            << "auto f() { return std::bind(static_cast<QDateTime (*)(qint64, Qt::TimeSpec, int)>("
               "QDateTime::fromSecsSinceEpoch), std::placeholders::_1, Qt::UTC, 0); }"
            << 1;
        // This overload takes a QTimeZone in place of a spec, so the pointer hides nothing.
        // zoneGiven in the query excludes it.
        QTest::newRow("a pointer to fromMSecsSinceEpoch on a zone")
            << view
            << "auto f() { return static_cast<QDateTime (*)(qint64, const QTimeZone&)>("
               "&QDateTime::fromMSecsSinceEpoch); }"
            << 0;
        // A comparison or a case label asks for the spec without making a local date-time, so
        // `compared` excludes both.
        QTest::newRow("a local spec compared")
            << view << "bool f(const QDateTime& at) { return at.timeSpec() != Qt::LocalTime; }" << 0;
        // The toolkit's parsers of a date or a time with a format it names.
        QTest::newRow("QDate::fromString, ISO")
            << view << "QDate f(const QString& text) { return QDate::fromString(text, Qt::ISODate); }" << 1;
        // The format left out is a default argument of type Qt::DateFormat, and the match goes by
        // type, so this counts as "dateParse" just like a format written out or held in a
        // variable.
        QTest::newRow("QTime::fromString, its default format")
            << view << "QTime f(const QString& text) { return QTime::fromString(text); }" << 1;
        QTest::newRow("QDate::fromString, a format held")
            << view
            << "QDate f(const QString& text, Qt::DateFormat form) { return QDate::fromString(text, form); }"
            << 1;
        // What a QVariant gives as a date-time: a text it holds read by the
        // toolkit's parser.
        QTest::newRow("QVariant::toDate")
            << view << "QDate f(const QVariant& entry) { return entry.toDate(); }" << 1;
        QTest::newRow("QVariant::toTime")
            << view << "QTime f(const QVariant& entry) { return entry.toTime(); }" << 1;
        QTest::newRow("QVariant::value<QDateTime>")
            << view << "QDateTime f(const QVariant& stored) { return stored.value<QDateTime>(); }" << 1;
        QTest::newRow("QVariant::value<QDate> and value<QTime>")
            << view
            << "QDate f(const QVariant& entry) { return entry.value<QDate>(); }\n"
               "QTime g(const QVariant& entry) { return entry.value<QTime>(); }"
            << 2;
        // Types are compared with aliases resolved, so Moment is recognised as QDateTime.
        QTest::newRow("qvariant_cast")
            << view
            << "using Moment = QDateTime;\n"
               "Moment f(const QVariant& stored) { return qvariant_cast<Moment>(stored); }"
            << 1;
        // value() and qvariant_cast() are matched by the type they return, so asking for numbers
        // or a text passes.
        QTest::newRow("a variant's numbers and texts")
            << view
            << "QDate f(const QVariant& v) { return QDate::fromJulianDay(v.toLongLong() + v.value<int>() + "
               "v.toString().size() + qvariant_cast<qint64>(v)); }"
            << 0;
        // A conversion to a date, a time or a date-time, however its type is
        // named, reads a text the same way.
        QTest::newRow("QVariant::convert to QMetaType::QDate")
            << view << "bool f(QVariant& entry) { return entry.convert(QMetaType::QDate); }" << 1;
        // Three conversions but two messages: the first two stand on one line and give the same
        // text. int(...) around the third does not hide it, as the matcher looks through casts.
        QTest::newRow("QVariant::convert to QVariant::Date, Time and DateTime")
            << view
            << "bool f(QVariant& v) { return v.convert(QVariant::Date) || v.convert(QVariant::Time) ||\n"
               "                              v.convert(int(QVariant::DateTime)); }"
            << 2;
        QTest::newRow("QVariant::convert to a date-time's type id")
            << view << "bool f(QVariant& v) { return v.convert(qMetaTypeId<QDateTime>()); }" << 1;
        QTest::newRow("QMetaType::convert to QDate, QTime and QDateTime")
            << view
            << "void f(const QString& t, QDate* d, QTime* h, QDateTime* at)\n"
               "{ QMetaType::convert(&t, QMetaType::QString, d, QMetaType::QDate);\n"
               "  QMetaType::convert(&t, QMetaType::QString, h, QMetaType::QTime);\n"
               "  QMetaType::convert(&t, QMetaType::QString, at, QMetaType::QDateTime); }"
            << 3;
        // Only the target type counts, which is argument 3 of QMetaType::convert(). Converting
        // from a date into a text calls no parser.
        QTest::newRow("a convert to int, or from a date")
            << view
            << "int f(QVariant v, const QDate& d) { QString s; v.convert(QMetaType::Int);\n"
               "  QMetaType::convert(&d, QMetaType::QDate, &s, QMetaType::QString);\n"
               "  int n = 0; QMetaType::convert(&s, QMetaType::QString, &n, QVariant::Int); return n; }"
            << 0;
        // A type held or looked up may be a date-time's: only a type named
        // outright as another is left alone.
        QTest::newRow("QVariant::convert to a type held")
            << view
            << "bool f(QVariant& v) { const int type = QMetaType::QDateTime; return v.convert(type); }" << 1;
        QTest::newRow("QMetaType::convert to a type handed in")
            << view
            << "bool f(const QString& t, void* out, int type)\n"
               "{ return QMetaType::convert(&t, QMetaType::QString, out, type); }"
            << 1;
        // One line with two messages: the lookup by name is "typeByName", and the convert to a
        // type that is not named outright is "variantDateTime". Their advice differs, so they are
        // not merged.
        QTest::newRow("QVariant::convert to a type looked up by name")
            << view << "bool f(QVariant& v) { return v.convert(QMetaType::type(\"QDateTime\")); }" << 2;
        QTest::newRow("a date's and a time's type looked up by name")
            << view
            << "int f() { return QMetaType::type(QByteArray(\"QDate\")); }\n"
               "QVariant::Type g() { return QVariant::nameToType(\"QTime\"); }"
            << 2;
        // A plain number counts as a date-time type when it is 14, 15 or 16, so convert(2) passes.
        // The ids made by qMetaTypeId are judged by their template argument.
        QTest::newRow("a convert to other types named outright")
            << view
            << "bool f(QVariant& v, const QString& t, double* out)\n"
               "{ return v.convert(qMetaTypeId<qint64>()) && v.convert(int(QMetaType::Double)) &&\n"
               "         v.convert(2) && QMetaType::convert(&t, QMetaType::QString, out, "
               "qMetaTypeId<double>()); }"
            << 0;
        QTest::newRow("a variant made of a date")
            << view << "QVariant f(const QDate& day) { return QVariant::fromValue(day); }" << 0;
        // A pointer to a parser, whatever it is handed to: found everywhere.
        QTest::newRow("a pointer to QDateTime::fromString")
            << view
            << "QVector<QDateTime> f(const QStringList& texts)\n{ QVector<QDateTime> at(texts.size());\n"
               "  QDateTime (*read)(const QString&, Qt::DateFormat) = &QDateTime::fromString;\n"
               "  std::transform(texts.begin(), texts.end(), at.begin(),\n"
               "                 [read](const QString& t) { return read(t, Qt::ISODate); });\n"
               "  return at; }"
            << 1;
        QTest::newRow("QDate::fromString in a std::function")
            << view
            << "std::function<QDate(const QString&, const QString&)> f() "
               "{ return static_cast<QDate (*)(const QString&, const QString&)>(QDate::fromString); }"
            << 1;
        // Like "zoneParse", "parserPointer" is found in the clock module too.
        QTest::newRow("a pointer to QTime::fromString in the clock module")
            << "common/StoredDateTime.cpp"
            << "auto f() { return static_cast<QTime (*)(const QString&, "
               "Qt::DateFormat)>(&QTime::fromString); }"
            << 1;
        QTest::newRow("a member pointer to QLocale::toDate")
            << view
            << "auto f() { return std::mem_fn(static_cast<QDate (QLocale::*)(const QString&, "
               "QLocale::FormatType) const>(&QLocale::toDate)); }"
            << 1;
        QTest::newRow("a member pointer to QVariant::toDateTime")
            << view << "auto f() { return std::mem_fn(&QVariant::toDateTime); }" << 1;
        // toString() writes a text and parses none, so a pointer to it is not matched by `parser`.
        QTest::newRow("a member pointer to QDate::toString")
            << view
            << "auto f() { return std::mem_fn(static_cast<QString (QDate::*)(Qt::DateFormat) const>("
               "&QDate::toString)); }"
            << 0;
        // The toolkit's date-time parsers with a format, which may hold a
        // zone: found everywhere, in the program's reader too.
        const QString parse = QStringLiteral(
            "struct ReadingFormat { QDateTime toolkitReading(const QString& t) const; QString f; };\n"
            "QDateTime ReadingFormat::toolkitReading(const QString& t) const\n"
            "{ return t.isEmpty() ? QLocale::c().toDateTime(t, f) : QDateTime::fromString(t, f); }\n");
        // Both calls stand on one line, named once.
        QTest::newRow("in the reader") << "common/ReadingFormat.cpp" << parse << 1;
        // Outside the clock module "fromString" and "localeDateTime" are found here as well.
        // Without the rule that "zoneParse" replaces them, this row would give three messages.
        QTest::newRow("in a reader of files") << "data/TextRules.cpp" << parse << 1;
        QTest::newRow("fromString in the clock module")
            << "common/StoredDateTime.cpp"
            << "QDateTime f(const QString& t, const QString& f) "
               "{ return QDateTime::fromString(t + \" UTC\", f + \" t\"); }"
            << 1;
        QTest::newRow("toDateTime in the clock module") << "common/ReadingFormat.cpp"
                                                        << "QDateTime f(const QString& t, const QLocale& l) "
                                                           "{ return l.toDateTime(t, QLocale::LongFormat); }"
                                                        << 1;
        // With a Qt::DateFormat the call is a "fromString" and no "zoneParse", so the exemption of
        // the clock module applies. In another folder the same code would be found.
        QTest::newRow("an ISO date in the clock module")
            << "common/StoredDateTime.cpp"
            << "QDateTime f(const QString& t) { return QDateTime::fromString(t, Qt::ISODate); }" << 0;
        // The first row of this table has the same kind of call in a view, where it counts. Here
        // the path alone makes the difference.
        QTest::newRow("the clock module's own calls")
            << "common/StoredDateTime.cpp"
            << "QDateTime g(QDate d, QTime t) { return QDateTime(d, t); }" << 0;
    }

    // Each banned form is found, with its line, and legitimate code is not.
    void forms()
    {
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(int, calls);
        QStringList errors;
        const QStringList found = snippetCalls(path, code, &errors);
        // Checked before the count: a snippet that does not compile may give no matches, and the
        // rows that expect 0 would then pass without having tested anything.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY2(found.size() == calls, qPrintable(found.join('\n')));
        // Each call found says what to use instead.
        for (const QString& call : found)
            QVERIFY2(!call.section(QStringLiteral(": "), 1).trimmed().isEmpty(), qPrintable(call));
    }

    // Every kind of call the matchers find has its advice, and every piece of
    // advice names a kind they find.
    void everyKindHasAdvice()
    {
        // Reads the names out of the query's text, so a matcher added there is covered without a
        // list kept by hand.
        static const QRegularExpression bind(QStringLiteral("\\.bind\\(\"(\\w+)\"\\)"));
        QSet<QString> bound;
        for (auto m = bind.globalMatch(QString::fromLatin1(query())); m.hasNext();)
            bound.insert(m.next().captured(1));
        // Makes sure the pattern still finds the bind() calls before the two sets are compared.
        QVERIFY(bound.size() > 10);
        QSet<QString> advised;
        // A key with a blank text is not counted as advised, so it turns up in `unadvised`.
        for (auto it = advice().constBegin(); it != advice().constEnd(); ++it)
            if (!it.value().trimmed().isEmpty())
                advised.insert(it.key());
        QStringList unadvised = (bound - advised).values();
        // Sets have no fixed order, so both differences are sorted to give the same failure text
        // in each run. Here the keys are taken whether or not their text is blank.
        QStringList unbound = (QSet<QString>(advice().keyBegin(), advice().keyEnd()) - bound).values();
        std::sort(unadvised.begin(), unadvised.end());
        std::sort(unbound.begin(), unbound.end());
        QVERIFY2(unadvised.isEmpty(), qPrintable("found without advice: " + unadvised.join(", ")));
        QVERIFY2(unbound.isEmpty(), qPrintable("advice for nothing found: " + unbound.join(", ")));
    }

    // A call is named by its file and line, with what to use instead.
    void namesTheLine()
    {
        QStringList errors;
        const QStringList found = snippetCalls(
            "views/SomeView.cpp",
            "int a;\n/* b\n */\nQDateTime d(const QDate& d) { return d.startOfDay(); }\n", &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(found, QStringList("views/SomeView.cpp:4: startOfDay and endOfDay are the toolkit's days: "
                                    "TimeLineClock::dayStart and dayEnd, or Days"));
    }

    void programCallsNoLocalTime()
    {
        const QString source = QDir::cleanPath(QStringLiteral(CORVANE_SOURCE_DIR));
        QStringList files;
        const QHash<QString, QStringList> commands = compileCommands();
        // The build lists sources and not headers. Headers are checked through the sources that
        // include them, because localTimeCalls() keeps matches in each file below the listed
        // folders. With the source root /p, "/p/calc/A.cpp" is cut to "calc/A.cpp" and its first
        // component "calc" is looked up.
        for (auto it = commands.constBegin(); it != commands.constEnd(); ++it)
            if (it.key().startsWith(source + '/') &&
                folders().contains(it.key().mid(source.size() + 1).section('/', 0, 0)))
                files.append(it.key());
        // Guards against passing for lack of input: with a missing or nearly empty
        // compile_commands.json there would be nothing to search and so nothing to find.
        QVERIFY2(files.size() > 100, qPrintable(QString::number(files.size())));
        std::sort(files.begin(), files.end());
        QStringList errors;
        // The empty argument list makes clang-query compile each source with its own command from
        // the build.
        const QStringList found = localTimeCalls(source, files, {}, &errors);
        // A source that could not be read may contain calls that were not seen, so errors fail the
        // test before the findings are judged.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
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
