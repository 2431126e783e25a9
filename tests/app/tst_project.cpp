#include "CentralWidget.h"
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "LocalZone.h"
#include "MainWindow.h"
#include "Recalculation.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"
#include "WatchedPipe.h"
#include "Xml.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

const QByteArray EmptyProject =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Project Version=\"1.6.0\" DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n"
    "  <Files SelectedItemPath=\"\">\n  </Files>\n</Project>\n";

// The project text with the formats its Project element names replaced and
// every date and date-time written in the new ones, in `locale`'s words and
// digits; null formats: none named.
QByteArray withDateFormats(const QByteArray& content, const QString& dateFormat, const QString& timeFormat,
                           const QLocale& locale = QLocale::c())
{
    QString text = QString::fromUtf8(content);
    const QString named = " DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\"";
    if (!text.contains(named))
        return QByteArray();
    if (dateFormat.isNull())
        return text.remove(named).toUtf8();
    text.replace(named, QString(" DateFormat=\"%1\" TimeFormat=\"%2\"").arg(dateFormat, timeFormat));
    const QRegularExpression stamp("=\"(\\d\\d/\\d\\d/\\d{4})( \\d\\d:\\d\\d:\\d\\d)?\"");
    QString result;
    int from = 0;
    for (QRegularExpressionMatchIterator it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString written = locale.toString(QDate::fromString(m.captured(1), "dd/MM/yyyy"), dateFormat);
        if (m.capturedLength(2) > 0)
            written += ' ' + locale.toString(QTime::fromString(m.captured(2).mid(1), "HH:mm:ss"), timeFormat);
        result += text.mid(from, m.capturedStart(1) - from) + written;
        from = m.capturedEnd(0) - 1;
    }
    return (result + text.mid(from)).toUtf8();
}

// The project text with the formats its Project element names replaced and
// every date and date-time rewritten in them, as the program writes a stored
// value.
QByteArray inProgramFormats(const QByteArray& content, const QString& dateFormat, const QString& timeFormat)
{
    QString text = QString::fromUtf8(content);
    const QString named = " DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\"";
    if (!text.contains(named))
        return QByteArray();
    text.replace(named, QString(" DateFormat=\"%1\" TimeFormat=\"%2\"")
                            .arg(dateFormat.toHtmlEscaped(), timeFormat.toHtmlEscaped()));
    const QRegularExpression stamp("=\"(\\d\\d)/(\\d\\d)/(\\d{4})(?: (\\d\\d):(\\d\\d):(\\d\\d))?\"");
    QString result;
    int from = 0;
    for (QRegularExpressionMatchIterator it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const QString written =
            m.capturedLength(4) == 0
                ? Xml::dateText(date, dateFormat)
                : Xml::dateTimeText(
                      QDateTime(date,
                                QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()),
                                Qt::UTC),
                      dateFormat + ' ' + timeFormat);
        result += text.mid(from, m.capturedStart(0) - from) + "=\"" + written.toHtmlEscaped() + '"';
        from = m.capturedEnd(0);
    }
    return (result + text.mid(from)).toUtf8();
}

// `content` with its first unset axis minimum stored as `value`; null
// where it has none.
QByteArray withAxisMinimum(QByteArray content, const QString& value)
{
    const QByteArray unset = "XAxisMinimum=\"\"";
    const int at = content.indexOf(unset);
    if (at < 0)
        return QByteArray();
    return content.replace(at, unset.size(), "XAxisMinimum=\"" + value.toHtmlEscaped().toUtf8() + '"');
}

// Every stored setting of every sensor, keyed by file and sensor.
QMap<QString, QString> settingsTexts()
{
    QMap<QString, QString> texts;
    for (const QString& path : Files::instance()->fileNames()) {
        File* file = Files::instance()->file(path);
        for (const QString& sensor : file->sensorNames)
            texts[path + "@" + sensor] = file->sensorSettings(sensor)->stream();
    }
    return texts;
}
} // namespace

// Creating, saving and opening projects, and what a bad project file leaves.
class TestProject : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QString m_samples;

    // Opening the project at `path` refuses it as damaged, naming `named`,
    // and leaves an empty project.
    void refusedNaming(const QString& path, const QString& named)
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().first().text;
        QVERIFY2(text.startsWith("Error parsing file: \n\"" + path + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY(Files::instance()->fileNames().isEmpty());
    }
    QString m_folder;

    bool invokeBool(const char* slot)
    {
        bool result = false;
        QMetaObject::invokeMethod(m_window, slot, Q_RETURN_ARG(bool, result));
        return result;
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_samples = g_documentsFolder + "/Corvane/samples";
        m_folder = g_documentsFolder + "/projects";
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QFile::exists(m_samples + "/sample1.csv"));
    }

    void cleanupTestCase() { delete m_window; }

    void init() { m_window->clearProject(); }

    // One data file of each kind with changed settings and a selected sensor
    // comes back exactly, and writing it again gives the same bytes.
    void roundTrip()
    {
        // Project dates keep their seconds whatever the user's locale writes.
        // The locale the tests after this one read in is the system's again
        // (the toolkit reads a locale's own digits only where the default
        // locale is that locale).
        const QLocale userLocale;
        const auto restore = qScopeGuard([userLocale] { QLocale::setDefault(userLocale); });
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ScriptedPrompts prompts;
        Files* files = Files::instance();
        QSet<int> kinds;
        for (const char* name : {"sample1.csv", "sample2.csv", "sample3.csv", "sample4.csv", "sample5.bin",
                                 "sample7_dynagage.csv", "sample8_tdp.csv", "sample6_psychrometer.csv"}) {
            File* file = files->add(m_samples + "/" + name);
            QVERIFY2(file->load(), name);
            file->calculate();
            for (const QString& sensor : file->sensorNames)
                kinds << file->sensorSettings(sensor)->sensorKind;
        }
        QCOMPARE(kinds, (QSet<int>{0, 1, 2, 3, 4}));
        int n = 0;
        for (const QString& path : files->fileNames()) {
            File* file = files->file(path);
            for (const QString& sensor : file->sensorNames) {
                Settings* settings = file->sensorSettings(sensor);
                settings->description = QString("edited \"%1\" <%2>").arg(sensor).arg(++n);
                settings->woundDiameter = 0.21;
                settings->hrmAlgorithm = 1;
                settings->barkThickness = 0.125 * n;
                settings->currentModuleName = "flowRate";
                // A period whose bounds carry seconds, made current.
                const QDateTime begin = file->sensorData(sensor)->dateTimes().value(0);
                if (begin.isValid()) {
                    settings->periods.add(begin.addSecs(3617), begin.addSecs(86400 + 59));
                    settings->periods.currentIndex = settings->periods.periods.size() - 1;
                }
            }
        }
        const QString selectedFile = m_samples + "/sample1.csv";
        const QString selectedSensor = files->file(selectedFile)->sensorNames.first();
        auto* filesWindow = m_window->findChild<FilesDockWidget*>();
        filesWindow->updateGui();
        filesWindow->selectItem({selectedFile, selectedSensor});
        files->file(selectedFile)->sensorSettings(selectedSensor)->currentModuleName = "flowRate";

        const QString path = m_folder + "/roundtrip.jxw";
        QVERIFY(m_window->saveProject(path));
        const QMap<QString, QString> before = settingsTexts();
        const QByteArray saved = readAll(path);
        QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\" "
                                 "DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n  <Files "));

        m_window->clearProject();
        QVERIFY(files->fileNames().isEmpty());
        QCOMPARE(m_window->windowTitle(), QString("Corvane [*]"));

        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(m_window->windowTitle(), "Corvane - " + path + " [*]");
        QVERIFY(!m_window->isWindowModified());
        const QMap<QString, QString> after = settingsTexts();
        QCOMPARE(after.keys(), before.keys());
        for (const QString& key : before.keys()) {
            const QStringList a = after.value(key).split("\n"), b = before.value(key).split("\n");
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(a.at(i), b.at(i));
            QCOMPARE(a.size(), b.size());
        }
        QCOMPARE(files->selectedItemPath, (QStringList{selectedFile, selectedSensor}));
        // The selected sensor comes back on the page it was saved with.
        QCOMPARE(m_window->findChild<CentralWidget*>()->currentPageName(), QString("flowRate"));

        const QString again = m_folder + "/again.jxw";
        QVERIFY(m_window->saveProject(again));
        QCOMPARE(readAll(again), saved);
    }

    // Whatever the user selected in the Files window (a sensor, a series of
    // it, a channel group of another instrument, a column of another logger's
    // file, a data file) is selected again when the project is opened, on the
    // page that goes with it.
    void selectionRoundTrip_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("exportEnabled");
        QTest::newRow("sensor") << "sensor"
                                << "flowRate" << true;
        QTest::newRow("series of a sensor") << "series"
                                            << "flowRate" << true;
        QTest::newRow("channel group") << "channels"
                                       << "visualize" << true;
        QTest::newRow("column of a text file") << "column"
                                               << "visualize" << true;
        // The project's Visualise graphs can be exported whatever is highlighted.
        QTest::newRow("data file") << "file"
                                   << "visualize" << true;
    }

    void selectionRoundTrip()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(bool, exportEnabled);
        ScriptedPrompts prompts;
        m_window->openProject(m_samples + "/sample6.jxw");
        Files* files = Files::instance();
        File* field = files->file(m_samples + "/sample6_field.csv");
        File* text = files->file(m_samples + "/sample6_nonqelt.txt");
        File* other = files->file(m_samples + "/sample6_psychrometer.csv");
        QVERIFY(field && text && other);
        QVERIFY(!text->columnTitles.isEmpty());
        QVERIFY(!other->nonSapFlowSensorNames.isEmpty());
        const QString sensor = field->sensorNames.value(0);
        QStringList path;
        if (item == "sensor")
            path = QStringList{field->fileName, sensor};
        else if (item == "series")
            path = QStringList{field->fileName, sensor, "Sap flow volume (cm\u00b3)", "Daily"};
        else if (item == "channels")
            path = QStringList{other->fileName, other->nonSapFlowSensorNames.first()};
        else if (item == "column")
            path = QStringList{text->fileName, text->columnTitles.first()};
        else
            path = QStringList{field->fileName};
        if (item == "series") {
            // The group label carries the preferred volume unit: take it from the tree.
            auto* tree = m_window->findChild<FilesDockWidget*>()->findChild<QTreeWidget*>();
            const QList<QTreeWidgetItem*> groups =
                tree->findItems("Sap flow volume", Qt::MatchStartsWith | Qt::MatchRecursive);
            QVERIFY(!groups.isEmpty());
            path[2] = groups.first()->text(0);
        }
        auto* filesWindow = m_window->findChild<FilesDockWidget*>();
        filesWindow->selectItem(path);
        QCOMPARE(files->selectedItemPath, path);
        field->sensorSettings(sensor)->currentModuleName = "flowRate";

        // Saved elsewhere through Save As, so the data files are stored by their new relative place.
        const QString saved = m_folder + "/selection.jxw";
        prompts.expectFile(Prompts::Kind::SaveFile, saved);
        QVERIFY(invokeBool("fileSaveAs"));
        m_window->clearProject();
        QCOMPARE(m_window->findChild<CentralWidget*>()->currentPageName(), QString("empty"));
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(files->selectedItemPath, path);
        QCOMPARE(filesWindow->selectedItemCount(), 1);
        QCOMPARE(m_window->findChild<CentralWidget*>()->currentPageName(), page);
        QCOMPARE(m_window->findChild<QMenu*>("m_menuExport")->isEnabled(), exportEnabled);
        // Every file, the other logger's import settings included, is written back as read,
        // and the sensors' data files were stored relative to the folder saved to.
        const QString again = m_folder + "/selection-again.jxw";
        QVERIFY(m_window->saveProject(again));
        QCOMPARE(readAll(again), readAll(saved));
    }

    // After a data-filter edit the next K-value edit fits the K-values again
    // and clears the mark; without one it does not fit them.
    void kValueEditRefitsOnlyAfterFilterEdit()
    {
        ScriptedPrompts prompts;
        File* file = Files::instance()->add(m_samples + "/sample1.csv");
        QVERIFY(file->load());
        file->calculate();
        const QString sensor = file->sensorNames.first();
        Settings* settings = file->sensorSettings(sensor);
        DataContainer* data = file->sensorData(sensor);
        QCOMPARE(settings->sensorKind, 0);
        QStringList log;
        const Recalculation recalculation({}, [&log](Recalculation::Stage stage, DataContainer* container) {
            log << QString::number(int(stage));
            Recalculation::runStage(stage, container);
        });
        data->recalculationRequired = true;
        recalculation.fromKValues(settings, data);
        QCOMPARE(log.first(), QString::number(int(Recalculation::Stage::KValues)));
        QVERIFY(!data->recalculationRequired);
        log.clear();
        recalculation.fromKValues(settings, data);
        QVERIFY(!log.contains(QString::number(int(Recalculation::Stage::KValues))));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Every shipped sample opens without a message, one after the other, the
    // previous project's sensors freed while the next one is read.
    void samplesOpen_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"sample1.jxw", "sample2.jxw", "sample3.jxw", "sample4.jxw", "sample5.jxw",
                                 "sample6.jxw", "sample7_dynagage.jxw", "sample8_tdp.jxw"})
            QTest::newRow(name) << name;
    }

    void samplesOpen()
    {
        QFETCH(QString, name);
        ScriptedPrompts prompts;
        const QString path = m_samples + "/" + name;
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(m_window->windowTitle(), "Corvane - " + path + " [*]");
        QVERIFY(!Files::instance()->fileNames().isEmpty());
        QVERIFY(!m_window->isWindowModified());
        m_window->openProject(m_samples + "/sample1.jxw");
    }

    // A project written by a system with other short formats, which its
    // Project element names, or naming none (then read with the program's
    // own), keeps the dates of its periods and filters; so does one whose
    // dates name their months in the system's language (under fa_IR, its
    // words and digits).
    void projectDateFormats_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<bool>("systemWords");
        QTest::newRow("none named") << QString() << QString() << false;
        QTest::newRow("AM and PM") << "MM/dd/yyyy"
                                   << "hh:mm:ss AP" << false;
        QTest::newRow("two-digit years") << "d.M.yy"
                                         << "H:mm:ss" << false;
        QTest::newRow("month names of the system") << "d MMMM yyyy"
                                                   << "HH:mm:ss" << true;
    }

    void projectDateFormats()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(bool, systemWords);
        ScriptedPrompts prompts;
        m_window->openProject(m_samples + "/sample1.jxw");
        File* file = Files::instance()->file(m_samples + "/sample1.csv");
        QVERIFY(file);
        const QString sensor = file->sensorNames.value(0);
        const QString stored = file->sensorSettings(sensor)->stream();
        QVERIFY(stored.contains("EndDateTime=\"17/06/2021 11:00:00\""));

        const QString path = m_samples + "/formats.jxw";
        write(path, withDateFormats(readAll(m_samples + "/sample1.jxw"), dateFormat, timeFormat,
                                    systemWords ? QLocale::system() : QLocale::c()));
        QCOMPARE(readAll(path).contains("17/06/2021 11:00:00"), dateFormat.isNull());
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        file = Files::instance()->file(m_samples + "/sample1.csv");
        QVERIFY(file);
        QCOMPARE(file->sensorSettings(sensor)->stream(), stored);
        QFile::remove(path);
    }

    // A stored page the sensor's kind does not have (a file edited by hand)
    // opens on the signals; a page it has is kept.
    void storedPage_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("TDP on K-values") << "sample8_tdp.jxw"
                                         << "kValues"
                                         << "rawSignals";
        QTest::newRow("Dynagage on flux density") << "sample7_dynagage.jxw"
                                                  << "fluxDensity"
                                                  << "rawSignals";
        QTest::newRow("TDP on flow rate") << "sample8_tdp.jxw"
                                          << "flowRate"
                                          << "flowRate";
        QTest::newRow("Dynagage on calculations") << "sample7_dynagage.jxw"
                                                  << "calculations"
                                                  << "calculations";
    }

    void storedPage()
    {
        QFETCH(QString, project);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QByteArray content = readAll(m_samples + "/" + project);
        const int at = content.indexOf("CurrentModuleName=\"");
        QVERIFY(at > 0);
        const int end = content.indexOf('"', at + 19);
        content.replace(at + 19, end - at - 19, stored.toUtf8());
        const QString path = m_samples + "/stored-page.jxw";
        write(path, content);
        ScriptedPrompts prompts;
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(m_window->findChild<CentralWidget*>()->currentPageName(), shown);
        QFile::remove(path);
    }

    // Opening another project frees the sensors of the last one; a pane
    // refreshed afterwards reads the blank pair, not a freed sensor.
    void panesForgetFreedSensors()
    {
        ScriptedPrompts prompts;
        m_window->openProject(m_samples + "/sample2.jxw");
        QVERIFY(!Files::instance()->selectedItemPath.isEmpty());
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(m_folder + "/nowhere.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        emit m_window->findChild<SettingsDockWidget*>()->updateContextGuiRequired();
        emit m_window->findChild<CentralWidget*>()->recalculateFromKValues();
        emit m_window->findChild<SettingsDockWidget*>()->recalculateFromFlowRate();
    }

    void badProjectFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not XML") << QByteArray("sap flow, but not a project\n") << "Error parsing file";
        QTest::newRow("cut inside an element")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\">\n"
                          "  <Files SelectedItemPath=\"\">\n    <File FileName=\"$(DOCUMENTSFOLDER)/Corvane/"
                          "samples/sample1.csv\">\n")
            << "Error parsing file";
        QTest::newRow("another program")
            << QByteArray("<?xml version=\"1.0\"?>\n<svg><rect width=\"3\"/></svg>\n")
            << "Error parsing file";
        QTest::newRow("empty") << QByteArray() << "Error parsing file";
    }

    // A project that does not read whole leaves an empty project without a
    // file name, so that a later Save cannot write half of it over the file.
    void badProjectFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_folder + "/bad.jxw";
        write(path, content);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY2(prompts.records().first().text.startsWith(message + ": \n\"" + path + "\"\n"),
                 qPrintable(prompts.records().first().text));
        QVERIFY(prompts.records().first().text.contains("\nAt line "));
        QCOMPARE(m_window->windowTitle(), QString("Corvane [*]"));
        QVERIFY(Files::instance()->fileNames().isEmpty());
        QCOMPARE(g_projectFileName, QString());
        QCOMPARE(readAll(path), content);
    }

    // A stored date-time that is not wholly a reading of the project's
    // format (text before, after or inside it; here too stray text naming a
    // pipe where "../../.." from the zone database's folder reaches it), or
    // an offset that is not wholly one, is damaged: the project is refused,
    // naming the value, and nothing is opened from the text. `value` is
    // written as the first period's BeginDateTime (${reading}: the reading
    // saved there).
    void damagedStoredDateTime_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        const QString fixed = "HH:mm:ss";
        QTest::newRow("stray path after the reading") << fixed << "${reading} ${path}"
                                                      << "BeginDateTime=\"";
        QTest::newRow("a zone after the reading") << fixed << "${reading} UTC"
                                                  << "BeginDateTime=\"";
        // A stored format is read without a zone section: the zone is text after the reading.
        QTest::newRow("a zone the format asks for") << "HH:mm:ss t"
                                                    << "${reading} UTC"
                                                    << "BeginDateTime=\"";
        QTest::newRow("a path the format asks for") << "HH:mm:ss t"
                                                    << "${reading} ${path}"
                                                    << "BeginDateTime=\"";
        // Text touching the reading, before or after it.
        for (const char* text :
             {"03/07/2010 03:20:00Z", "03/07/2010 03:20:00x", "03/07/2010 03:20:001",
              "03/07/2010 03:20:00+01:00", "03/07/2010 03:20:00../../etc/passwd", "x01/07/2021 12:00:00"})
            QTest::newRow(text) << fixed << text << QString("BeginDateTime=\"%1\"").arg(text);
        QTest::newRow("offset of one hour digit") << fixed << "${reading}\" BeginDateTimeOffset=\"+8:00"
                                                  << "BeginDateTimeOffset=";
        QTest::newRow("offset with a blank") << fixed << "${reading}\" BeginDateTimeOffset=\" +08:00"
                                             << "BeginDateTimeOffset=";
        QTest::newRow("offset of a day") << fixed << "${reading}\" BeginDateTimeOffset=\"+24:00"
                                         << "BeginDateTimeOffset=";
        QTest::newRow("junk offset") << fixed << "${reading}\" BeginDateTimeOffset=\"${path}"
                                     << "BeginDateTimeOffset=";
        QTest::newRow("text inside an offset") << fixed << "${reading}\" BeginDateTimeOffset=\"+08:00x00"
                                               << "BeginDateTimeOffset=\"+08:00x00\"";
        QTest::newRow("offset of 7 characters") << fixed << "${reading}\" BeginDateTimeOffset=\"+08:00x"
                                                << "BeginDateTimeOffset=\"+08:00x\"";
        QTest::newRow("offset of 8 characters") << fixed << "${reading}\" BeginDateTimeOffset=\"+08:00:0"
                                                << "BeginDateTimeOffset=\"+08:00:0\"";
        QTest::newRow("minutes of an offset past 59") << fixed << "${reading}\" BeginDateTimeOffset=\"+05:60"
                                                      << "BeginDateTimeOffset=\"+05:60\"";
        QTest::newRow("seconds of an offset past 59")
            << fixed << "${reading}\" BeginDateTimeOffset=\"+09:18:60"
            << "BeginDateTimeOffset=\"+09:18:60\"";
        // A value past a line's width is named by its start, never by half
        // of a character.
        QTest::newRow("a character across the line's width")
            << fixed << "${reading} " + QString(59, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80 and more")
            << QString(59, 'x') + "...\"";
        // A sound date with a time of day the clock never shows.
        for (const char* text : {"01/06/2021 24:00:00", "01/06/2021 12:60:00", "01/06/2021 12:00:60"})
            QTest::newRow(text) << fixed << text << QString("BeginDateTime=\"%1\"").arg(text);
        // A pass that is neither 1 nor 2 (nor empty) would be read as the first.
        for (const char* pass : {"x", "3", "0", "-1", " 2", "2x"})
            QTest::newRow(qPrintable(QString("pass %1").arg(pass)))
                << fixed << QString("${reading}\" BeginDateTimePass=\"%1").arg(pass)
                << QString("BeginDateTimePass=\"%1\"").arg(pass);
    }

    void damagedStoredDateTime()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QTemporaryDir folder(QDir::tempPath() + "/zt-XXXXXX");
        QVERIFY(folder.isValid());
        const WatchedPipe pipe(folder.filePath("z"));
        QVERIFY(pipe.made());
        value.replace("${path}", "../../.." + QDir::cleanPath(folder.filePath("z")));
        const QString dataPath = m_folder + "/damaged.csv";
        QFile::remove(dataPath);
        QVERIFY(QFile::copy(m_samples + "/sample1.csv", dataPath));
        const QString projectPath = m_folder + "/damaged.jxw";
        {
            ScriptedPrompts prompts;
            QVERIFY(Files::instance()->add(dataPath)->load());
            QVERIFY(m_window->saveProject(projectPath));
            m_window->clearProject();
        }
        QByteArray project = readAll(projectPath);
        const QRegularExpression begin("BeginDateTime=\"([^\"]*)");
        const QRegularExpressionMatch match = begin.match(QString::fromUtf8(project));
        QVERIFY(match.hasMatch());
        value.replace("${reading}", match.captured(1));
        project.replace(match.captured(0).toUtf8(), ("BeginDateTime=\"" + value).toUtf8());
        project.replace("TimeFormat=\"HH:mm:ss\"", ("TimeFormat=\"" + timeFormat + '"').toUtf8());
        write(projectPath, project);

        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(projectPath);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(!pipe.opened());
        const QString text = prompts.records().first().text;
        QVERIFY2(text.startsWith("Error parsing file: \n\"" + projectPath + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY(Files::instance()->fileNames().isEmpty());
        QCOMPARE(g_projectFileName, QString());
    }

    // A stored two-digit year is the year it stands for before its date is
    // checked: 29/02/00 is a day of 2000 (1900 had none), and a project that
    // stores it opens with it.
    void storedTwoDigitYear()
    {
        const QString dataPath = m_folder + "/twodigits.csv";
        QFile::remove(dataPath);
        QVERIFY(QFile::copy(m_samples + "/sample1.csv", dataPath));
        const QString projectPath = m_folder + "/twodigits.jxw";
        {
            ScriptedPrompts prompts;
            QVERIFY(Files::instance()->add(dataPath)->load());
            QVERIFY(m_window->saveProject(projectPath));
            m_window->clearProject();
        }
        QString project = QString::fromUtf8(withDateFormats(readAll(projectPath), "dd/MM/yy", "HH:mm:ss"));
        const QRegularExpression begin("BeginDateTime=\"[^\"]*\"");
        QVERIFY(project.contains(begin));
        project.replace(project.indexOf(begin), begin.match(project).capturedLength(),
                        "BeginDateTime=\"29/02/00 12:00:00\"");
        write(projectPath, project.toUtf8());

        ScriptedPrompts prompts;
        m_window->openProject(projectPath);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(g_projectFileName, projectPath);
        const File* file = Files::instance()->file(dataPath);
        QVERIFY(file);
        const QString stored = file->sensorSettings(file->sensorNames.value(0))->stream();
        QVERIFY2(stored.contains("BeginDateTime=\"29/02/2000 12:00:00\""), qPrintable(stored));
    }

    // A stored format's quotes are walked as the toolkit walks them, so a
    // zone section hidden behind a backslashed quote is found: opening the
    // project reads no file named by the text of a stored date-time, and
    // either opens it or refuses it as damaged. A quote never closed makes
    // the project damaged, naming the format.
    void storedFormatQuotesOpenNothing_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readable");
        QTest::newRow("backslashed quote before a zone") << "HH:mm:ss '\\'x.prevwif't"
                                                         << "BeginDateTime"
                                                         << "01/06/2021 00:00:00 'x.prevwif${path}" << true;
        QTest::newRow("quoted backslashed quote before a zone") << "HH:mm:ss'\\'' t"
                                                                << "XAxisMinimum"
                                                                << "01/06/2024 12:00:00' ${path}" << true;
        QTest::newRow("a quote quoted alone") << "HH:mm:ss '\\'' t"
                                              << "BeginDateTime"
                                              << "01/06/2021 00:00:00 ' ${path}" << true;
        QTest::newRow("four quotes") << "HH:mm:ss '''' t"
                                     << "BeginDateTime"
                                     << "01/06/2021 00:00:00 '' ${path}" << true;
        QTest::newRow("backslashed quote opening") << "HH:mm:ss \\'t"
                                                   << "BeginDateTime"
                                                   << "01/06/2021 00:00:00 \\${path}" << false;
        QTest::newRow("quote never closed") << "HH:mm:ss 't"
                                            << "BeginDateTime"
                                            << "01/06/2021 00:00:00 ${path}" << false;
    }

    void storedFormatQuotesOpenNothing()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(bool, readable);
        // A path of characters the format holds: a reader that refuses a
        // text of others at once would not reach the pipe.
        QDir folder("/tmp/prevwif-" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(folder.mkpath("."));
        const auto removed = qScopeGuard([&folder] { folder.removeRecursively(); });
        const WatchedPipe pipe(folder.filePath("f"));
        QVERIFY(pipe.made());
        value.replace("${path}", "../../.." + folder.filePath("f"));
        QVERIFY(QFile::copy(m_samples + "/sample1.csv", folder.filePath("sample1.csv")));
        QByteArray project = readAll(m_samples + "/sample1.jxw");
        QVERIFY(project.contains("TimeFormat=\"HH:mm:ss\""));
        project.replace("TimeFormat=\"HH:mm:ss\"",
                        ("TimeFormat=\"" + timeFormat.toHtmlEscaped() + '"').toUtf8());
        const QString first =
            QRegularExpression(attribute + "=\"([^\"]*)\"").match(QString::fromUtf8(project)).captured(0);
        QVERIFY(!first.isEmpty());
        project.replace(first.toUtf8(), (attribute + "=\"" + value.toHtmlEscaped() + '"').toUtf8());
        const QString projectPath = folder.filePath("quotes.jxw");
        write(projectPath, project);

        ScriptedPrompts prompts;
        m_window->openProject(projectPath);
        QVERIFY(!pipe.opened());
        // Opened without a word, or refused as damaged.
        QVERIFY(prompts.records().size() <= 1);
        const bool refused = prompts.records().size() == 1;
        if (refused) {
            const QString text = prompts.records().first().text;
            QVERIFY2(text.startsWith("Error parsing file: \n\"" + projectPath + "\"\n"), qPrintable(text));
            QVERIFY2(readable || text.contains("TimeFormat=\"" + timeFormat + '"'), qPrintable(text));
        }
        QCOMPARE(refused, g_projectFileName.isEmpty());
        QVERIFY(readable || refused);
        m_window->clearProject();
    }

    // A stored date is checked and read by the date reader, in the
    // project's DateFormat without its zone section (a stored value's clock
    // is its pass or offset): a date with an hour where the format has hour
    // letters (text to a date, as the toolkit's date writer leaves them), or
    // with the text the toolkit writes for a zone, refuses the project,
    // naming the value. What the program writes for a date in such a format
    // opens and is saved back; so is every other stored value the program
    // writes in the same formats. `axisMinimum` is stored as the first axis
    // minimum (${written}: 7 March 2021 as the program writes it).
    void storedDateReadAsADate_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("axisMinimum");
        QTest::addColumn<bool>("opens");
        QTest::newRow("hour letters, as written") << "dd/MM/yyyy HH"
                                                  << "mm:ss"
                                                  << "${written}" << true;
        QTest::newRow("hour letters, with an hour") << "dd/MM/yyyy HH"
                                                    << "mm:ss"
                                                    << "07/03/2021 13" << false;
        QTest::newRow("a zone, as written") << "dd/MM/yyyy t"
                                            << "HH:mm:ss"
                                            << "${written}" << true;
        QTest::newRow("a zone, the reading alone") << "dd/MM/yyyy t"
                                                   << "HH:mm:ss"
                                                   << "07/03/2021" << true;
        QTest::newRow("a zone, written as text") << "dd/MM/yyyy t"
                                                 << "HH:mm:ss"
                                                 << "07/03/2021 t" << false;
        QTest::newRow("a zone in the time format") << "dd/MM/yyyy"
                                                   << "HH:mm:ss t"
                                                   << "${written}" << true;
    }

    void storedDateReadAsADate()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, axisMinimum);
        QFETCH(bool, opens);
        const QString base = m_samples + "/base.jxw";
        const QString path = m_samples + "/formats.jxw";
        const QString again = m_samples + "/again.jxw";
        const auto removed = qScopeGuard([=] {
            for (const QString& made : {base, path, again})
                QFile::remove(made);
        });
        {
            ScriptedPrompts prompts;
            m_window->openProject(m_samples + "/sample1.jxw");
            QVERIFY(m_window->saveProject(base));
            m_window->clearProject();
            VERIFY_PROMPTS_DONE(prompts);
        }
        const QByteArray saved = readAll(base);
        QVERIFY(saved.contains("XAxisMinimum=\"\""));
        axisMinimum.replace("${written}", Xml::dateText(QDate(2021, 3, 7), dateFormat));
        const QByteArray project =
            withAxisMinimum(inProgramFormats(saved, dateFormat, timeFormat), axisMinimum);
        QVERIFY(!project.isEmpty());
        write(path, project);

        ScriptedPrompts prompts;
        if (!opens)
            prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        if (!opens) {
            const QString text = prompts.records().first().text;
            QVERIFY2(text.startsWith("Error parsing file: \n\"" + path + "\"\n"), qPrintable(text));
            QVERIFY2(text.contains("XAxisMinimum=\"" + axisMinimum + '"'), qPrintable(text));
            QCOMPARE(g_projectFileName, QString());
            return;
        }
        QVERIFY(m_window->saveProject(again));
        QCOMPARE(QString::fromUtf8(readAll(again)), QString::fromUtf8(withAxisMinimum(saved, "07/03/2021")));
    }

    // A stored date that is not wholly a date of the project's format (a K-
    // value day's, an axis limit's) is damaged: the project is refused,
    // naming it. `element` is put first in the first period.
    void damagedStoredDateRefused_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("axisMinimum");
        QTest::addColumn<QString>("named");
        QTest::newRow("a K-value day's first date")
            << "<KValuePeriod WindowSize=\"1\" BeginDate=\"31/12/1994x\" "
               "EndDate=\"31/12/1994\"/>"
            << ""
            << "BeginDate=\"31/12/1994x\"";
        QTest::newRow("a K-value day's last date")
            << "<KValuePeriod WindowSize=\"1\" BeginDate=\"31/12/1994\" "
               "EndDate=\"32/12/1994\"/>"
            << ""
            << "EndDate=\"32/12/1994\"";
        QTest::newRow("a single day") << "<SingleDay Date=\"1/12/1994\"/>"
                                      << ""
                                      << "Date=\"1/12/1994\"";
        QTest::newRow("an axis limit") << ""
                                       << "31/12/1994 00:00:00"
                                       << "XAxisMinimum=\"31/12/1994 00:00:00\"";
    }

    void damagedStoredDateRefused()
    {
        QFETCH(QString, element);
        QFETCH(QString, axisMinimum);
        QFETCH(QString, named);
        const QString path = m_samples + "/damaged.jxw";
        const auto removed = qScopeGuard([path] { QFile::remove(path); });
        {
            ScriptedPrompts prompts;
            m_window->openProject(m_samples + "/sample1.jxw");
            QVERIFY(m_window->saveProject(path));
            m_window->clearProject();
            VERIFY_PROMPTS_DONE(prompts);
        }
        QByteArray project = withAxisMinimum(readAll(path), axisMinimum);
        const int period = project.indexOf("<Period ");
        QVERIFY(period > 0);
        project.insert(project.indexOf('>', period) + 1, element.toUtf8());
        write(path, project);

        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().first().text;
        QVERIFY2(text.startsWith("Error parsing file: \n\"" + path + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY(Files::instance()->fileNames().isEmpty());
    }

    // A format the project stores that the reader cannot read (a quote never
    // closed), the project's own or a data file's layout, refuses the
    // project, naming it, rather than opening with every date read in it
    // refused. The format is the first `attribute` of the element that
    // holds `within`, with a quote added.
    void unreadableStoredFormatRefused_data()
    {
        QTest::addColumn<QString>("within");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("DateFormat") << "<Project "
                                    << "DateFormat";
        QTest::newRow("TimeFormat") << "<Project "
                                    << "TimeFormat";
        const QString layout = "DateTimeDateFormat=\"yyyy-MM-dd\"";
        for (const char* attribute :
             {"DateTimeDateFormat", "DateTimeTimeFormat", "DateOnlyDateFormat", "TimeOnlyTimeFormat"})
            QTest::newRow(attribute) << layout << attribute;
    }

    void unreadableStoredFormatRefused()
    {
        QFETCH(QString, within);
        QFETCH(QString, attribute);
        QString project = QString::fromUtf8(readAll(m_samples + "/sample6.jxw"));
        const int holder = project.indexOf(within);
        QVERIFY(holder >= 0);
        const int element = project.lastIndexOf('<', holder);
        const QRegularExpressionMatch format =
            QRegularExpression(' ' + attribute + "=\"([^\"]*)\"").match(project, element);
        QVERIFY(format.hasMatch());
        QVERIFY(format.capturedStart() < project.indexOf('>', element));
        const QString unreadable = format.captured(1) + "'";
        project.insert(format.capturedEnd(1), "&apos;");
        const QString path = m_samples + "/unreadable.jxw";
        write(path, project.toUtf8());
        const auto removed = qScopeGuard([path] { QFile::remove(path); });
        refusedNaming(path, attribute + "=\"" + unreadable + '"');
    }

    // A project that stores an empty date or time format of its own, or one
    // of blanks only, would read no stored date: it is refused, naming the
    // empty format.
    void emptyProjectFormatRefused_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("format");
        QTest::newRow("DateFormat") << "DateFormat"
                                    << "";
        QTest::newRow("TimeFormat") << "TimeFormat"
                                    << "";
        QTest::newRow("DateFormat of blanks") << "DateFormat"
                                              << "  ";
        QTest::newRow("TimeFormat of a blank") << "TimeFormat"
                                               << " ";
    }

    void emptyProjectFormatRefused()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, format);
        QString project = QString::fromUtf8(readAll(m_samples + "/sample6.jxw"));
        const QRegularExpression stored("<Project [^>]*\\K " + attribute + "=\"[^\"]*\"");
        QVERIFY(project.contains(stored));
        project.replace(stored, " " + attribute + "=\"" + format + '"');
        const QString path = m_samples + "/emptyformat.jxw";
        write(path, project.toUtf8());
        const auto removed = qScopeGuard([path] { QFile::remove(path); });
        refusedNaming(path,
                      attribute + "=\"" + format + "\" is no format a date or time is read in: it is empty");
    }

    // A data file's layout stored with a format that it reads every row
    // with and no row can be read in (empty, blanks only, two zones) is
    // refused, naming it: in one column only the time format may be empty,
    // the date format then holding the whole stamp with its time of day. A format no layout reads with is
    // kept as it is, and the project opens with its rows. The changes are made to the layout of the sample's
    // weather file (dates and times in two columns).
    void emptyLayoutFormat_data()
    {
        QTest::addColumn<QStringList>("changes"); // attribute, value, attribute, value...
        QTest::addColumn<QString>("refused");     // the attribute named; empty: opens
        QTest::addColumn<bool>("rowsRead");
        QTest::newRow("unused date-only format") << QStringList{"DateOnlyDateFormat", ""} << "" << true;
        QTest::newRow("unused time-only format of blanks")
            << QStringList{"TimeOnlyTimeFormat", "  "} << "" << true;
        QTest::newRow("two columns, the time")
            << QStringList{"DateTimeTimeFormat", ""} << "DateTimeTimeFormat" << false;
        QTest::newRow("two columns, the date of blanks")
            << QStringList{"DateTimeDateFormat", "  "} << "DateTimeDateFormat" << false;
        QTest::newRow("one column, the time, a date without a time of day")
            << QStringList{"DateTimeTimeColumn", "1", "DateTimeTimeFormat", ""} << "DateTimeTimeFormat"
            << false;
        QTest::newRow("one column, the time, a date with a time of day")
            << QStringList{"DateTimeTimeColumn", "1", "DateTimeDateFormat", "yyyy-MM-dd HH:mm",
                           "DateTimeTimeFormat", ""}
            << "" << false;
        QTest::newRow("dates only, two zones")
            << QStringList{"TimeFormat", "1", "DateOnlyDateFormat", "yyyy-MM-dd t t"} << "DateOnlyDateFormat"
            << false;
        QTest::newRow("dates only") << QStringList{"TimeFormat", "1", "DateOnlyDateFormat", ""}
                                    << "DateOnlyDateFormat" << false;
        QTest::newRow("times only") << QStringList{"TimeFormat", "2", "TimeOnlyTimeFormat", ""}
                                    << "TimeOnlyTimeFormat" << false;
    }

    void emptyLayoutFormat()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, refused);
        QFETCH(bool, rowsRead);
        QString project = QString::fromUtf8(readAll(m_samples + "/sample6.jxw"));
        const int element = project.lastIndexOf('<', project.indexOf("DateTimeDateFormat=\"yyyy-MM-dd\""));
        QVERIFY(element >= 0);
        const int end = project.indexOf('>', element);
        QString layout = project.mid(element, end - element);
        for (int i = 0; i + 1 < changes.size(); i += 2) {
            const QRegularExpression attribute(' ' + changes[i] + "=\"[^\"]*\"");
            QVERIFY2(layout.contains(attribute), qPrintable(changes[i]));
            layout.replace(attribute, ' ' + changes[i] + "=\"" + changes[i + 1] + '"');
        }
        project.replace(element, end - element, layout);
        const QString path = m_samples + "/emptylayoutformat.jxw";
        write(path, project.toUtf8());
        const auto removed = qScopeGuard([path] { QFile::remove(path); });
        if (!refused.isEmpty()) {
            const int named = changes.indexOf(refused);
            const QString why = refused == "DateTimeTimeFormat" && changes.contains("DateTimeTimeColumn")
                                    ? "it is empty, and the date format \"yyyy-MM-dd\" reads no time of day"
                                : changes[named + 1].contains('t')
                                    ? "a row names one time zone, and it holds more than one \"t\""
                                    : "it is empty";
            refusedNaming(path, refused + "=\"" + changes[named + 1] +
                                    "\" is no format a date or time is read in: " + why);
            return;
        }
        // Opened (in one column the weather file's rows are refused on loading).
        ScriptedPrompts prompts;
        m_window->openProject(path);
        QCOMPARE(g_projectFileName, path);
        // A file of a project being opened is kept, whether it reads rows or not.
        File* weather = Files::instance()->file(m_samples + "/sample6_nonqelt.txt");
        QVERIFY(weather);
        QCOMPARE(!weather->dateTimes.isEmpty(), rowsRead);
        if (rowsRead)
            VERIFY_PROMPTS_DONE(prompts);
    }

    // A data file's date and time formats, read together, name one time
    // zone: a project that stores them with more than one "t" between them
    // is refused, naming both; one zone opens.
    void twoZonesInALayoutRefused_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a zone in each") << "yyyy-MM-dd t"
                                        << "HH:mm t" << true;
        QTest::newRow("two in the date") << "t yyyy-MM-dd t"
                                         << "HH:mm" << true;
        QTest::newRow("one zone") << "yyyy-MM-dd"
                                  << "HH:mm t" << false;
        QTest::newRow("one zone of four letters") << "yyyy-MM-dd"
                                                  << "HH:mm tttt" << false;
    }

    void twoZonesInALayoutRefused()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(bool, refused);
        QString project = QString::fromUtf8(readAll(m_samples + "/sample6.jxw"));
        const QString stored = "DateTimeDateFormat=\"yyyy-MM-dd\"";
        const int at = project.indexOf(stored);
        QVERIFY(at >= 0);
        project.replace(at, stored.size(), "DateTimeDateFormat=\"" + dateFormat + '"');
        const QString storedTime = "DateTimeTimeFormat=\"HH:mm\"";
        const int timeAt = project.indexOf(storedTime, at);
        QVERIFY(timeAt > at && timeAt < project.indexOf('>', at));
        project.replace(timeAt, storedTime.size(), "DateTimeTimeFormat=\"" + timeFormat + '"');
        const QString path = m_samples + "/twozones.jxw";
        write(path, project.toUtf8());
        const auto removed = qScopeGuard([path] { QFile::remove(path); });
        if (refused) {
            refusedNaming(path, QString("DateTimeDateFormat=\"%1\" and DateTimeTimeFormat=\"%2\"")
                                    .arg(dateFormat, timeFormat));
            return;
        }
        // Opened (its rows may be refused on loading: they name no zone).
        ScriptedPrompts prompts;
        m_window->openProject(path);
        QCOMPARE(g_projectFileName, path);
    }

    void missingProjectFile()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(m_folder + "/nowhere.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().first().text.startsWith("Cannot open file: \n\"" + m_folder +
                                                          "/nowhere.jxw\"\n"));
        QCOMPARE(m_window->windowTitle(), QString("Corvane [*]"));
    }

    // A project path that names a pipe (which would hold the open until
    // something writes into it), a device (read for ever) or a folder is
    // refused without being read, as a missing file is.
    void projectMustBeARegularFile_data() { addNotRegularRows(); }

    void projectMustBeARegularFile()
    {
        QFETCH(QString, what);
        QString path = m_folder + "/site.jxw";
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        if (what == "folder")
            QDir(path).removeRecursively();
        QCOMPARE(prompts.records().first().text,
                 "Cannot open file: \n\"" + path +
                     "\"\nNot a regular file (a folder, a device, a pipe or a socket holds no data).");
        QVERIFY(!pipe || !pipe->opened());
        QCOMPARE(m_window->windowTitle(), QString("Corvane [*]"));
        QCOMPARE(g_projectFileName, QString());
    }

    // A project naming a data file that is gone still opens; the file stays listed.
    void goneDataFile()
    {
        const QString path = m_folder + "/gone.jxw";
        write(path,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\" "
              "DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n  <Files SelectedItemPath=\"\">\n"
              "    <File FileName=\"$(PROJECTFOLDER)/gone.csv\">\n    </File>\n  </Files>\n</Project>\n");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist")
            .expectFile(Prompts::Kind::OpenFile, QString())
            .expect(Prompts::Kind::Critical, "Problem loading data file");
        m_window->openProject(path);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().first().text.contains("gone.csv"));
        QCOMPARE(m_window->windowTitle(), "Corvane - " + path + " [*]");
        QCOMPARE(Files::instance()->fileNames(), QStringList{m_folder + "/gone.csv"});
    }

    void saveAsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "trial"
                                      << "trial.jxw";
        QTest::newRow("capitals") << "trial.JXW"
                                  << "trial.JXW";
        QTest::newRow("inside the name") << "trial.jxw.old"
                                         << "trial.jxw.old";
    }

    void saveAsName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::SaveFile, m_folder + "/" + typed);
        QVERIFY(invokeBool("fileSaveAs"));
        VERIFY_PROMPTS_DONE(prompts);
        // A project without a file starts the dialog in the program's documents folder.
        QCOMPARE(prompts.records().first().title, QString("Save JXW project as"));
        QCOMPARE(prompts.records().first().text, g_documentsFolder + "/Corvane");
        QCOMPARE(prompts.records().first().details, QString("JXW project files( *.jxw )"));
        QVERIFY(QFile::exists(m_folder + "/" + saved));
        QCOMPARE(g_projectFileName, m_folder + "/" + saved);
        QCOMPARE(g_projectFolder, m_folder);
    }

    // A sensor stores a data file beside the project by its bare name once the
    // project was read from or saved to that folder; before that, and when the
    // project goes to another folder, by its full path.
    void storedDataFileName()
    {
        const QString folder = m_folder + "/beside";
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/sample1.csv");
        QVERIFY(QFile::copy(m_samples + "/sample1.csv", folder + "/sample1.csv"));
        ScriptedPrompts prompts;
        QVERIFY(Files::instance()->add(folder + "/sample1.csv")->load());
        const QByteArray full = "DataFileName=\"$(DOCUMENTSFOLDER)/projects/beside/sample1.csv\"";
        const QByteArray bare = "DataFileName=\"sample1.csv\"";
        prompts.expectFile(Prompts::Kind::SaveFile, folder + "/p.jxw");
        QVERIFY(invokeBool("fileSaveAs"));
        QVERIFY(readAll(folder + "/p.jxw").contains(full));
        QVERIFY(invokeBool("fileSave"));
        QVERIFY(readAll(folder + "/p.jxw").contains(bare));
        m_window->openProject(folder + "/p.jxw");
        prompts.expectFile(Prompts::Kind::SaveFile, folder + "/again.jxw");
        QVERIFY(invokeBool("fileSaveAs"));
        QVERIFY(readAll(folder + "/again.jxw").contains(bare));
        prompts.expectFile(Prompts::Kind::SaveFile, m_folder + "/elsewhere.jxw");
        QVERIFY(invokeBool("fileSaveAs"));
        QVERIFY(readAll(m_folder + "/elsewhere.jxw").contains(full));
        VERIFY_PROMPTS_DONE(prompts);
        // A named project's Save As starts at its file.
        QCOMPARE(prompts.records().at(1).text, folder + "/p.jxw");
    }

    // A save that cannot write is reported, and Save As keeps the old name and folder.
    void saveFailure()
    {
        QVERIFY(m_window->saveProject(m_folder + "/kept.jxw"));
        m_window->setWindowModified(true);
        const QString blocked = m_folder + "/kept.jxw/inside.jxw"; // a file, not a folder
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::SaveFile, blocked)
            .expect(Prompts::Kind::Warning, "Save JXW project file");
        QVERIFY(!invokeBool("fileSaveAs"));
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().last().text.startsWith("Cannot write file: \n\"" + blocked + "\"\n"));
        QCOMPARE(prompts.records().last().buttons, Prompts::Buttons(Prompts::Ok));
        QCOMPARE(g_projectFileName, m_folder + "/kept.jxw");
        QCOMPARE(g_projectFolder, m_folder);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->windowTitle(), "Corvane - " + m_folder + "/kept.jxw [*]");
    }

    // A project saved over a pipe or a folder is refused before anything is
    // written (a pipe would otherwise be replaced, or hold the program), as
    // opening one is; the project keeps its name.
    void saveRefusesSpecialPlace_data() { addNotRegularRows(false); }

    void saveRefusesSpecialPlace()
    {
        QFETCH(QString, what);
        QString path = m_folder + "/special.jxw";
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path);
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::SaveFile, path)
            .expect(Prompts::Kind::Warning, "Save JXW project file");
        QVERIFY(!invokeBool("fileSaveAs"));
        VERIFY_PROMPTS_DONE(prompts);
        const bool untouched = what == "pipe" ? !QFileInfo(path).isFile() : QFileInfo(path).isDir();
        if (what == "folder")
            QDir(path).removeRecursively();
        QCOMPARE(prompts.records().last().text,
                 "Cannot write file: \n\"" + path +
                     "\"\nNot a regular file (a folder, a device, a pipe or a socket holds no data).");
        QVERIFY(!pipe || !pipe->opened());
        QVERIFY(untouched);
        QCOMPARE(g_projectFileName, QString());
    }

    // Newest first, at most four, each entry opening the path of its status tip.
    void recentProjects()
    {
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            paths << m_folder + QString("/recent%1/p.jxw").arg(i);
            QDir().mkpath(m_folder + QString("/recent%1").arg(i));
            write(paths.last(), EmptyProject);
        }
        auto* recent = m_window->findChild<QMenu*>("m_recentMenu");
        const auto tips = [recent] {
            QStringList list;
            for (QAction* action : recent->actions())
                list << action->statusTip();
            return list;
        };
        ScriptedPrompts prompts;
        for (const QString& path : paths)
            m_window->openProject(path);
        QCOMPARE(tips(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
        QCOMPARE(recent->actions().first()->text(), QString("p.jxw"));
        QCOMPARE(recent->actions().first()->toolTip(), paths[4]);
        m_window->openProject(paths[4]);
        QCOMPARE(tips(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
        recent->actions().at(2)->trigger();
        QCOMPARE(g_projectFileName, paths[2]);
        QCOMPARE(tips(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
        // File > Open then starts in the folder of the project opened from Recent.
        prompts.expectFile(Prompts::Kind::OpenFile, QString());
        m_window->findChild<QAction*>("m_actionOpen")->trigger();
        QCOMPARE(prompts.records().last().text, m_folder + "/recent2");
        VERIFY_PROMPTS_DONE(prompts);
    }

    // File > Open asks for a project and opens it; a cancelled dialog changes nothing.
    void openFromMenu()
    {
        const QString path = m_folder + "/menu/opened.jxw";
        QDir().mkpath(m_folder + "/menu");
        write(path, EmptyProject);
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::OpenFile, path).expectFile(Prompts::Kind::OpenFile, QString());
        m_window->findChild<QAction*>("m_actionOpen")->trigger();
        QCOMPARE(m_window->windowTitle(), "Corvane - " + path + " [*]");
        m_window->findChild<QAction*>("m_actionOpen")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().title, QString("Open JXW project"));
        QCOMPARE(prompts.records().first().details, QString("JXW project files( *.jxw )"));
        // The next Open starts in the folder of the project opened last.
        QCOMPARE(prompts.records().last().text, m_folder + "/menu");
        QCOMPARE(g_projectFileName, path);
    }

    // New with unsaved changes: Cancel keeps the project, No clears it and asks for a name.
    void newProject()
    {
        QVERIFY(m_window->saveProject(m_folder + "/current.jxw"));
        m_window->setWindowModified(true);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Project modified", Prompts::Cancel);
        QMetaObject::invokeMethod(m_window, "fileNew");
        QCOMPARE(g_projectFileName, m_folder + "/current.jxw");
        prompts.expect(Prompts::Kind::Question, "Project modified", Prompts::No)
            .expectFile(Prompts::Kind::SaveFile, QString());
        QMetaObject::invokeMethod(m_window, "fileNew");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(g_projectFileName, QString());
        QCOMPARE(m_window->windowTitle(), QString("Corvane [*]"));
        QVERIFY(!m_window->isWindowModified());
    }

    // A record's periods and K-values come back when its project is opened
    // again: its period is stored at the instants of its first and last rows,
    // before 1970 and in the second pass of the repeated hour too.
    void periodsAndKValuesSurviveReopening_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("firstReading");
        QTest::addColumn<QString>("firstInstant");
        // A machine the project is opened and saved on in between, untouched.
        QTest::addColumn<QByteArray>("savedOn");
        QTest::newRow("London 1960, summer time")
            << QByteArray("Europe/London") << QDateTime(QDate(1960, 7, 1), QTime(0, 0), Qt::UTC)
            << "1960-06-30T23:00:00Z" << QByteArray();
        QTest::newRow("Berlin, from the second pass of the repeated hour")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC)
            << "2024-10-27T01:30:00Z" << QByteArray();
        for (const char* machine : {"America/New_York", "UTC"})
            QTest::addRow("Berlin, from the second pass, saved in %s", machine)
                << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC)
                << "2024-10-27T01:30:00Z" << QByteArray(machine);
        QTest::newRow("1916 under UTC")
            << QByteArray("UTC") << QDateTime(QDate(1916, 6, 1), QTime(0, 0), Qt::UTC)
            << "1916-06-01T00:00:00Z" << QByteArray();
        QTest::newRow("London 2021") << QByteArray("Europe/London")
                                     << QDateTime(QDate(2021, 7, 1), QTime(0, 0), Qt::UTC)
                                     << "2021-06-30T23:00:00Z" << QByteArray();
    }
    void periodsAndKValuesSurviveReopening()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, firstReading);
        QFETCH(QByteArray, savedOn);
        const LocalZone local(zone);
        // sample1's logger and readings, every 10 minutes for two days from
        // `firstReading` (the clock's reading, held as UTC).
        const QList<QByteArray> lines = readAll(m_samples + "/sample1.csv").split('\n');
        QVERIFY(lines.size() > 4 + 288);
        QByteArray text;
        for (int i = 0; i < 4; ++i)
            text += lines.at(i) + '\n';
        for (int i = 0; i < 288; ++i)
            text += QLocale::c().toString(firstReading.addSecs(600 * i), "dd/MM/yyyy,HH:mm:ss").toLatin1() +
                    ',' + lines.at(4 + i).split(',').mid(2).join(',') + '\n';
        const QString dataPath =
            m_folder + "/record-" +
            QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]"), "_") +
            ".csv";
        write(dataPath, text);

        ScriptedPrompts prompts;
        Files* files = Files::instance();
        File* file = files->add(dataPath);
        QVERIFY(file->load());
        const QString sensor = file->sensorNames.first();
        const auto instant = [](const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); };
        {
            Period* period = file->sensorSettings(sensor)->periods.current();
            QVERIFY(period);
            QTEST(instant(period->beginDateTime), "firstInstant");
            period->kValue(0)->type = KValueType::Manual;
            period->kValue(0)->manualValue = 0.75;
            period->kValuesBasedOn = KValuesBasis::MovingWindow;
            period->setKValuesWindowSize(1);
            KValuePeriod* day = period->kValuePeriod(firstReading.date().addDays(1));
            QVERIFY(day);
            day->kValue(1)->type = KValueType::Manual;
            day->kValue(1)->manualValue = 1.5;
            // A filter over the record's first 20 minutes.
            file->sensorSettings(sensor)->dataFilters.append(new DataFilterRemoveData(
                period->beginDateTime, period->beginDateTime.addSecs(1200), DataFilterRemoveData::All));
        }
        const QString projectPath = dataPath + ".jxw";
        QVERIFY(m_window->saveProject(projectPath));
        m_window->clearProject();
        if (!savedOn.isEmpty()) {
            const LocalZone elsewhere(savedOn);
            m_window->openProject(projectPath);
            QVERIFY(m_window->saveProject(projectPath));
            m_window->clearProject();
        }
        m_window->openProject(projectPath);
        VERIFY_PROMPTS_DONE(prompts);

        file = files->file(dataPath);
        QVERIFY(file);
        Settings* settings = file->sensorSettings(sensor);
        QCOMPARE(settings->periods.periods.size(), 1);
        Period* period = settings->periods.current();
        QVERIFY(period);
        QTEST(instant(period->beginDateTime), "firstInstant");
        QCOMPARE(instant(period->endDateTime), instant(file->sensorData(sensor)->dateTimes().last()));
        QCOMPARE(settings->dataFilters.size(), 1);
        const DataFilter* filter = settings->dataFilters.first();
        QTEST(instant(filter->beginDateTime), "firstInstant");
        QCOMPARE(filter->beginDateTime.secsTo(filter->endDateTime), 1200);
        QCOMPARE(period->kValue(0)->type, int(KValueType::Manual));
        QCOMPARE(period->kValue(0)->manualValue, 0.75);
        QCOMPARE(period->kValuesBasedOn, int(KValuesBasis::MovingWindow));
        KValuePeriod* day = period->kValuePeriod(firstReading.date().addDays(1));
        QVERIFY(day);
        QCOMPARE(day->kValue(1)->type, int(KValueType::Manual));
        QCOMPARE(day->kValue(1)->manualValue, 1.5);
        m_window->clearProject();
    }

    // A K-value a project keeps for a date the clock never shows (Kiritimati
    // skipped 31 December 1994) applies to no reading there, and a save there
    // writes it back as it was stored: opened again where the date is shown,
    // the day has its manual K-value again.
    void aKValueOfASkippedDateSurvivesASaveWhereItIsSkipped()
    {
        // sample1's logger, every 10 minutes on 30 December 1994 and 1 January 1995.
        const QList<QByteArray> lines = readAll(m_samples + "/sample1.csv").split('\n');
        QVERIFY(lines.size() > 4 + 288);
        QByteArray text;
        for (int i = 0; i < 4; ++i)
            text += lines.at(i) + '\n';
        for (int i = 0; i < 288; ++i) {
            const QDate date = i < 144 ? QDate(1994, 12, 30) : QDate(1995, 1, 1);
            text += QLocale::c().toString(date, "dd/MM/yyyy").toLatin1() + ',' +
                    QLocale::c().toString(QTime(0, 0).addSecs(600 * (i % 144)), "HH:mm:ss").toLatin1() + ',' +
                    lines.at(4 + i).split(',').mid(2).join(',') + '\n';
        }
        const QString dataPath = m_folder + "/kiritimati.csv";
        write(dataPath, text);
        const QString written = m_folder + "/kiritimati.jxw", savedThere = m_folder + "/kiritimati-again.jxw";
        const QDate skipped(1994, 12, 31);
        ScriptedPrompts prompts;
        Files* files = Files::instance();
        const auto period = [&] {
            File* file = files->file(dataPath);
            return file ? file->sensorSettings(file->sensorNames.first())->periods.current() : nullptr;
        };
        {
            const LocalZone local("UTC");
            File* file = files->add(dataPath);
            QVERIFY(file->load());
            QVERIFY(period());
            period()->kValuesBasedOn = KValuesBasis::MovingWindow;
            period()->setKValuesWindowSize(1);
            KValuePeriod* day = period()->kValuePeriod(skipped);
            QVERIFY(day);
            day->kValue(0)->type = KValueType::Manual;
            day->kValue(0)->manualValue = 0.777;
            QVERIFY(m_window->saveProject(written));
            m_window->clearProject();
        }
        {
            const LocalZone local("Pacific/Kiritimati");
            m_window->openProject(written);
            QVERIFY(period());
            QVERIFY(!period()->kValuePeriod(skipped));
            QVERIFY(m_window->saveProject(savedThere));
            m_window->clearProject();
        }
        // The entry, as the first save wrote it, in the second file.
        const QRegularExpression entry(" *<KValuePeriod WindowSize=\"1\" BeginDate=\"31/12/1994\" "
                                       "EndDate=\"31/12/1994\">.*?</KValuePeriod>\n",
                                       QRegularExpression::DotMatchesEverythingOption);
        const QString first = QString::fromUtf8(readAll(written)),
                      second = QString::fromUtf8(readAll(savedThere));
        const QString stored = entry.match(first).captured();
        QVERIFY2(stored.contains("ManualValue=\"0.777\""), qPrintable(first));
        QVERIFY2(second.contains(stored), qPrintable(second));

        const LocalZone local("UTC");
        m_window->openProject(savedThere);
        QVERIFY(period());
        const KValuePeriod* day = period()->kValuePeriod(skipped);
        QVERIFY(day);
        QCOMPARE(day->kValue(0)->type, int(KValueType::Manual));
        QCOMPARE(day->kValue(0)->manualValue, 0.777);
        QVERIFY(period()->kValuePeriodStrings().size() == 3);
        VERIFY_PROMPTS_DONE(prompts);
        m_window->clearProject();
    }
};

CORVANE_TEST_MAIN(TestProject)
#include "tst_project.moc"
