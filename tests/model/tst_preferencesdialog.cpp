/*
 * Drives the preferences dialog through its widgets and checks what reaches the Preferences
 * singleton and the dialog's two signals. A test sets preferences first, builds the dialog on
 * them, finds widgets by object name with child(), then operates them as a user would. Since the
 * singleton outlives the dialogs, cleanup() puts back the values that tests change.
 */
#include "Preferences.h"
#include "PreferencesDialog.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace
{

// The search is recursive and matches both type and object name. A failed lookup ends the whole
// run through qFatal, so callers use the result without a null check.
template <class T> T* child(QObject& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// setCurrentIndex() alone does not emit activated(), which Qt reserves for a user's choice, so the
// signal is emitted by hand. A text that is not in the list gives row -1 and clears the selection.
void pick(QComboBox* combo, const QString& text)
{
    const int row = combo->findText(text);
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

} // namespace

class TestPreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function. It covers just the four preferences that these tests alter; a
    // test that changes another one must add it here, or later tests start from its leftovers.
    void cleanup()
    {
        Preferences* p = Preferences::instance();
        p->xAxisLabelsFontSize = 10;
        p->graphTitleFontSize = 12;
        p->currentVelocityUnit = p->velocityUnits.first();
        p->currentFlowRateUnit = p->flowRateUnits.first();
    }

    void showsThePreferencesWithoutWritingThem()
    {
        // The values are set before the dialog is built, because the test expects the widgets to
        // show them straight after construction.
        Preferences* p = Preferences::instance();
        p->graphTitleFontSize = 15;
        p->currentFlowRateUnit = "l.day^-1";
        PreferencesDialog d(nullptr);
        QCOMPARE(child<QSpinBox>(d, "m_graphPropertiesGraphTitleFontSizeSpinBox")->value(), 15);
        QCOMPARE(child<QSpinBox>(d, "m_graphPropertiesSecondAxisTitleFontSizeSpinBox")->value(), 11);
        QCOMPARE(child<QComboBox>(d, "m_unitsFlowRateComboBox")->currentText(), QString("l.day^-1"));
        QCOMPARE(child<QComboBox>(d, "m_unitsFlowRateComboBox")->count(), 24);
        QCOMPARE(child<QStackedWidget>(d, "m_stackedWidget")->currentIndex(), 0);
        // The form's widgets are the dialog's own members.
        QCOMPARE(d.m_stackedWidget, child<QStackedWidget>(d, "m_stackedWidget"));
        QCOMPARE(d.m_unitsVolumeComboBox, child<QComboBox>(d, "m_unitsVolumeComboBox"));
        QVERIFY(child<QToolButton>(d, "m_graphPropertiesToolButton")->isChecked());
        // Still 15 after the widgets were filled, so filling them did not write some other value
        // back.
        QCOMPARE(p->graphTitleFontSize, 15);
        QCOMPARE(d.windowTitle(), QString("Preferences"));
    }

    void fontSizeIsStoredAtOnceAndKeptAfterClosing()
    {
        PreferencesDialog d(nullptr);
        d.show();
        QSignalSpy units(&d, &PreferencesDialog::unitsChanged);
        QSignalSpy apply(&d, &PreferencesDialog::graphPropertiesApplyToAll);
        child<QSpinBox>(d, "m_graphPropertiesXAxisLabelsFontSizeSpinBox")->setValue(12);
        QCOMPARE(Preferences::instance()->xAxisLabelsFontSize, 12);
        QVERIFY(!d.close()); // the close event is ignored: the window only hides
        QVERIFY(d.isHidden());
        QCOMPARE(Preferences::instance()->xAxisLabelsFontSize, 12);
        // Counts cannot be negative, so a sum of 0 means that neither signal was emitted.
        QCOMPARE(units.count() + apply.count(), 0);
    }

    void fontSizesStayInRange()
    {
        PreferencesDialog d(nullptr);
        auto* spin = child<QSpinBox>(d, "m_graphPropertiesGraphTitleFontSizeSpinBox");
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 99);
        // QSpinBox clamps to its range, so 0 becomes 1, and the clamped value is what must be
        // stored.
        spin->setValue(0);
        QCOMPARE(Preferences::instance()->graphTitleFontSize, 1);
    }

    void applyToAllAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("emitted");
        QTest::newRow("No") << int(Prompts::No) << 0;
        QTest::newRow("Yes") << int(Prompts::Yes) << 1;
    }
    void applyToAllAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, emitted);
        ScriptedPrompts prompts;
        // The answer is scripted before the click because click() runs the connected code at once,
        // question included.
        prompts.expect(Prompts::Kind::Question, "Apply to all graphs", Prompts::Button(answer));
        PreferencesDialog d(nullptr);
        QSignalSpy apply(&d, &PreferencesDialog::graphPropertiesApplyToAll);
        child<QPushButton>(d, "m_graphPropertiesApplyToAllPushButton")->click();
        QCOMPARE(apply.count(), emitted);
        QCOMPARE(
            prompts.texts(Prompts::Kind::Question),
            QStringList{
                "Are you sure you want to apply these graph properties to all the graphs in the project?"});
        QVERIFY(prompts.unexpected().isEmpty());
    }

    void pickingAUnitStoresItAndTellsTheViews()
    {
        PreferencesDialog d(nullptr);
        QSignalSpy units(&d, &PreferencesDialog::unitsChanged);
        pick(child<QComboBox>(d, "m_unitsFlowRateComboBox"), "kg.h^-1");
        // Read from the singleton and not from the dialog, which shows that the pick was stored.
        QCOMPARE(Preferences::instance()->flowRateMultiplier(), 0.001);
        QCOMPARE(units.count(), 1);
        // The index does not change this time, but activated() is emitted again. A second
        // unitsChanged therefore ties the notification to the user's choice and not to a change of
        // row.
        pick(child<QComboBox>(d, "m_unitsFlowRateComboBox"), "kg.h^-1"); // the same row again
        QCOMPARE(units.count(), 2);
    }

    void unknownUnitSelectsNothing()
    {
        // A unit that is not among the combo box entries must leave it without a selection, not on
        // the first row.
        Preferences::instance()->currentVelocityUnit = "cm/h";
        PreferencesDialog d(nullptr);
        QCOMPARE(child<QComboBox>(d, "m_unitsVelocityComboBox")->currentIndex(), -1);
    }

    void reopenedOnThePageItWasLeftOn()
    {
        PreferencesDialog d(nullptr);
        d.show();
        // The page is switched before closing. Closing only hides the dialog, so the same object
        // is shown again and must still be on page 1.
        child<QToolButton>(d, "m_unitsToolButton")->click();
        d.close();
        d.show();
        QCOMPARE(child<QStackedWidget>(d, "m_stackedWidget")->currentIndex(), 1);
        QVERIFY(child<QToolButton>(d, "m_unitsToolButton")->isChecked());
    }

    void tabOrder()
    {
        PreferencesDialog d(nullptr);
        const QStringList expected{"m_graphPropertiesToolButton",
                                   "m_unitsToolButton",
                                   "m_graphPropertiesGraphTitleFontSizeSpinBox",
                                   "m_graphPropertiesXAxisTitleFontSizeSpinBox",
                                   "m_graphPropertiesXAxisLabelsFontSizeSpinBox",
                                   "m_graphPropertiesFirstYAxisTitleFontSizeSpinBox",
                                   "m_graphPropertiesFirstYAxisLabelsFontSizeSpinBox",
                                   "m_graphPropertiesSecondAxisTitleFontSizeSpinBox",
                                   "m_graphPropertiesSecondYAxisLabelsFontSizeSpinBox",
                                   "m_graphPropertiesApplyToAllPushButton",
                                   "m_unitsVelocityComboBox",
                                   "m_unitsFluxDensityComboBox",
                                   "m_unitsFlowRateComboBox",
                                   "m_unitsVolumeComboBox"};
        QWidget* w = child<QWidget>(d, "m_graphPropertiesToolButton");
        // Starts at 1 because entry 0 is the widget the walk begins from.
        for (int i = 1; i < expected.size(); ++i) {
            w = w->nextInFocusChain();
            // The focus chain also holds widgets that take no focus and Qt's own inner ones, such
            // as a spin box's line edit, whose names begin with "qt_". Both are stepped over so
            // that only the form's widgets are compared.
            while (w->focusPolicy() == Qt::NoFocus || w->objectName().startsWith("qt_"))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), expected.at(i));
        }
    }

    void screenshotOfBothPages()
    {
        PreferencesDialog d(nullptr);
        d.show();
        // Waits for the window to appear, so that the geometry checked below comes from a finished
        // layout.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Empty when the variable is unset; the layout is then still checked but no picture is
        // saved.
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        for (const char* button : {"m_graphPropertiesToolButton", "m_unitsToolButton"}) {
            child<QToolButton>(d, button)->click();
            // geometry() is in the parent's coordinates, so a widget at x 90 with width 20 in a
            // parent 100 wide fails. The combo box popup container is left out because it is a
            // window of its own, placed in screen coordinates.
            for (QWidget* w :
                 child<QStackedWidget>(d, "m_stackedWidget")->currentWidget()->findChildren<QWidget*>())
                if (w->isVisible() && !w->inherits("QComboBoxPrivateContainer"))
                    QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (!folder.isEmpty())
                d.grab().save(QDir(folder).filePath(QString("preferences-%1.png").arg(button)));
        }
    }
};

CORVANE_TEST_MAIN(TestPreferencesDialog)
#include "tst_preferencesdialog.moc"
