#include "DataFilterDialog.h"
#include "DataFilterRemoveData.h"
#include "File.h"
#include "FileNonQeltDialog.h"
#include "LocalZone.h"
#include "ModalDriver.h"
#include "StoredDateTime.h"
#include "TestMain.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraph.h"
#include "VisualizeGraphPropertiesDialog.h"
#include "Xml.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace
{
// A date-time as the program holds it: the clock's date-time at the instant.
QDateTime held(const QDateTime& utc)
{
    return Xml::storedDateTime(utc);
}

// What a date-time stands for: its instant and the pass the clock shows it on.
QString instantAndPass(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toUTC().toString(Qt::ISODate) +
                                    QString(" pass %1").arg(StoredDateTime::pass(dateTime))
                              : QString("invalid");
}

// Runs `dialog` as the program does (exec) and presses its OK button
// without an edit. A dialog that stays open after OK is closed and the
// test fails at once instead of waiting.
template <typename T> bool okWithoutChange(T& dialog, QDialogButtonBox* buttons)
{
    // Copies only: a callback that comes after this returned touches nothing of it.
    const auto stayedOpen = std::make_shared<bool>(false);
    const QPointer<QDialogButtonBox> box(buttons);
    onModal<T>([stayedOpen, box](T* shown) {
        if (box)
            box->button(QDialogButtonBox::Ok)->click();
        if (shown->isVisible()) {
            *stayedOpen = true;
            shown->reject();
        }
    });
    const int result = dialog.exec();
    return result == QDialog::Accepted && !*stayedOpen;
}
} // namespace

// Every dialog that edits a date-time, opened on a stored one and left with
// OK and no edit, gives back the instant it was opened with, on its pass of
// a reading the clock shows twice, in years the toolkit's own local time
// does not know the zone's summer time for.
class TestDateEditDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void okWithoutAnEditKeepsEveryDateTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("instant");
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        QTest::newRow("London 1960, summer time") << QByteArray("Europe/London") << utc(1960, 7, 1, 10, 40);
        QTest::newRow("London 1936, summer time") << QByteArray("Europe/London") << utc(1936, 7, 1, 10, 40);
        QTest::newRow("London 1916, summer time") << QByteArray("Europe/London") << utc(1916, 7, 1, 10, 40);
        QTest::newRow("London 2150, summer time") << QByteArray("Europe/London") << utc(2150, 7, 1, 10, 40);
        QTest::newRow("Berlin, first 02:10 of 27 October 2024")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 0, 10);
        QTest::newRow("Berlin, second 02:10 of 27 October 2024")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 1, 10);
    }
    void okWithoutAnEditKeepsEveryDateTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, instant);
        const LocalZone local(zone);
        const QDateTime given = held(instant);
        const QString expected = instantAndPass(instant);
        QCOMPARE(instantAndPass(given), expected);
        const QDateTime later = held(instant.addSecs(3600));

        // The Visualise graph's axis limits.
        VisualizeGraph graph("g");
        graph.addCurve({"/data/f.csv", "Sensor", "A"});
        graph.xAxisAutoScale = false;
        graph.xAxisMinimum = given;
        graph.xAxisMaximum = later;
        VisualizeGraphPropertiesDialog properties(nullptr, &graph, nullptr);
        QVERIFY(okWithoutChange(properties, properties.buttonBox));
        QCOMPARE(instantAndPass(graph.xAxisMinimum), expected);
        QCOMPARE(instantAndPass(graph.xAxisMaximum), instantAndPass(later));

        // A Visualise filter's span.
        VisualizeDataFilter visualiseFilter;
        visualiseFilter.curveIds = {1};
        visualiseFilter.beginDateTime = given;
        visualiseFilter.endDateTime = given;
        VisualizeDataFilterDialog visualiseDialog(nullptr, &graph, &visualiseFilter);
        QVERIFY(okWithoutChange(visualiseDialog, visualiseDialog.m_buttonBox));
        QCOMPARE(instantAndPass(visualiseFilter.beginDateTime), expected);
        QCOMPARE(instantAndPass(visualiseFilter.endDateTime), expected);

        // A data filter's span, edited.
        DataFilterRemoveData filter(given, given, DataFilterRemoveData::All);
        DataFilterDialog filterDialog(nullptr, {"a", "b"}, true, 1.0, &filter);
        QVERIFY(okWithoutChange(filterDialog, filterDialog.m_buttonBox));
        QCOMPARE(instantAndPass(filterDialog.beginDateTime()), expected);
        QCOMPARE(instantAndPass(filterDialog.endDateTime()), expected);

        // Another logger's start of decimal times.
        QTemporaryDir dir;
        QFile text(dir.filePath("decimal.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Days\tTemp\n0\t1\n0.5\t2\n");
        text.close();
        File file(text.fileName());
        file.nonQeltSettings.timeFormat = NonQeltTimeFormat::DecimalTimes;
        file.nonQeltSettings.decimalTimeDateTime = given;
        FileNonQeltDialog settingsDialog(nullptr, &file);
        QVERIFY(okWithoutChange(settingsDialog, settingsDialog.m_dialogButtonBox));
        QCOMPARE(instantAndPass(file.nonQeltSettings.decimalTimeDateTime), expected);
    }
};

CORVANE_TEST_MAIN(TestDateEditDialogs)
#include "tst_dateeditdialogs.moc"
