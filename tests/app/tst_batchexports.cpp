// The exports over several selected sensors: a batch writes one file per
// sensor through the single export's writer and passes the other items over;
// the merge joins one sensor's downloads into one file and loads it back as
// one sensor over the whole span. Neither changes the current sensor.
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "ExportText.h"
#include "File.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "MainWindow.h"
#include "MergedSignalsExport.h"
#include "Period.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"
#include "WatchedPipe.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <memory>

namespace
{
// A file that is missing or cannot be opened reads as empty, so the comparison with the expected
// bytes fails on it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Local time, as the rows of the files built below carry no zone unless one is given.
QDateTime at(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0));
}

// A meter file of one HRM-velocity sensor, a row every six hours for `days` days (UTF-8).
QByteArray meterFile(const QString& serial, const QString& instrument, const QDate& first, int days)
{
    // Serial 4711 and instrument Tree 3 give the sensor the name Tree 3 (4711), which the merge
    // tests look up. Both are written as UTF-8 so that names beyond Latin-1 can be put in the
    // file.
    QByteArray text = "#WZK_R1-3\nCFMT_2E2C\nSerial Number:," + serial.toUtf8() + "\nInstrument Name:," +
                      instrument.toUtf8() +
                      "\n#DATA_START_416\nDate,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr)\n";
    // Four rows a day at 0, 6, 12 and 18 hours, so a file ends at 18:00 of its last day; the line
    // counts and period ends in the merge tests rest on this.
    for (int d = 0; d < days; ++d)
        for (int hour = 0; hour < 24; hour += 6) {
            const QDate day = first.addDays(d);
            // The first row of a file that starts on 1 January 2021 reads
            // 01/01/2021,1,00:00:00,10,5. The day and hour enter the values, so rows out of place
            // can be told apart.
            text += QString("%1,%2,%3:00:00,%4,%5\n")
                        .arg(day.toString("dd/MM/yyyy"))
                        .arg(day.dayOfYear())
                        .arg(hour, 2, 10, QChar('0'))
                        .arg(10 + d + hour * 0.123456789, 0, 'g', 12)
                        .arg(5 + d * 0.987654321, 0, 'g', 12)
                        .toLatin1();
        }
    return text;
}

// A generic file of one HFD sensor, a row every three hours (UTF-8), each
// stamped with `zone` where one is given.
QByteArray hfdFile(const QDate& first, int days, int positions, const QString& name = "HFD1",
                   const QString& zone = QString())
{
    QByteArray text = "date time,DOY,";
    // The t in the date format announces the zone that each row then carries after its time.
    QByteArray units = zone.isEmpty() ? "dd/MM/yyyy hh:mm:ss,DOY," : "dd/MM/yyyy hh:mm:ss t,DOY,";
    // Two temperature columns per position, numbered through from 0: two positions give 0 to 3,
    // all under the sensor's name.
    for (int p = 0; p < positions; ++p) {
        text += name.toUtf8() + ',' + name.toUtf8() + ',';
        units += QByteArray::number(2 * p) + " (DegC)," + QByteArray::number(2 * p + 1) + " (DegC),";
    }
    text += "\n" + units + "\n";
    // Eight rows a day, the last at 21:00.
    for (int d = 0; d < days; ++d)
        for (int hour = 0; hour < 24; hour += 3) {
            const QDate day = first.addDays(d);
            text += (day.toString("dd/MM/yyyy") + QString(" %1:00:00").arg(hour, 2, 10, QChar('0')) +
                     (zone.isEmpty() ? QString() : ' ' + zone) + QString(",%1,").arg(day.dayOfYear()))
                        .toLatin1();
            // Each column has its own offset, 0.1, 0.2 and so on, so swapped columns would show
            // when the merged data are compared.
            for (int p = 0; p < 2 * positions; ++p)
                text += QByteArray::number(0.1 * (p + 1) + d * 0.012345678 + hour * 0.001, 'g', 12) + ",";
            text += "\n";
        }
    return text;
}
} // namespace

// Most tests build their project in a temporary folder, select tree items, script the answers to
// the dialogs and then run a slot of the main window by name. The checks read the recorded
// prompts, the written files and the project's file list.
class TestBatchExports : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // Holds sources and outputs of one test; init() replaces it, which removes the folder of the
    // test before.
    std::unique_ptr<QTemporaryDir> m_folder;
    MainWindow* m_window = nullptr;

    FilesDockWidget* files() { return m_window->findChild<FilesDockWidget*>(); }
    QTreeWidget* tree() { return files()->m_treeWidget; }

    // Writes and loads a data file of the project; its path.
    QString addFile(const QString& name, const QByteArray& bytes)
    {
        // An empty path as the result means that the file could not be opened for writing or
        // loaded.
        const QString path = m_folder->filePath(name);
        QFile data(path);
        if (!data.open(QIODevice::WriteOnly))
            return QString();
        data.write(bytes);
        data.close();
        File* file = Files::instance()->add(path);
        if (!file->load())
            return QString();
        file->calculate();
        // The item helpers below search the tree, which has to show the new file first.
        files()->updateGui();
        return path;
    }

    QString addCopy(const QString& name, const QString& fixture)
    {
        QFile source(testDataPath(fixture));
        return source.open(QIODevice::ReadOnly) ? addFile(name, source.readAll()) : QString();
    }

    static QString sensorName(const QString& path)
    {
        // The path must belong to a loaded file with at least one sensor; further sensors are not
        // considered.
        return Files::instance()->file(path)->sensorNames.first();
    }

    QTreeWidgetItem* fileItem(const QString& path)
    {
        // The first line of an item's tool tip is compared with the full path, so files are told
        // apart even where the shown names are alike.
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (tree()->topLevelItem(i)->toolTip(0).section('\n', 0, 0) == path)
                return tree()->topLevelItem(i);
        return nullptr;
    }

    QTreeWidgetItem* sensorItem(const QString& path)
    {
        QTreeWidgetItem* file = fileItem(path);
        // The loop condition also covers a file without an item: it ends at once and the result is
        // null.
        for (int c = 0; file && c < file->childCount(); ++c)
            if (file->child(c)->text(0) == sensorName(path))
                return file->child(c);
        return nullptr;
    }

    // Makes the first sensor current as a click would, then adds the other
    // items to the selection without a report, in this order.
    void select(const QList<QTreeWidgetItem*>& items)
    {
        // The list must not be empty and must hold no null, which the helpers above return for a
        // path they do not find.
        QTreeWidgetItem* first = items.first();
        // A sensor is named by its file's path and its own text, a data file by the path alone.
        if (first->parent())
            files()->selectItem({first->parent()->toolTip(0).section('\n', 0, 0), first->text(0)});
        else
            files()->selectItem({first->toolTip(0).section('\n', 0, 0)});
        for (QTreeWidgetItem* item : items.mid(1))
            item->setSelected(true);
        QCOMPARE(tree()->selectedItems().size(), items.size());
    }

    static QString label(const QString& path, const QDate& first, const QDate& last)
    {
        // Must equal the entry the merge shows for a source when it asks whose properties to take,
        // since the scripted choice and the recorded list are compared with it.
        return path + " (" + ExportText::shortDate(first) + "-" + ExportText::shortDate(last) + ")";
    }

    // A direct call returns after the slot has ended, dialogs included, so the answers must be
    // scripted before. A slot name that does not exist fails the check.
    void run(const char* slot) { QVERIFY(QMetaObject::invokeMethod(m_window, slot, Qt::DirectConnection)); }

private slots:
    // Qt Test calls init() and cleanup() around each data row too, so rows share neither window
    // nor folder.
    void init()
    {
        m_window = new MainWindow;
        m_folder.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // Files::instance() outlives the window; emptying it here lets the next test count its
        // files from 0.
        m_window->clearProject();
        delete m_window;
        m_window = nullptr;
    }

    // Four kinds in one batch: each sensor gets its own file in its layout;
    // the data file and series items selected with them are passed over.
    void signalsBatch()
    {
        const QString tdp = addCopy("tdp.csv", "files_tdp.csv");
        const QString dynagage = addCopy("dyn.csv", "files_dynagage.csv");
        const QString hfd = addFile("hfd.csv", hfdFile(QDate(2021, 4, 3), 2, 2));
        const QString meter = addFile("meter.csv", meterFile("4711", "Tree 3", QDate(2021, 4, 3), 2));
        QVERIFY(!tdp.isEmpty() && !dynagage.isEmpty() && !hfd.isEmpty() && !meter.isEmpty());
        QVERIFY(sensorItem(hfd)->childCount() > 0);
        // Six items but four sensors. The meter comes first and becomes the current sensor, whose
        // path is noted next to show that the batch leaves it alone.
        select({sensorItem(meter), sensorItem(tdp), fileItem(dynagage), sensorItem(dynagage), sensorItem(hfd),
                sensorItem(hfd)->child(0)});
        const QStringList selectedPath = Files::instance()->selectedItemPath;
        // The spies start after select(), so they count only what the batch itself emits.
        QSignalSpy single(files(), &FilesDockWidget::singleItemSelected);
        QSignalSpy none(files(), &FilesDockWidget::noItemSelected);

        ScriptedPrompts prompts;
        // One question serves the whole batch; Yes asks for the written files to be loaded back.
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes);
        for (int i = 0; i < 4; ++i)
            prompts.expectFile(Prompts::Kind::SaveFile, m_folder->filePath(QString("out%1.csv").arg(i)));
        run("exportSignalsBatch");
        VERIFY_PROMPTS_DONE(prompts);

        // Save dialogs in selection order, each proposing its sensor's name.
        const QStringList sensors{meter, tdp, dynagage, hfd};
        // The opening bytes show which layout was written. The order is that of the selection, not
        // that in which the files were added.
        const QList<QByteArray> starts{"#WZK_R1-3\n", "#TDP\n", "#DYN\n", "Exported from Corvane ("};
        for (int i = 0; i < 4; ++i) {
            // Record 0 is the question, so the dialog of sensor i is record i + 1.
            const ScriptedPrompts::Record& dialog = prompts.records().at(i + 1);
            QCOMPARE(dialog.title, QString("Export signals as"));
            QVERIFY2(QFileInfo(dialog.text).fileName().startsWith(sensorName(sensors.at(i)) + "_Signals_"),
                     qPrintable(dialog.text));
            const QByteArray written = contents(m_folder->filePath(QString("out%1.csv").arg(i)));
            QVERIFY2(written.startsWith(starts.at(i)), written.left(40).constData());
        }
        // Every file was loaded back; the main window was told nothing.
        QCOMPARE(Files::instance()->files.size(), 8);
        QCOMPARE(single.count(), 0);
        QCOMPARE(none.count(), 0);
        QCOMPARE(Files::instance()->selectedItemPath, selectedPath);
        QVERIFY(m_window->isWindowModified());
    }

    void cancels_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("signals") << "exportSignalsBatch" << true << "Export signals as";
        QTest::newRow("calculations") << "exportCalculationsBatch" << false << "Export calculations as";
        QTest::newRow("daily flows") << "exportDailyFlowsBatch" << false << "Export daily flows as";
    }

    // Cancel in the second of three save dialogs passes over that sensor only;
    // Cancel in the question shows no save dialog; one item does nothing.
    void cancels()
    {
        QFETCH(QString, slot);
        QFETCH(bool, asks);
        QFETCH(QString, dialogTitle);
        QStringList meters;
        for (int i = 0; i < 3; ++i)
            meters << addFile(QString("m%1.csv").arg(i),
                              meterFile(QString("S%1").arg(i), "Tree", QDate(2021, 4, 3), 1));
        select({sensorItem(meters.at(0)), sensorItem(meters.at(1)), sensorItem(meters.at(2))});
        ScriptedPrompts prompts;
        // No keeps the outputs out of the project, so the file count below stays at 3.
        if (asks)
            prompts.expect(Prompts::Kind::Question, "", Prompts::No);
        // The empty path stands for Cancel in the dialog of sensor S1.
        prompts.expectFile(Prompts::Kind::SaveFile, m_folder->filePath("a.csv"))
            .expectFile(Prompts::Kind::SaveFile, QString())
            .expectFile(Prompts::Kind::SaveFile, m_folder->filePath("c.csv"));
        run(qPrintable(slot));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().title, dialogTitle);
        // The last dialog proposes a name for S2, so the batch went on after the cancelled sensor.
        QVERIFY(prompts.records().last().text.contains("/Tree (S2)_"));
        QVERIFY(QFile::exists(m_folder->filePath("a.csv")) && QFile::exists(m_folder->filePath("c.csv")));
        QCOMPARE(Files::instance()->files.size(), 3);

        // The script holds the question and no file dialog, so asking for a path after Cancel
        // would not fit it.
        if (asks) {
            prompts.expect(Prompts::Kind::Question, "", Prompts::Cancel);
            run(qPrintable(slot));
            VERIFY_PROMPTS_DONE(prompts);
        }
        // Back to one selected sensor: nothing is scripted, because the slot must return without a
        // prompt.
        files()->selectItem({meters.at(0), sensorName(meters.at(0))});
        run(qPrintable(slot));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Velocity files are written only for raw-temperature sensors named like a meter.
    void uncorrectedVelocitiesPassOverOtherKinds()
    {
        const QString a = addFile("a.csv", meterFile("1", "Tree", QDate(2021, 4, 3), 1));
        const QString b = addFile("b.csv", meterFile("2", "Tree", QDate(2021, 4, 3), 1));
        select({sensorItem(a), sensorItem(b)});
        ScriptedPrompts prompts;
        // No file dialog is scripted: both sensors hold velocities already, so the batch ends
        // after the question though both are named like a meter.
        prompts.expect(Prompts::Kind::Question, "Export uncorrected velocities", Prompts::No);
        run("exportUncorrectedVelocitiesBatch");
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().first().text.startsWith("You are about to export uncorrected velocities"));
    }

    // Three downloads selected March, January, February: the rows come in the
    // order of the first time stamps, overlaps written twice, and the span ends
    // with the latest end (January's file runs longest). Yes with the second
    // source reloads one sensor with its properties over the whole span.
    void mergeMeterDownloads()
    {
        // January's 80 days run to 21 March and so cover both other files, whose order in the
        // selection differs from the order in time.
        const QString march = addFile("march.csv", meterFile("4711", "Tree 3", QDate(2021, 3, 10), 3));
        const QString january = addFile("january.csv", meterFile("4711", "Tree 3", QDate(2021, 1, 1), 80));
        const QString february = addFile("february.csv", meterFile("4711", "Tree 3", QDate(2021, 2, 5), 2));
        const QString name = "Tree 3 (4711)";
        QCOMPARE(sensorName(march), name);
        // Depth and filter are set on January alone. The depth shows whose properties the reloaded
        // sensor took, and the filter must stay behind.
        Settings* chosen = Files::instance()->file(january)->sensorSettings(name);
        chosen->sapWoodDepth = 2.75;
        chosen->dataFilters << new DataFilterRemoveData(at(QDate(2021, 1, 2), 0), at(QDate(2021, 1, 2), 23),
                                                        DataFilterRemoveData::All);
        select({sensorItem(march), sensorItem(january), sensorItem(february)});
        QSignalSpy single(files(), &FilesDockWidget::singleItemSelected);

        const QString out = m_folder->filePath("merged.csv");
        const QStringList labels{label(march, QDate(2021, 3, 10), QDate(2021, 3, 12)),
                                 label(january, QDate(2021, 1, 1), QDate(2021, 3, 21)),
                                 label(february, QDate(2021, 2, 5), QDate(2021, 2, 6))};
        ScriptedPrompts prompts;
        // The second entry is chosen, so taking the first source by default would be noticed.
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectText(Prompts::Kind::Item, labels.at(1))
            .expectFile(Prompts::Kind::SaveFile, out);
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().at(0).defaultButton, Prompts::Yes);
        QCOMPARE(prompts.records().at(1).details, labels.join('\n'));
        // The proposed name spans 1 January to 21 March, although March was selected first and
        // ends on the 12th.
        QCOMPARE(QFileInfo(prompts.records().at(2).text).fileName(),
                 name + "_Signals_" + ExportText::datePart(QDate(2021, 1, 1), QDate(2021, 3, 21)) + ".csv");

        // The meter layout with a comma after every value, file after file.
        const QList<QByteArray> lines = contents(out).split('\n');
        QCOMPARE(
            lines.mid(0, 6).join('\n'),
            QByteArray("#WZK_R1-3\nCFMT_2E2C\nSerial Number:,4711\nInstrument Name:,Tree 3\n#DATA_START_416\n"
                       "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),"));
        // Six heading lines, 340 rows for 85 days, and the empty piece that split() leaves after
        // the last line end: 347.
        QCOMPARE(lines.size(), 6 + (80 + 2 + 3) * 4 + 1);
        QCOMPARE(lines.at(6), QByteArray("01/01/2021,1,00:00:00,10,5,"));
        const int february0 = 6 + 80 * 4;
        QVERIFY(lines.at(february0 - 1).startsWith("21/03/2021,80,18:00:00,"));
        QVERIFY(lines.at(february0).startsWith("05/02/2021,36,00:00:00,")); // back in time: an overlap
        QVERIFY(lines.at(february0 + 8).startsWith("10/03/2021,69,00:00:00,"));

        File* reloaded = Files::instance()->file(out);
        QVERIFY(reloaded);
        Settings* target = reloaded->sensorSettings(name);
        QVERIFY(target);
        QCOMPARE(target->sapWoodDepth, 2.75);
        QCOMPARE(target->dataFileName, out);
        // The filter does not travel with the sapwood depth; January's own settings still hold it.
        QVERIFY(target->dataFilters.isEmpty());
        QCOMPARE(chosen->dataFilters.size(), 1);
        QCOMPARE(target->periods.periods.size(), 1);
        QCOMPARE(target->periods.current()->beginDateTime, at(QDate(2021, 1, 1), 0));
        // The end comes from January's last row at 18:00 on 21 March, not from the last row of the
        // file, which is of 12 March.
        QCOMPARE(target->periods.current()->endDateTime, at(QDate(2021, 3, 21), 18));
        QCOMPARE(single.count(), 0);
        QVERIFY(m_window->isWindowModified());
    }

    // A merge chosen over a pipe, device or folder is refused before
    // anything is written: nothing waits for another program to read it.
    void mergeRefusesSpecialOutput_data() { addNotRegularRows(); }

    void mergeRefusesSpecialOutput()
    {
        QFETCH(QString, what);
        const QString march = addFile("march.csv", meterFile("4711", "Tree 3", QDate(2021, 3, 10), 3));
        const QString february = addFile("february.csv", meterFile("4711", "Tree 3", QDate(2021, 2, 5), 2));
        select({sensorItem(march), sensorItem(february)});
        QString out = m_folder->filePath("merged.csv");
        // makeNotRegular() can change the path, so it runs before the path is scripted. The
        // pointer may be null where the row is not about a pipe, which the check on opened()
        // allows for.
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &out, true);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::No)
            .expectFile(Prompts::Kind::SaveFile, out)
            .expect(Prompts::Kind::Warning, "Export signals");
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text,
                 "Cannot write file: \n\"" + out +
                     "\"\nNot a regular file (a folder, a device, a pipe or a socket holds no data).");
        QVERIFY2(!pipe || !pipe->opened(), "the merge waited for a reader");
        QVERIFY(!QFileInfo(out).isFile());
        QCOMPARE(Files::instance()->files.size(), 2);
    }

    // A batch or a merge that fails on a full disk over earlier outputs
    // leaves each of them byte for byte and says so, file by file.
    void fullDiskKeepsEarlierFiles_data()
    {
        QTest::addColumn<QString>("slot");
        // Number of files the slot writes for two sensors, and so of the save dialogs and warnings
        // scripted.
        QTest::addColumn<int>("outputs");
        QTest::newRow("batch") << "exportSignalsBatch" << 2;
        QTest::newRow("merge") << "exportSignalsMerge" << 1;
    }

    void fullDiskKeepsEarlierFiles()
    {
        QFETCH(QString, slot);
        QFETCH(int, outputs);
        const QString march = addFile("march.csv", meterFile("4711", "Tree 3", QDate(2021, 3, 10), 3));
        const QString february = addFile("february.csv", meterFile("4711", "Tree 3", QDate(2021, 2, 5), 2));
        select({sensorItem(march), sensorItem(february)});
        QStringList paths;
        QList<QByteArray> earlier;
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::No);
        for (int i = 0; i < outputs; ++i) {
            paths << m_folder->filePath(QString("earlier%1.csv").arg(i));
            // Taken before the export; contents that are empty would make the comparison at the
            // end prove little.
            earlier << placeEarlierFile(paths.last());
            QVERIFY(!earlier.last().isEmpty());
            prompts.expectFile(Prompts::Kind::SaveFile, paths.last())
                .expect(Prompts::Kind::Warning, "Export signals");
        }
        {
            // The inner block limits the file size to 0 for the export alone and ends before the
            // files are read back and compared.
            FileSizeLimit limit(0);
            run(qPrintable(slot));
        }
        VERIFY_PROMPTS_DONE(prompts);
        for (int i = 0; i < outputs; ++i) {
            // The question is record 0, then dialog and warning alternate: the warnings are
            // records 2 and 4.
            const QString text = prompts.records().at(2 + 2 * i).text;
            QVERIFY2(text.startsWith("Cannot write file: \n\"" + paths.at(i) + "\"\n"), qPrintable(text));
            QVERIFY2(text.contains(FileSizeLimit::reason()), qPrintable(text));
            QCOMPARE(contents(paths.at(i)), earlier.at(i));
        }
        // Two sources and the earlier outputs; a partly written file listed beside them would
        // raise the count.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 2 + outputs);
        QCOMPARE(Files::instance()->files.size(), 2);
    }

    // The generic layout loads back under the C locale, whose short date has
    // month names: the merged file writes its dates in a fixed form.
    void mergeGenericLoadsBackEqual()
    {
        const QString march = addFile("march.csv", hfdFile(QDate(2021, 3, 1), 2, 2));
        const QString january = addFile("january.csv", hfdFile(QDate(2021, 1, 1), 3, 2));
        const QString february = addFile("february.csv", hfdFile(QDate(2021, 2, 1), 1, 2));
        // The latest download is selected first and chosen, so neither selection nor choice gives
        // the order of the rows.
        select({sensorItem(march), sensorItem(january), sensorItem(february)});
        const QString out = m_folder->filePath("hfd merged.csv");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectText(Prompts::Kind::Item, label(march, QDate(2021, 3, 1), QDate(2021, 3, 2)))
            .expectFile(Prompts::Kind::SaveFile, out);
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        const QList<QByteArray> lines = contents(out).split('\n');
        QCOMPARE(lines.at(1), QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1,"));
        QCOMPARE(lines.at(2), QByteArray("dd/MM/yyyy hh:mm:ss,DOY,0 (DegC),1 (DegC),2 (DegC),3 (DegC),"));

        QVector<QDateTime> times;
        DataContainer::Series symmetric(2), asymmetric(2);
        // The expected series is joined in time order from the loaded sources, so the file is
        // judged by its data and not only its text.
        for (const QString& path : {january, february, march}) {
            const DataContainer* source = Files::instance()->file(path)->sensorData("HFD1");
            times += source->dateTimes();
            for (int p = 0; p < 2; ++p) {
                symmetric[p] += source->symmetricDegrees().at(p);
                asymmetric[p] += source->asymmetricDegrees().at(p);
            }
        }
        // Six days of eight rows each, 48 in all: a guard against sources that loaded short.
        QCOMPARE(times.size(), (3 + 1 + 2) * 8);
        File* reloaded = Files::instance()->file(out);
        QVERIFY(reloaded);
        const DataContainer* data = reloaded->sensorData("HFD1");
        QVERIFY(data);
        QCOMPARE(data->dateTimes(), times);
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < times.size(); ++i) {
                QVERIFY(std::fabs(data->symmetricDegrees().at(p).at(i) - symmetric.at(p).at(i)) < 1e-9);
                QVERIFY(std::fabs(data->asymmetricDegrees().at(p).at(i) - asymmetric.at(p).at(i)) < 1e-9);
            }
        const Period* period = reloaded->sensorSettings("HFD1")->periods.current();
        QCOMPARE(period->beginDateTime, times.first());
        QCOMPARE(period->endDateTime, times.last());
    }

    // Downloads of one sensor, one stamped with UTC and one on the machine's
    // clock: every row of the merged file names its zone, so each loads back
    // at its own instant.
    void mergeStampedWithLocalLoadsBackEqual()
    {
        const QString stamped = addFile("stamped.csv", hfdFile(QDate(2021, 1, 1), 2, 2, "HFD1", "UTC"));
        const QString local = addFile("local.csv", hfdFile(QDate(2021, 1, 3), 1, 2));
        select({sensorItem(local), sensorItem(stamped)});
        const QString out = m_folder->filePath("hfd merged.csv");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectText(Prompts::Kind::Item, label(local, QDate(2021, 1, 3), QDate(2021, 1, 3)))
            .expectFile(Prompts::Kind::SaveFile, out);
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        const QList<QByteArray> lines = contents(out).split('\n');
        // The zone mark is there although the chosen source carries none.
        QCOMPARE(lines.at(2), QByteArray("dd/MM/yyyy hh:mm:ss t,DOY,0 (DegC),1 (DegC),2 (DegC),3 (DegC),"));
        QVector<QDateTime> times;
        // The stamped file starts two days earlier, more than any zone offset, so it comes first
        // on a machine in any zone.
        for (const QString& path : {stamped, local})
            times += Files::instance()->file(path)->sensorData("HFD1")->dateTimes();
        QCOMPARE(times.size(), 3 * 8);
        File* reloaded = Files::instance()->file(out);
        QVERIFY(reloaded);
        const DataContainer* data = reloaded->sensorData("HFD1");
        QVERIFY(data);
        // QDateTime compares instants, so a row read back in the wrong zone would differ wherever
        // the two zones' offsets do.
        QCOMPARE(data->dateTimes(), times);
    }

    void mergeKeepsName_data()
    {
        QTest::addColumn<bool>("meter");
        QTest::addColumn<QString>("serial"); // of a meter
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("name");
        const QStringList beyondLatin1{QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba"),     // Łódź
                                       QString::fromUtf8("\xce\x95\xce\xbb\xce\xb9\xce\xac"), // Ελιά
                                       QString::fromUtf8("\xe6\xa9\xa1\xe6\xa0\x91")};        // 橡树
        // Each word gives two rows; in the generic one serial and instrument stay empty because
        // only the name goes into the file.
        for (const QString& word : beyondLatin1) {
            QTest::newRow(qPrintable("generic: " + word)) << false << QString() << QString() << word + " HFD";
            QTest::newRow(qPrintable("meter: " + word)) << true << "4711" << word << word + " (4711)";
        }
        // Latin-1 letters whose bytes spell UTF-8, and beside them on their
        // own line a serial whose bytes do not.
        const QString spellsUtf8 = QStringLiteral("\u00c3\u00bc"); // Ã¼
        const QString serial = QStringLiteral("\u00d67");          // Ö7
        QTest::newRow("generic: Latin-1 letters that spell UTF-8")
            << false << QString() << QString() << "HFD " + spellsUtf8;
        QTest::newRow("meter: Latin-1 letters that spell UTF-8, the serial apart")
            << true << serial << spellsUtf8 << spellsUtf8 + " (" + serial + ")";
    }

    // Two downloads of a sensor whose name leaves Latin-1, merged in either
    // layout with Yes and the later one chosen: the reload is that sensor,
    // under its own name, with the chosen source's properties over the span.
    void mergeKeepsName()
    {
        QFETCH(bool, meter);
        QFETCH(QString, serial);
        QFETCH(QString, instrument);
        QFETCH(QString, name);
        const QDate april(2021, 4, 1), may(2021, 5, 1);
        const QString first = addFile("april.csv", meter ? meterFile(serial, instrument, april, 3)
                                                         : hfdFile(april, 3, 2, name));
        const QString second =
            addFile("may.csv", meter ? meterFile(serial, instrument, may, 2) : hfdFile(may, 2, 2, name));
        // The name must already be right in the sources, or the check after the merge would say
        // nothing about the merge.
        QCOMPARE(sensorName(first), name);
        QCOMPARE(sensorName(second), name);
        // May is the later source and not the first selected, so 2.75 in the reloaded sensor
        // points to the choice.
        Settings* chosen = Files::instance()->file(second)->sensorSettings(name);
        chosen->sapWoodDepth = 2.75;
        select({sensorItem(first), sensorItem(second)});

        const QString out = m_folder->filePath("merged.csv");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectText(Prompts::Kind::Item, label(second, may, may.addDays(1)))
            .expectFile(Prompts::Kind::SaveFile, out);
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(contents(out).startsWith(meter ? "#WZK_R1-3\n" : "Exported from Corvane ("));

        File* reloaded = Files::instance()->file(out);
        QVERIFY(reloaded);
        QCOMPARE(reloaded->sensorNames, QStringList{name});
        Settings* target = reloaded->sensorSettings(name);
        QVERIFY(target);
        QCOMPARE(target->sapWoodDepth, 2.75);
        QCOMPARE(target->periods.periods.size(), 1);
        // Last hour of a day in each layout: six-hour rows end at 18:00, three-hour rows at 21:00.
        const int last = meter ? 18 : 21;
        QCOMPARE(target->periods.current()->beginDateTime, at(april, 0));
        QCOMPARE(target->periods.current()->endDateTime, at(may.addDays(1), last));
        // Three days and two days, at 4 or 8 rows each: 20 rows for a meter, 40 for the generic
        // file.
        QCOMPARE(reloaded->sensorData(name)->dateTimesAll.size(), (meter ? 4 : 8) * 5);
    }

    void mergeLayoutFollowsPositions_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<bool>("meter");
        QTest::newRow("one position: generic") << 1 << false;
        QTest::newRow("two positions: the meter's") << 2 << true;
        QTest::newRow("three positions: generic") << 3 << false;
    }

    // An HRM-velocity sensor named like a meter gets the meter layout only
    // with the meter's two positions, as in the single and batch exports.
    void mergeLayoutFollowsPositions()
    {
        QFETCH(int, positions);
        QFETCH(bool, meter);
        QByteArray text = "date,time";
        QByteArray units = "dd/mm/yyyy,hh:mm:ss";
        for (int p = 0; p < positions; ++p) {
            text += ",Tree (VQJ1)";
            units += ",V cm/h";
        }
        text += "\n" + units + "\n";
        for (int hour = 0; hour < 3; ++hour) {
            text += "03/04/2021,0" + QByteArray::number(hour) + ":00:00";
            for (int p = 0; p < positions; ++p)
                text += "," + QByteArray::number(p + hour);
            text += "\n";
        }
        ScriptedPrompts prompts;
        // The warning comes up while addFile() loads, so it has to be scripted before.
        if (positions % 2) // "Inner sensor position is missing."
            prompts.expect(Prompts::Kind::Warning);
        const QString path = addFile("velocities.csv", text);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(!path.isEmpty());
        QCOMPARE(sensorName(path), QString("Tree (VQJ1)"));
        // Filled by hand, since chooseLayout() is called directly and not through the tree's
        // selection; the same sensor serves as both sources.
        MergeItem item;
        item.text = "Tree (VQJ1)";
        item.hasParent = true;
        item.parentFilePath = path;
        MergedSignalsExport::Layout layout;
        QVERIFY(MergedSignalsExport::chooseLayout({item, item}, &layout));
        QCOMPARE(layout == MergedSignalsExport::Layout::Instrument, meter);
    }

    void mergeRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("Dynagage sensors") << "dynagage"
                                          << "the signals of Dynagage and TDP sensors cannot be merged";
        QTest::newRow("a source with fewer positions than the chosen one") << "positions"
                                                                           << "has fewer positions than";
        QTest::newRow("a data file item first")
            << "parent"
            << "could not fetch the parent of one of the selected sensors.";
    }

    // Refused with a message before any file dialog; nothing is written.
    void mergeRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        if (kind == "dynagage") {
            // Refused by kind before the question, so nothing but the final message is scripted
            // here.
            const QString a = addCopy("a.csv", "files_dynagage.csv");
            const QString b = addCopy("b.csv", "files_dynagage.csv");
            select({sensorItem(a), sensorItem(b)});
        } else if (kind == "positions") {
            // Three positions are chosen as the model, and the other source has two. The refusal
            // can come only after the choice, so question and choice are scripted.
            const QString three = addFile("three.csv", hfdFile(QDate(2021, 3, 1), 1, 3));
            const QString two = addFile("two.csv", hfdFile(QDate(2021, 1, 1), 1, 2));
            select({sensorItem(two), sensorItem(three)});
            prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
                .expectText(Prompts::Kind::Item, label(three, QDate(2021, 3, 1), QDate(2021, 3, 1)));
        } else {
            // The file name makes the item's text end in a bracket, as a sensor's "Tree 3 (4711)"
            // does; the check below confirms it. The item still has no parent and must be refused.
            const QString file =
                addFile("download (2).csv", meterFile("4711", "Tree 3", QDate(2021, 1, 1), 1));
            const QString other = addFile("other.csv", meterFile("4711", "Tree 3", QDate(2021, 2, 1), 1));
            QVERIFY(fileItem(file)->text(0).endsWith(')'));
            select({fileItem(file), sensorItem(other)});
        }
        prompts.expect(Prompts::Kind::Critical, "Export signals");
        const int before = Files::instance()->files.size();
        run("exportSignalsMerge");
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY2(prompts.records().last().text.contains(message), qPrintable(prompts.records().last().text));
        QCOMPARE(Files::instance()->files.size(), before);
        // The folder holds one file for each project file, so the same number shows that no output
        // was left there.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), before);
    }
};

// Q_OBJECT in a source file needs its moc output included after the class, hence the next line.
CORVANE_TEST_MAIN(TestBatchExports)
#include "tst_batchexports.moc"
