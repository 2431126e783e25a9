/*
 * Checks a dialog that offers sensor names in a combo box and reports the chosen one. Each test
 * builds its own dialog from a list of names, reaches the form's widgets by object name and
 * compares what they show with the expected texts and choice. The last test runs the dialog
 * modally, so the step that ends it is queued first.
 */
#include "SelectSensorDialog.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{
// findChild matches on both type and object name and gives null when either differs, so renaming a
// widget in the form stops a debug build at the assertion.
template <typename T> T* child(QDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}
QComboBox* combo(QDialog& dialog)
{
    return child<QComboBox>(dialog, "m_sensorComboBox");
}
QDialogButtonBox* buttons(QDialog& dialog)
{
    return child<QDialogButtonBox>(dialog, "m_buttonBox");
}
} // namespace

class TestSensorChooser : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        SelectSensorDialog dialog(nullptr, {"A"});
        QCOMPARE(dialog.windowTitle(), QString("Select sensor"));
        QCOMPARE(child<QLabel>(dialog, "label_2")->text(),
                 QString("Multiple valid sensors were found in this data file. \nPlease select the sensor to "
                         "analyse."));
        QCOMPARE(child<QLabel>(dialog, "label")->text(), QString("Available sensors"));
        QCOMPARE(buttons(dialog)->buttons().size(), 1);
        QVERIFY(buttons(dialog)->button(QDialogButtonBox::Ok));
        QVERIFY(buttons(dialog)->centerButtons());
        // The form's widgets are the dialog's own members.
        QCOMPARE(dialog.m_sensorComboBox, combo(dialog));
        QCOMPARE(dialog.m_sensorComboBox->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(dialog.m_sensorComboBox->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void namesShownUnchangedInOrder()
    {
        // Unsorted names with a repeat make the comparison fail if the dialog sorted them or
        // merged duplicates.
        const QStringList names = {"HFD2", "HFD1", "HFD2", "VQJ 3"};
        SelectSensorDialog dialog(nullptr, names);
        QStringList shown;
        for (int i = 0; i < combo(dialog)->count(); ++i)
            shown.append(combo(dialog)->itemText(i));
        QCOMPARE(shown, names);
        QCOMPARE(dialog.selectedSensor(), QString("HFD2"));
        combo(dialog)->setCurrentIndex(3);
        QCOMPARE(dialog.selectedSensor(), QString("VQJ 3"));
    }

    void emptyListGivesEmptyChoice()
    {
        SelectSensorDialog dialog(nullptr, {});
        QCOMPARE(dialog.selectedSensor(), QString());
    }

    void closingKeepsFirstName()
    {
        SelectSensorDialog dialog(nullptr, {"S1", "S2"});
        // exec() blocks in its own event loop, so the call that ends it has to be queued
        // beforehand; the timer fires once that loop runs.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.selectedSensor(), QString("S1"));

        QTimer::singleShot(0, buttons(dialog)->button(QDialogButtonBox::Ok), &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
};

CORVANE_TEST_MAIN(TestSensorChooser)
#include "tst_sensorchooser.moc"
