/*
 * Drives two dialogs as a user would, one for the import settings of a text file and one for
 * splitting a binary file, and checks what they show, store and answer. A text test builds a File
 * on a small file in a temporary folder, opens the dialog on it, types or clicks in its widgets,
 * and compares labels, preview cells and the settings held in the File. Messages are scripted: a
 * test states the expected prompt before the action that raises it and afterwards checks that the
 * script is used up. Slots ending in _data supply the rows that the slot of the same name fetches.
 * The tests share one folder and one text file, written before the first of them runs.
 */
#include "BinFileWriter.h"
#include "DateTimeFormatReader.h"
#include "File.h"
#include "FileNonQeltDialog.h"
#include "FileSplitBinaryDialog.h"
#include "LocalClock.h"
#include "ReadingFormat.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "TextRules.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace
{
// The 64-bit type matters beyond arithmetic: Qt Test wants the values of a row to have exactly the
// type of their column, and products such as 15 * MiB go into a qint64 column.
constexpr qint64 MiB = 1048576;

// A raw temperature file that splits into three parts of a unit.
bool writeRawOfThreeParts(const QString& path)
{
    // One block of 200 equal records is built once and then repeated, as the split depends here on
    // the size of the file and not on differing temperatures.
    BinFileWriter::Block b;
    for (int i = 0; i < 200; ++i)
        b.records.append({20.0f, 20.1f, 19.9f, 20.0f});
    QByteArray bytes;
    // Blocks are added until 3 * 1048576 - 524288 = 2621440 bytes are reached, about 2.5 units.
    // With parts of one unit that makes two full parts and a rest, so three; with parts of three
    // units the same file is too small to split.
    while (bytes.size() < 3 * MiB - MiB / 2)
        bytes += BinFileWriter::block(BinFileWriter::R1_5, b);
    return BinFileWriter::write(path, bytes);
}

// Returns the full path of the written file. Opening for writing alone truncates, so a test that
// runs once per data row can reuse a name and gets only the new content. The file is flushed and
// closed when the QFile goes out of scope, before the caller reads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// Expects a header item on each column, as horizontalHeaderItem() gives null for a column that was
// never given one.
QStringList headers(QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << table->horizontalHeaderItem(c)->text();
    return texts;
}

QStringList row(QTableWidget* table, int r)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(r, c) ? table->item(r, c)->text() : "<none>");
    return texts;
}
} // namespace

// The import settings of another logger's text file and the binary file splitter's dialog.
class TestImportDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Full path of the shared text file. It lies in m_dir and so exists as long as the test object
    // does.
    QString m_text;

private slots:
    // Qt Test calls this once before the other slots. The three tab-separated lines differ in
    // length on purpose: three titles, then a row of two fields, then one of four, which gives the
    // preview both a short and a long row to lay out.
    void initTestCase()
    {
        m_text =
            writeFile(m_dir, "logger.txt", "Date\tTime\tTemp\n1/6/2020\t10:00\n1/6/2020\t11:00\t21\t99\n");
    }

    void opensWithTheStoredSettingsAndWritesNothing()
    {
        // The stored settings contradict each other, with the comma as both decimal separator and
        // delimiter, and they lack a date. The dialog has to show a consistent state, comma
        // delimiter off and today's date, without putting that into the File yet.
        File file(m_text);
        file.nonQeltSettings.separatorPoint = false;
        file.nonQeltSettings.delimiterComma = true;
        file.nonQeltSettings.timeOnlyDate = QDate();
        // Taken after the settings are changed and before the dialog exists, so that a write made
        // while the dialog is being built would show up as a difference.
        const QString before = file.nonQeltSettings.stream();
        FileNonQeltDialog dialog(nullptr, &file);
        QCOMPARE(dialog.windowTitle(), QString("Non-Qelt Data File"));
        QVERIFY(dialog.width() >= 664 && dialog.height() >= 496);
        QVERIFY(dialog.m_separatorCommaRadioButton->isChecked());
        QVERIFY(!dialog.m_delimiterCommaCheckBox->isChecked());
        QVERIFY(!dialog.m_delimiterCommaCheckBox->isEnabled());
        QCOMPARE(dialog.m_timeOnlyDateEdit->date(), QDate::currentDate());
        QCOMPARE(file.nonQeltSettings.stream(), before);
        // OK without a touch stores what the dialog shows.
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(file.nonQeltSettings.timeOnlyDate, QDate::currentDate());
        QVERIFY(!file.nonQeltSettings.delimiterComma);
    }

    // A 3-line file with titles on row 1: two data rows under the file's
    // titles; a short row shows empty cells, a long one all its fields.
    void preview()
    {
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        QTableWidget* table = dialog.m_previewTableWidget;
        QCOMPARE(dialog.m_previewGroupBox->title(), QString("Preview (limited to 100 rows)"));
        // The widest row sets the number of columns: the second data row has four fields and the
        // title line three, so the fourth column gets the made-up title "Column4".
        QCOMPARE(headers(table), (QStringList{"Date", "Time", "Temp", "Column4"}));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(row(table, 0), (QStringList{"1/6/2020", "10:00", "", ""}));
        QCOMPARE(row(table, 1), (QStringList{"1/6/2020", "11:00", "21", "99"}));
        // The flags are compared as a whole: a cell that is enabled and nothing else can be
        // neither selected nor edited.
        QCOMPARE(table->item(0, 0)->flags(), Qt::ItemIsEnabled);
        // Titles not from the file: numbered columns, the first line is data.
        dialog.m_columnTitlesFromFileCheckBox->click();
        QCOMPARE(headers(table), (QStringList{"Column1", "Column2", "Column3", "Column4"}));
        QCOMPARE(table->rowCount(), 3);
    }

    // At the size it opens with, the preview shows more than a glimpse of a
    // long file: six whole rows under the titles.
    void previewShowsRowsAtFirstSize()
    {
        QTemporaryDir dir;
        // One title line and 20 data rows, far more than the six that must fit, so the count below
        // is limited by the height of the table and not by the file.
        QByteArray text = "Date\tTime\tTemp\n";
        for (int hour = 0; hour < 20; ++hour)
            text += "1/6/2020\t" + QByteArray::number(hour) + ":00\t21\n";
        File file(writeFile(dir, "long.txt", text));
        FileNonQeltDialog dialog(nullptr, &file);
        dialog.show();
        // Cell rectangles follow from the real layout, which is settled when the window has been
        // shown; measured earlier they could belong to another size.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget* table = dialog.m_previewTableWidget;
        QCOMPARE(table->rowCount(), 20);
        int whole = 0;
        // A row counts when the rectangle of its first cell lies entirely inside the viewport. One
        // cut off at the lower edge fails contains() and is left out.
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->viewport()->rect().contains(table->visualItemRect(table->item(r, 0))))
                ++whole;
        QVERIFY2(whole >= 6,
                 qPrintable(QString("%1 rows in a dialog of %2 px").arg(whole).arg(dialog.height())));
    }

    // A titles line shorter than the data rows hides none of their columns,
    // whether its fields are the titles or a first data line.
    void previewShowsEveryColumnOfTheRows_data()
    {
        // The rows column is the expected number of preview rows. The file has three lines, so it
        // is 2 when the first line supplies the titles and 3 when that line is data as well.
        QTest::addColumn<bool>("titlesFromFile");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("rows");
        QTest::newRow("titles from the file")
            << true << QStringList{"Date", "Time", "Temp", "Column4", "Column5", "Column6", "Column7"} << 2;
        QTest::newRow("numbered columns")
            << false
            << QStringList{"Column1", "Column2", "Column3", "Column4", "Column5", "Column6", "Column7"} << 3;
    }

    void previewShowsEveryColumnOfTheRows()
    {
        QFETCH(bool, titlesFromFile);
        QFETCH(QStringList, titles);
        QFETCH(int, rows);
        File file(writeFile(m_dir, "short-titles.txt",
                            "Date\tTime\tTemp\n1/6/2020\t10:00:00\t1\t2\t3\t4\t5\n1/6/2020\t11:00:00\t6\n"));
        // Set before the dialog is built, so that the first preview already follows it and no
        // click is needed.
        file.nonQeltSettings.columnTitlesFromFile = titlesFromFile;
        FileNonQeltDialog dialog(nullptr, &file);
        QTableWidget* table = dialog.m_previewTableWidget;
        QCOMPARE(headers(table), titles);
        QCOMPARE(table->rowCount(), rows);
        // Counting from the end picks the same two file lines in both cases: rows 0 and 1 of two,
        // or rows 1 and 2 of three.
        QCOMPARE(row(table, rows - 2), (QStringList{"1/6/2020", "10:00:00", "1", "2", "3", "4", "5"}));
        QCOMPARE(row(table, rows - 1), (QStringList{"1/6/2020", "11:00:00", "6", "", "", "", ""}));
        QCOMPARE(dialog.m_previewGroupBox->title(), QString("Preview (limited to 100 rows)"));
    }

    // A line of thousands of delimiters: the preview shows the first columns
    // and says that more exist; loading still reads every column.
    void previewOfAWideFileIsCapped_data()
    {
        // fileColumns is what the group box title must name, loadedColumns what a load must yield.
        // They differ because the date and time columns become time stamps and not data columns.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("fileColumns");
        QTest::addColumn<int>("loadedColumns");
        // 20000 tabs separate 20001 empty fields. The line is taken as titles and no data follows,
        // so nothing is loaded.
        QTest::newRow("20000 tabs on the first line") << QByteArray(20000, '\t') + "\n" << 20001 << 0;
        QByteArray dated = "Date\tTime";
        QByteArray values = "1/6/2020\t10:00:00";
        // Adds 298 numbered columns to the date and the time, which makes 300 in the file and 298
        // after loading.
        for (int c = 1; c <= 298; ++c) {
            dated += "\tT" + QByteArray::number(c);
            values += "\t" + QByteArray::number(c);
        }
        QTest::newRow("300 titled columns") << dated + "\n" + values + "\n" << 300 << 298;
    }

    void previewOfAWideFileIsCapped()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, fileColumns);
        QFETCH(int, loadedColumns);
        // The limit is read from the dialog instead of being repeated here. The check after it
        // makes sure the file really exceeds it, as otherwise the title under test would not
        // appear.
        const int shown = FileNonQeltDialog::MaxPreviewColumns;
        QVERIFY(shown >= 50 && shown < fileColumns);
        ScriptedPrompts prompts;
        File file(writeFile(m_dir, "wide.txt", content));
        // The time stands in the second column of the dated file, so the column has to be set
        // before the rows can be loaded.
        file.nonQeltSettings.dateTimeTimeColumn = 2;
        FileNonQeltDialog dialog(nullptr, &file);
        QTableWidget* table = dialog.m_previewTableWidget;
        QCOMPARE(table->columnCount(), shown);
        QCOMPARE(dialog.m_previewGroupBox->title(),
                 QString("Preview (limited to 100 rows and to the first %1 of %2 columns)")
                     .arg(shown)
                     .arg(fileColumns));
        // A file of titles alone reads no row, and says so.
        if (loadedColumns == 0)
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        // Loads through the File itself, without the dialog being accepted, so the limit of the
        // preview is shown to have no effect on the columns read.
        QCOMPARE(file.loadNonQelt(), loadedColumns > 0);
        QCOMPARE(file.columns.size(), loadedColumns);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Edits reach the settings at once, without OK. The comma cannot serve as separator and
    // delimiter together: choosing it as separator clears and locks the delimiter box, and going
    // back to the point unlocks the box but does not tick it again.
    void delimitersAndSeparator()
    {
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        dialog.m_delimiterCommaCheckBox->click();
        QVERIFY(file.nonQeltSettings.delimiterComma);
        dialog.m_separatorCommaRadioButton->click();
        QVERIFY(!dialog.m_delimiterCommaCheckBox->isChecked());
        QVERIFY(!dialog.m_delimiterCommaCheckBox->isEnabled());
        QVERIFY(!file.nonQeltSettings.delimiterComma);
        QVERIFY(!file.nonQeltSettings.separatorPoint);
        dialog.m_separatorPointRadioButton->click();
        QVERIFY(dialog.m_delimiterCommaCheckBox->isEnabled());
        QVERIFY(!dialog.m_delimiterCommaCheckBox->isChecked());

        QVERIFY(!dialog.m_delimiterOtherLineEdit->isEnabled());
        dialog.m_delimiterOtherCheckBox->click();
        QVERIFY(dialog.m_delimiterOtherLineEdit->isEnabled());
        // A comma typed alone is not taken and the field stays empty. After another character it
        // is accepted, so "|," arrives whole; the second typing starts from an empty field.
        QTest::keyClicks(dialog.m_delimiterOtherLineEdit, ",");
        QCOMPARE(dialog.m_delimiterOtherLineEdit->text(), QString());
        QTest::keyClicks(dialog.m_delimiterOtherLineEdit, "|,");
        QCOMPARE(file.nonQeltSettings.delimiterOtherString, QString("|,"));
        QVERIFY(file.nonQeltSettings.delimiterOther);
    }

    // The title row pulls the number of header rows up with it, but not the other way round.
    // Ticking the titles box with the title row on 3 raises the header rows from 0 to 3; setting
    // them back to 0 afterwards leaves the title row on 3.
    void headerRows()
    {
        File file(m_text);
        file.nonQeltSettings.columnTitlesFromFile = false;
        FileNonQeltDialog dialog(nullptr, &file);
        QVERIFY(!dialog.m_columnTitlesRowSpinBox->isEnabled());
        // A disabled spin box still takes a value set by code, which prepares a title row of 3
        // while titles are switched off.
        dialog.m_columnTitlesRowSpinBox->setValue(3);
        dialog.m_headerRowsSpinBox->setValue(0);
        dialog.m_columnTitlesFromFileCheckBox->click();
        QVERIFY(dialog.m_columnTitlesRowSpinBox->isEnabled());
        QCOMPARE(dialog.m_headerRowsSpinBox->value(), 3);
        QCOMPARE(file.nonQeltSettings.numHeaderRows, 3);
        dialog.m_headerRowsSpinBox->setValue(0);
        QCOMPARE(file.nonQeltSettings.numHeaderRows, 0);
        QCOMPARE(file.nonQeltSettings.columnTitlesOnRow, 3);
        // A spin box clamps a value beyond its range instead of refusing it: asked for row 150,
        // the header rows follow no further than 99.
        dialog.m_columnTitlesRowSpinBox->setValue(150);
        QCOMPARE(dialog.m_headerRowsSpinBox->value(), 99);
    }

    void timeFormats()
    {
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        // keyClicks() sends one key at a time, so the field passes through partial formats such as
        // "y" and "yyyy-" on its way. The lone "-" and the cleared field add two more odd states,
        // and the example must come out right after them.
        QTest::keyClicks(dialog.m_dateOnlyDateFormatLineEdit, "-");
        dialog.m_dateOnlyDateFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateOnlyDateFormatLineEdit, "yyyy-MM-dd");
        QCOMPARE(dialog.m_dateOnlyDatePreviewLabel->text(),
                 "E.g. " + QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(file.nonQeltSettings.dateOnlyDateFormat, QString("yyyy-MM-dd"));
        // The list index, the page shown and the stored time format are one and the same number,
        // so the order of the list entries and of the pages has to agree.
        dialog.m_timeFormatComboBox->setCurrentIndex(3);
        QCOMPARE(dialog.m_timeFormatStackedWidget->currentIndex(), 3);
        QCOMPARE(file.nonQeltSettings.timeFormat, 3);
        // Every page is stored, not only the one shown.
        QCOMPARE(file.nonQeltSettings.timeOnlyDate, QDate::currentDate());
        QVERIFY(file.nonQeltSettings.decimalTimeDateTime.isValid());
        // The unit is stored as its index in the list, so moving an entry would change what a
        // stored 4 stands for.
        dialog.m_decimalTimeTimeUnitComboBox->setCurrentIndex(4);
        QCOMPARE(file.nonQeltSettings.decimalTimeTimeUnit, 4);
        QCOMPARE(dialog.m_decimalTimeTimeUnitComboBox->itemText(4), QString("milliseconds"));
    }

    // The example of a date and a time read together, a zone in either
    // format, is a text the file's reader reads as the moment it was shown.
    void zoneExampleIsRead_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::newRow("zone before the date") << "t yyyy-MM-dd"
                                              << "HH:mm:ss";
        QTest::newRow("zone after the time") << "yyyy-MM-dd"
                                             << "HH:mm:ss t";
        // The quoted t is plain text in the date and the unquoted one in the time format is the
        // zone, so the two together still name a single zone.
        QTest::newRow("quoted t kept") << "yyyy-MM-dd 't'"
                                       << "HH:mm:ss t";
    }

    void zoneExampleIsRead()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        // Rounded down to the whole second because the example has no fraction. Edited at
        // 10:00:00.700, the dialog shows 10:00:00, which would lie before a start that kept its
        // 700 ms.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
        dialog.m_dateTimeDateFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateTimeDateFormatLineEdit, dateFormat);
        dialog.m_dateTimeTimeFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateTimeTimeFormatLineEdit, timeFormat);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QString date = dialog.m_dateTimeDatePreviewLabel->text();
        const QString time = dialog.m_dateTimeTimePreviewLabel->text();
        QVERIFY(date.startsWith("E.g. ") && time.startsWith("E.g. "));
        // mid(5) drops the five characters of "E.g. ". The two examples are joined by a blank, and
        // so are the formats below; text and format have to be joined alike to match.
        const QString text = date.mid(5) + ' ' + time.mid(5);
        bool onLocalClock = false;
        // The text names its zone, so the result is a definite moment and the local clock flag
        // must stay false.
        const QDateTime read = TextRules::stampReading(text, dateFormat + ' ' + timeFormat, &onLocalClock);
        QVERIFY2(read.isValid() && !onLocalClock, qPrintable(text));
        QVERIFY2(read.toMSecsSinceEpoch() >= before && read.toMSecsSinceEpoch() <= after, qPrintable(text));
    }

    // Every example is a text the file's reader reads as the moment it was
    // shown, however its format quotes: a date read alone takes the letters
    // of a time as text, and a time read alone those of a date and "t".
    void exampleIsRead_data()
    {
        // An empty format in a row means that the chosen page has no such field, and the test then
        // leaves that field alone.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        // In the field this reads 'x\'d': the backslashed quote does not end the quoted text, the
        // one after the d does. HH:mm therefore stands outside the quotes and is still text, as a
        // date is read alone here.
        QTest::newRow("date alone, quoted apostrophe")
            << int(NonQeltTimeFormat::DatesOnly) << "yyyy-MM-dd 'x\\'d' HH:mm"
            << "";
        QTest::newRow("date alone, names") << int(NonQeltTimeFormat::DatesOnly) << "dddd d MMMM yyyy"
                                           << "";
        QTest::newRow("time alone, zone letter") << int(NonQeltTimeFormat::TimesOnly) << ""
                                                 << "HH:mm t";
        QTest::newRow("time alone, date letters and AM/PM") << int(NonQeltTimeFormat::TimesOnly) << ""
                                                            << "h:mm:ss ap 'o''clock' dd";
        QTest::newRow("date and time, apostrophes") << int(NonQeltTimeFormat::DatesAndTimes) << "dd MMM ''yy"
                                                    << "HH 'o''clock' mm";
        QTest::newRow("date and time, the hour with the date")
            << int(NonQeltTimeFormat::DatesAndTimes) << "yyyy-MM-dd 'x\\'d' HH"
            << "mm:ss";
    }

    void exampleIsRead()
    {
        QFETCH(int, page);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        // The examples are of the minute: read, they lie between the
        // minute the dialog was edited in and the moment after.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 60000 * 60000;
        // Cuts the start to its minute: 60000 ms are a minute, so an edit at 10:15:42 gives
        // 10:15:00, the earliest moment that an example without seconds can stand for.
        QLineEdit* dateEdit = page == NonQeltTimeFormat::DatesOnly ? dialog.m_dateOnlyDateFormatLineEdit
                                                                   : dialog.m_dateTimeDateFormatLineEdit;
        QLineEdit* timeEdit = page == NonQeltTimeFormat::TimesOnly ? dialog.m_timeOnlyTimeFormatLineEdit
                                                                   : dialog.m_dateTimeTimeFormatLineEdit;
        // For a page with a single field the other pointer falls back to the date and time page.
        // Its format is empty in those rows, so it is skipped and the stored format behind it
        // stays as it was.
        for (const auto& typed : {qMakePair(dateEdit, dateFormat), qMakePair(timeEdit, timeFormat)}) {
            if (typed.second.isEmpty())
                continue;
            // Keys are added to the text already there, so the default format has to go first.
            typed.first->clear();
            QTest::keyClicks(typed.first, typed.second);
        }
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // Strips the "E.g. " from a label. A label without it yields "no example", which then
        // fails to be read and appears in the failure message.
        const auto example = [](const QLabel* label) {
            return label->text().startsWith("E.g. ") ? label->text().mid(5) : QString("no example");
        };
        const QDateTime first = LocalClock::at(before), last = LocalClock::at(after);
        if (page == NonQeltTimeFormat::DatesOnly) {
            const QString text = example(dialog.m_dateOnlyDatePreviewLabel);
            const QDate read = DateTimeFormatReader(dateFormat, DateTimeFormatReader::Kind::Date).date(text);
            // Either day is accepted, as midnight may fall between the edit and the check.
            QVERIFY2(read == first.date() || read == last.date(), qPrintable(text));
        } else if (page == NonQeltTimeFormat::TimesOnly) {
            const QString text = example(dialog.m_timeOnlyTimePreviewLabel);
            const QTime read = DateTimeFormatReader(timeFormat, DateTimeFormatReader::Kind::Time).time(text);
            QVERIFY2(read.isValid(), qPrintable(text));
            const int at = read.msecsSinceStartOfDay();
            // Midnight may have come between.
            QVERIFY2(first.date() != last.date() || (at >= first.time().msecsSinceStartOfDay() &&
                                                     at <= last.time().msecsSinceStartOfDay()),
                     qPrintable(text));
        } else {
            const QString text =
                example(dialog.m_dateTimeDatePreviewLabel) + ' ' + example(dialog.m_dateTimeTimePreviewLabel);
            bool onLocalClock = false;
            const QDateTime read =
                TextRules::stampReading(text, dateFormat + ' ' + timeFormat, &onLocalClock);
            // A reading of the local clock, held as UTC.
            const auto reading = [](const QDateTime& at) { return QDateTime(at.date(), at.time(), Qt::UTC); };
            // Both sides are wall clock readings labelled as UTC. Compared with the real moments
            // instead, the result would be off by the local offset, for instance by an hour at
            // +01:00. No format of this page holds an unquoted t, so the flag must be set.
            QVERIFY2(onLocalClock && read >= reading(first) && read <= reading(last), qPrintable(text));
        }
    }

    // In one column the date and the time follow each other with blanks
    // between them or none, and an empty time format leaves the whole stamp
    // to the date format: the examples show the stamp, and a row written as
    // they show it loads as the moment shown, its zone written as the local
    // clock's offset.
    void stampExampleIsLoaded_data()
    {
        // The examples are literal texts for 10:00 on 7 March 2021. Those with a zone expect
        // +01:00, so the rows rely on the local clock having that offset on that day.
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("dateExample");
        QTest::addColumn<QString>("timeExample");
        QTest::newRow("the whole stamp in the date format, a zone") << "yyyy-MM-dd'T'HH:mm:sst"
                                                                    << ""
                                                                    << "2021-03-07T10:00:00+01:00"
                                                                    << "";
        QTest::newRow("the whole stamp in the date format") << "yyyy-MM-dd'T'HH:mm:ss"
                                                            << ""
                                                            << "2021-03-07T10:00:00"
                                                            << "";
        QTest::newRow("T with the date, a zone") << "yyyy-MM-dd'T'"
                                                 << "HH:mm:sst"
                                                 << "2021-03-07T"
                                                 << "10:00:00+01:00";
        QTest::newRow("T with the time") << "yyyy-MM-dd"
                                         << "'T'HH:mm:ss"
                                         << "2021-03-07"
                                         << "T10:00:00";
        QTest::newRow("digits only") << "yyyyMMdd"
                                     << "HHmmss"
                                     << "20210307"
                                     << "100000";
    }

    void stampExampleIsLoaded()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, dateExample);
        QFETCH(QString, timeExample);
        ScriptedPrompts prompts;
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        for (QLineEdit* edit : {dialog.m_dateTimeDateFormatLineEdit, dialog.m_dateTimeTimeFormatLineEdit})
            edit->clear();
        QTest::keyClicks(dialog.m_dateTimeDateFormatLineEdit, dateFormat);
        QTest::keyClicks(dialog.m_dateTimeTimeFormatLineEdit, timeFormat);
        const QDateTime shown(QDate(2021, 3, 7), QTime(10, 0));
        // Replaces the examples made from the current time by those of a fixed moment, so that the
        // labels can be compared with exact texts. With an empty time format the second label is
        // the bare "E.g. ".
        dialog.showExamples(shown);
        QCOMPARE(dialog.m_dateTimeDatePreviewLabel->text(), "E.g. " + dateExample);
        QCOMPARE(dialog.m_dateTimeTimePreviewLabel->text(), "E.g. " + timeExample);
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QTemporaryDir dir;
        // The File is pointed at another file after OK, so it loads with the formats just
        // accepted. Both examples go into the first column with nothing between them: "20210307"
        // and "100000" become the stamp 20210307100000.
        file.fileName =
            writeFile(dir, "stamps.txt", "Time\tA\n" + (dateExample + timeExample).toUtf8() + "\t1\n");
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.dateTimes, QVector<QDateTime>{shown});
    }

    // A format the chosen layout reads every row with is refused where it is
    // typed when it is empty or holds only blanks, or more than one zone,
    // naming it, and the cursor is put there: in one column only the time
    // format may be empty, where the date format reads a time of day. A
    // format no layout reads with may.
    void emptyFormatRefused_data()
    {
        // A timeColumn of 1 puts the time into the column of the date, 2 into one of its own. An
        // empty refusal means that OK has to accept the format.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("timeColumn");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("refusal");
        const QString date = "The date format is empty: the date of every row is read in it.";
        const QString time = "The time format is empty: the time of every row is read in it. Only where the "
                             "date and the time are in one column may the time format be empty: the date "
                             "format then reads both.";
        const QString timeAlone = "The time format is empty: the time of every row is read in it.";
        const int dates = NonQeltTimeFormat::DatesOnly, times = NonQeltTimeFormat::TimesOnly;
        QTest::newRow("two columns, the time") << 0 << 2 << "m_dateTimeTimeFormatLineEdit"
                                               << "" << time;
        QTest::newRow("two columns, the date in blanks") << 0 << 2 << "m_dateTimeDateFormatLineEdit"
                                                         << "  " << date;
        QTest::newRow("one column, the date") << 0 << 1 << "m_dateTimeDateFormatLineEdit"
                                              << "" << date;
        QTest::newRow("one column, the time, a date without a time of day")
            << 0 << 1 << "m_dateTimeTimeFormatLineEdit"
            << ""
            << "The time format \"\" is no format a date or time is read in: it is empty, and the date "
               "format \"d/M/yyyy\" reads no time of day.";
        // Shared tail of two messages: each row puts "The date " or "The time " in front and fills
        // %1 with the format that was typed.
        const QString twoZones =
            "format \"%1\" is no format a date or time is read in: a row names one time zone, and it holds "
            "more than one \"t\".";
        QTest::newRow("dates only, two zones") << dates << 1 << "m_dateOnlyDateFormatLineEdit"
                                               << "yyyy-MM-dd t t"
                                               << "The date " + twoZones.arg("yyyy-MM-dd t t");
        QTest::newRow("times only, two zones") << times << 1 << "m_timeOnlyTimeFormatLineEdit"
                                               << "t HH:mm t"
                                               << "The time " + twoZones.arg("t HH:mm t");
        QTest::newRow("dates only") << dates << 1 << "m_dateOnlyDateFormatLineEdit"
                                    << "" << date;
        QTest::newRow("times only, blanks") << times << 1 << "m_timeOnlyTimeFormatLineEdit"
                                            << "  " << timeAlone;
        QTest::newRow("dates only, the unused time") << dates << 1 << "m_timeOnlyTimeFormatLineEdit"
                                                     << ""
                                                     << "";
        QTest::newRow("decimal times, the unused date")
            << int(NonQeltTimeFormat::DecimalTimes) << 1 << "m_dateTimeDateFormatLineEdit"
            << ""
            << "";
    }

    void emptyFormatRefused()
    {
        QFETCH(int, page);
        QFETCH(int, timeColumn);
        QFETCH(QString, field);
        QFETCH(QString, format);
        QFETCH(QString, refusal);
        ScriptedPrompts prompts;
        if (!refusal.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        // The page and the column decide which fields are read, and so which are checked at OK;
        // they are set before the format is typed.
        dialog.m_timeFormatComboBox->setCurrentIndex(page);
        dialog.m_dateTimeTimeColumnSpinBox->setValue(timeColumn);
        // Looks the field up by its object name, which lets the table name it as text. The object
        // names in the dialog must therefore equal the member names; a mismatch stops the test at
        // the check that follows.
        auto* edit = dialog.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, format);
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        VERIFY_PROMPTS_DONE(prompts);
        // A QDialog that has not been closed reports 0, which is also the value of Rejected. After
        // a refusal this therefore stands for a dialog that was not accepted.
        QCOMPARE(dialog.result(), int(refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (refusal.isEmpty())
            return;
        QCOMPARE(prompts.records().last().text, refusal);
        // focusWidget() gives the child that last received the focus inside the dialog, so this
        // works although the dialog is never shown.
        QCOMPARE(dialog.focusWidget(), edit);
        // Given a format, the dialog closes.
        edit->clear();
        // "HH" serves date and time fields alike, because the check at OK asks for a format that
        // is not blank and holds no more than one zone, not for one that suits the field.
        QTest::keyClicks(edit, "HH");
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A fraction of a second is written with a digit at a whole second too:
    // the example reads back as the moment it shows.
    void fractionExampleAtAWholeSecond_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<int>("msec");
        QTest::addColumn<QString>("example");
        // With a single z a tenth of a second is written as ".1" and read back as 100 ms. At 0 ms
        // a digit has to remain, ".0", because the format expects one after the point.
        QTest::newRow("a whole second") << "HH:mm:ss.z" << 0 << "13:04:05.0";
        QTest::newRow("a tenth") << "HH:mm:ss.z" << 100 << "13:04:05.1";
        QTest::newRow("milliseconds at a whole second") << "HH:mm:ss.zzz" << 0 << "13:04:05.000";
    }

    void fractionExampleAtAWholeSecond()
    {
        QFETCH(QString, timeFormat);
        QFETCH(int, msec);
        QFETCH(QString, example);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        dialog.m_dateTimeTimeFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateTimeTimeFormatLineEdit, timeFormat);
        const QTime moment(13, 4, 5, msec);
        // The moment is passed in, as the current time would hardly ever fall on a whole second.
        dialog.showExamples(QDateTime(QDate(2021, 3, 7), moment));
        QCOMPARE(dialog.m_dateTimeTimePreviewLabel->text(), "E.g. " + example);
        QCOMPARE(DateTimeFormatReader(timeFormat, DateTimeFormatReader::Kind::Time).time(example), moment);
    }

    // A date and a time read together name one time zone: formats that hold
    // more than one "t" between them are refused where they are typed,
    // naming both; one zone, or a quoted "t", is taken.
    void twoZonesRefused_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a zone in each") << "yyyy-MM-dd t"
                                        << "HH:mm t" << true;
        QTest::newRow("two in the date") << "t yyyy-MM-dd t"
                                         << "HH:mm" << true;
        QTest::newRow("two in the time") << "yyyy-MM-dd"
                                         << "HH:mm t t" << true;
        QTest::newRow("one in the time") << "yyyy-MM-dd"
                                         << "HH:mm t" << false;
        // A run of the letter counts as one zone, however long it is; two zones need a separate
        // second t.
        QTest::newRow("one of four letters") << "yyyy-MM-dd"
                                             << "HH:mm:ss tttt" << false;
        QTest::newRow("a quoted t beside a zone") << "yyyy-MM-dd 't'"
                                                  << "HH:mm t" << false;
    }

    void twoZonesRefused()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(bool, refused);
        ScriptedPrompts prompts;
        if (refused)
            prompts.expect(Prompts::Kind::Warning);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        dialog.m_dateTimeDateFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateTimeDateFormatLineEdit, dateFormat);
        dialog.m_dateTimeTimeFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateTimeTimeFormatLineEdit, timeFormat);
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(dialog.result(), int(refused ? QDialog::Rejected : QDialog::Accepted));
        if (!refused)
            return;
        // The message quotes both formats whichever of them holds the surplus zone, as the limit
        // applies to the pair.
        QCOMPARE(prompts.records().last().text,
                 QString("The formats \"%1\" and \"%2\" cannot be read together: a row names one time zone, "
                         "and they hold more than one \"t\".")
                     .arg(dateFormat, timeFormat));
        // With the time's zone taken out, the dialog closes.
        dialog.m_dateTimeTimeFormatLineEdit->setText("HH:mm");
        // Of the refused rows only "t yyyy-MM-dd t" has two zones in the date itself. Taking the
        // zone out of the time is not enough there, so the date is cut down to one as well.
        if (dateFormat.count('t') > 1)
            dialog.m_dateTimeDateFormatLineEdit->setText("yyyy-MM-dd t");
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The example of a date with a day name and a two-digit year reads back
    // as the day it shows: the day name is that of the year it stands for.
    void dayNameExampleIsRead()
    {
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        // Two digits leave the century open: 7 March is a Sunday in 2021 but a Monday in 1921.
        // Reading the example in the wrong century would make its day name contradict its date.
        const QString format = "dddd d MMMM yy";
        const QDate before = QDate::currentDate();
        dialog.m_dateOnlyDateFormatLineEdit->clear();
        QTest::keyClicks(dialog.m_dateOnlyDateFormatLineEdit, format);
        const QString example = dialog.m_dateOnlyDatePreviewLabel->text();
        QVERIFY(example.startsWith("E.g. "));
        QDate date;
        QTime time;
        // The result comes back through the two pointers. The time has to be supplied but is not
        // looked at, as the format holds a date alone.
        QVERIFY2(ReadingFormat(format, ReadingFormat::Kind::Date).readCompiled(example.mid(5), &date, &time),
                 qPrintable(example));
        QVERIFY2(date == before || date == QDate::currentDate(), qPrintable(example));
    }

    // A format the reader cannot read is refused where it is typed: OK
    // warns and keeps the dialog open; closing the quote lets it close.
    // A format whose quote is never closed, typed in any of the four format
    // fields, is refused where it is typed, naming it; closed, it is taken.
    void unreadableFormatRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page"); // of the time format that uses the field
        QTest::addColumn<QString>("format");
        // Pairs each field with the page that reads it, since an unread field would not be checked
        // at OK.
        const QList<QPair<QString, int>> fields = {{"m_dateTimeDateFormatLineEdit", 0},
                                                   {"m_dateTimeTimeFormatLineEdit", 0},
                                                   {"m_dateOnlyDateFormatLineEdit", 1},
                                                   {"m_timeOnlyTimeFormatLineEdit", 2}};
        // Four fields with two formats each give eight rows. newRow() copies its name, so the
        // temporary string behind qPrintable() may go at the end of the statement.
        for (const auto& field : fields) {
            QTest::newRow(qPrintable(field.first + ", never closed"))
                << field.first << field.second << "HH:mm 'x";
            // In the field this is '\' after the seconds: the backslash turns the quote behind it
            // into text, so the quoted part is still open at the end.
            QTest::newRow(qPrintable(field.first + ", closed by a backslashed quote only"))
                << field.first << field.second << "HH:mm:ss '\\'";
        }
    }

    void unreadableFormatRefused()
    {
        QFETCH(QString, field);
        QFETCH(int, page);
        QFETCH(QString, format);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        File file(m_text);
        FileNonQeltDialog dialog(nullptr, &file);
        dialog.m_timeFormatComboBox->setCurrentIndex(page);
        auto* edit = dialog.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, format);
        // Makes sure that the field kept each key, so that the refusal concerns the full format
        // and not a shortened one.
        QCOMPARE(edit->text(), format);
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY2(prompts.records().last().text.contains(format), qPrintable(prompts.records().last().text));
        // The quote is added at the end of the typed text, so "HH:mm 'x" becomes "HH:mm 'x'" and
        // the quoted part is closed.
        QTest::keyClicks(edit, "'");
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const FileNonQeltSettings& taken = file.nonQeltSettings;
        const QStringList formats = {taken.dateTimeDateFormat, taken.dateTimeTimeFormat,
                                     taken.dateOnlyDateFormat, taken.timeOnlyTimeFormat};
        // The accepted format must be found exactly once among the four stored ones: it was saved,
        // and it did not spill over into the setting of another field.
        QCOMPARE(formats.count(format + "'"), 1);
    }

    void unreadableFile()
    {
        ScriptedPrompts prompts;
        // Expected before the dialog is created, because the file is read for the preview while
        // the dialog is being built.
        prompts.expect(Prompts::Kind::Critical);
        File file(m_dir.filePath("missing.txt"));
        FileNonQeltDialog dialog(nullptr, &file);
        QCOMPARE(dialog.m_previewTableWidget->rowCount(), 0);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void splitDialogSizes_data()
    {
        // shown is the size in units of 1048576 bytes with two decimals, partSize the part size
        // offered at the start: 1 for sizes up to 9.99 units here and 10 for 15 units.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("partSize");
        QTest::newRow("half a unit") << MiB / 2 << "0.50" << 1;
        // Integer division gives 10485 bytes, slightly less than a hundredth of a unit, and
        // rounding to two decimals still shows 0.01.
        QTest::newRow("a hundredth of a unit") << MiB / 100 << "0.01" << 1;
        QTest::newRow("1.53 units") << qint64(1.53 * MiB) << "1.53" << 1;
        QTest::newRow("9.99 units") << qint64(9.99 * MiB) << "9.99" << 1;
        QTest::newRow("15 units") << 15 * MiB << "15.00" << 10;
    }

    void splitDialogSizes()
    {
        QFETCH(qint64, size);
        QFETCH(QString, shown);
        QFETCH(int, partSize);
        QTemporaryDir dir;
        QFile file(dir.filePath("raw.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() sets the length without any records being written. That is enough here, as the
        // test looks at the sizes shown and never starts a split.
        QVERIFY(file.resize(size));
        file.close();
        FileSplitBinaryDialog dialog(nullptr, file.fileName());
        QCOMPARE(dialog.windowTitle(), QString("Split binary file"));
        QCOMPARE(dialog.m_totalSizelineEdit->text(), shown);
        QCOMPARE(dialog.m_partSizeSpinBox->value(), partSize);
    }

    // Goes through three endings with one prompt script: a split, a file too small to split, and a
    // missing file. Each expectation is added just before the dialog it belongs to, and the script
    // is checked once at the end.
    void splitDialogOutcomes()
    {
        QTemporaryDir dir;
        QVERIFY(writeRawOfThreeParts(dir.filePath("raw.bin")));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Information, "Split binary file");
        FileSplitBinaryDialog dialog(nullptr, dir.filePath("raw.bin"));
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(
            prompts.records().last().text,
            QString("File was split successfully into 3 parts. \nThe parts can now be loaded individually."));
        // The progress bar counts parts, so it ends on their number.
        QCOMPARE(dialog.m_progressBar->value(), 3);

        prompts.expect(Prompts::Kind::Information, "Split binary file");
        FileSplitBinaryDialog small(nullptr, dir.filePath("raw.bin"));
        // A part of three units is larger than the file of about 2.5. There is nothing to split,
        // which is reported as information and still closes the dialog as accepted, unlike the
        // missing file below.
        small.m_partSizeSpinBox->setValue(3);
        small.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(prompts.records().last().text,
                 QString("File was not split because the file size is smaller than the part size."));
        QCOMPARE(small.result(), int(QDialog::Accepted));

        prompts.expect(Prompts::Kind::Critical, "Split binary file");
        FileSplitBinaryDialog missing(nullptr, dir.filePath("missing.bin"));
        QCOMPARE(missing.m_totalSizelineEdit->text(), QString());
        missing.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(prompts.records().last().text, QString("Binary file does not exist."));
        QCOMPARE(missing.result(), int(QDialog::Rejected));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A part's place that is no regular file is found before any part is
    // written: the split is refused and leaves nothing behind (a pipe would
    // otherwise be replaced, or hold the program until something read it).
    void splitRefusesSpecialParts_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("part");
        // The blocked place is the second or the third part, never the first. A split that checked
        // each place only when it got there would already have written raw_part1.bin.
        QTest::newRow("pipe as the second part") << "pipe" << 2;
        QTest::newRow("folder as the last part") << "folder" << 3;
    }

    void splitRefusesSpecialParts()
    {
        QFETCH(QString, what);
        QFETCH(int, part);
        QTemporaryDir dir;
        QVERIFY(writeRawOfThreeParts(dir.filePath("raw.bin")));
        // Follows the naming of the parts: raw.bin with part 2 gives raw_part2.bin in the same
        // folder.
        QString special = dir.filePath(QString("raw_part%1.bin").arg(part));
        // The path is handed over by pointer, so the checks below use it as it stands after the
        // call. The pipe object is kept until the end of the test to be asked whether it was
        // opened; for a folder there may be none.
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &special);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Split binary file");
        FileSplitBinaryDialog dialog(nullptr, dir.filePath("raw.bin"));
        dialog.m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, QString("Unable to create or open an output file."));
        QCOMPARE(prompts.records().last().details,
                 special + "\nNot a regular file (a folder, a device, a pipe or a socket holds no data)");
        QVERIFY2(!pipe || !pipe->opened(), "the split waited for a reader");
        // Pipes and folders are not listed as files, so finding raw.bin alone proves that no part
        // was written, the first included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"raw.bin"});
        // The obstacle itself must have survived: still there and still no regular file, so it was
        // neither removed nor replaced by a part.
        QVERIFY(QFileInfo::exists(special) && !QFileInfo(special).isFile());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the file
// generated by moc has to be included after it; without that its slots would not be known to Qt
// Test.
CORVANE_TEST_MAIN(TestImportDialogs)
#include "tst_importdialogs.moc"
