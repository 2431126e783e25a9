/*
 * Runs a table of typed texts through TypedNumber::read, each under the default locale its row
 * names, and checks both the returned verdict and the number left behind. The default locale is
 * shared by the whole process, so it is set before the read and put back after every row.
 */
#include "TestMain.h"
#include "TypedNumber.h"

#include <QLocale>

// Numbers typed into the Context window's free-text fields: finite numbers
// only, a full stop always the decimal separator.
class TestTypedNumber : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, even a failed one, so German never carries over into
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void read_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::addRow("decimal") << "C"
                                 << "0.5" << true << 0.5;
        QTest::addRow("blanks around") << "C"
                                       << " -2 " << true << -2.0;
        QTest::addRow("exponent") << "C"
                                  << "1e-3" << true << 0.001;
        QTest::addRow("word") << "C"
                              << "abc" << false << 0.0;
        QTest::addRow("empty") << "C"
                               << "" << false << 0.0;
        QTest::addRow("not a number") << "C"
                                      << "nan" << false << 0.0;
        QTest::addRow("infinity") << "C"
                                  << "-inf" << false << 0.0;
        // Past the largest double, about 1.8e308.
        QTest::addRow("too large") << "C"
                                   << "1e999" << false << 0.0;
        QTest::addRow("thousands separator") << "C"
                                             << "1,250" << false << 0.0;
        QTest::addRow("decimal comma") << "de_DE"
                                       << "0,5" << true << 0.5;
        // Read as a German thousands separator, the full stop would give 1250.
        QTest::addRow("full stop under a decimal comma") << "de_DE"
                                                         << "1.250" << true << 1.25;
        QTest::addRow("German thousands") << "de_DE"
                                          << "1.250,5" << false << 0.0;
    }
    void read()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        // No row expects -7, so a refused text that still wrote to the number, even 0, fails the
        // last comparison.
        double number = -7.0;
        QCOMPARE(TypedNumber::read(text, &number), taken);
        QCOMPARE(number, taken ? value : -7.0);
    }
};

CORVANE_TEST_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
