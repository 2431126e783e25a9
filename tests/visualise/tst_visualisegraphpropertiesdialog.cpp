/*
 * Builds small graphs in memory, opens the properties dialog on them, drives its widgets from code
 * and compares the graph, the widgets and the dialog's change flags with what is expected. The
 * dialog holds a pointer to the graph, so a test sets up curves and merge links first, then
 * constructs the dialog, then acts. Edits of curves are checked right after the click, general
 * settings after accept() or reject(). Where a colour is picked, ScriptedPrompts supplies the
 * answer, which has to be queued before the press that asks for it.
 */
#include "ColorSelector.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeGraph.h"
#include "VisualizeGraphPropertiesDialog.h"

#include <QMouseEvent>
#include <QSignalSpy>

namespace
{
// Curves A (1), B (2) and C (3) of one graph.
struct Fixture {
    VisualizeGraph graph{"g"};
    // Titles count up from A in the order of adding, and the tests rely on ids counting from 1 in
    // the same order: with four curves, D has id 4.
    explicit Fixture(int curves = 3)
    {
        for (int i = 0; i < curves; ++i)
            graph.addCurve({"/data/f.csv", "Sensor", QString(QChar('A' + i))});
    }
    VisualizeGraphCurve* curve(int id) { return graph.curveWithId(id); }
    // Writes the link straight into the curve, past the dialog and its mergeChanged flag. An open
    // dialog isn't told, so call this before constructing one.
    void merge(int id, int into)
    {
        curve(id)->mergedWith = true;
        curve(id)->mergedWithId = into;
    }
};

QStringList rows(const VisualizeGraphPropertiesDialog& d)
{
    QStringList result;
    for (int i = 0; i < d.m_curveListWidget->count(); ++i)
        result << d.m_curveListWidget->item(i)->text();
    return result;
}

// The ids come from the item data under Qt::WhatsThisRole, in the order of the combo box, so
// position 0 is the target a fresh merge takes.
QList<int> mergeTargets(const VisualizeGraphPropertiesDialog& d)
{
    QList<int> ids;
    for (int i = 0; i < d.m_mergeWithComboBox->count(); ++i)
        ids << d.m_mergeWithComboBox->itemData(i, Qt::WhatsThisRole).toInt();
    return ids;
}

// sendEvent delivers before it returns, so the effects can be checked on the next line and the
// event may live on the stack. A disabled widget drops the press in QWidget::event.
void press(QWidget* w, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
} // namespace

// The graph properties dialog: the General tab written on OK only, the
// Curves tab acting on the graph at once, and its colour swatches.
class TestVisualiseGraphPropertiesDialog : public QObject
{
    Q_OBJECT

private slots:
    void generalTabOnOk()
    {
        Fixture f;
        // More digits than the line edit shows: the field reads 1.23457, and OK writes that
        // rounded number back even though nobody typed in it.
        f.graph.firstYAxisMinimum = 1.2345678;
        f.graph.titleFontSize = 0;
        f.graph.firstYAxisAutoScale = false;
        // The earliest begin sits on A and the latest end on B, so the x axis limits expected
        // after OK have to be gathered from two curves.
        f.curve(1)->dataBeginDateTime = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
        f.curve(2)->dataEndDateTime = QDateTime(QDate(2024, 6, 3), QTime(9, 0));
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, nullptr);
        QCOMPARE(d.windowTitle(), QString("Graph properties"));
        QCOMPARE(d.m_tabWidget->currentWidget(), d.m_generalTab);
        QCOMPARE(d.m_firstYAxisMinimumLineEdit->text(), QString("1.23457"));
        QVERIFY(d.m_firstYAxisMinimumLineEdit->isEnabled());
        QVERIFY(!d.m_xAxisMinimumDateTimeEdit->isEnabled());
        d.m_xAxisAutoscaleCheckBox->setChecked(false);
        QVERIFY(d.m_xAxisMinimumDateTimeEdit->isEnabled());
        QVERIFY(!d.mergeChanged && !d.orderChanged && !d.curvesChanged);
        d.m_titleLineEdit->setText("T");
        d.reject();
        QCOMPARE(f.graph.title, QString());
        // A second dialog, opened on the graph the rejected one left alone. Nothing is edited in
        // it, so the values compared below come from opening and accepting alone.
        VisualizeGraphPropertiesDialog again(nullptr, &f.graph, nullptr);
        again.accept();
        QCOMPARE(f.graph.firstYAxisMinimum, 1.23457);
        QCOMPARE(f.graph.titleFontSize, 1);
        QCOMPARE(f.graph.xAxisMinimum, QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        QCOMPARE(f.graph.xAxisMaximum, QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
    }

    void yLimitMustBeAFiniteNumber()
    {
        Fixture f;
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, nullptr);
        QPushButton* ok = d.buttonBox->button(QDialogButtonBox::Ok);
        d.m_secondYAxisMaximumLineEdit->setText("1,5");
        QVERIFY(!ok->isEnabled());
        d.m_secondYAxisMaximumLineEdit->setText("nan");
        QVERIFY(!ok->isEnabled());
        d.m_secondYAxisMaximumLineEdit->setText("15");
        QVERIFY(ok->isEnabled());
    }

    void opensOnTheGivenCurveOrTheFirstRow()
    {
        Fixture f;
        f.merge(3, 1);
        f.graph.curvesShowMerged = false;
        // C is merged and hidden, which leaves A in row 0 and B in row 1; id 2 must therefore
        // select row 1.
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(2));
        QCOMPARE(d.m_tabWidget->currentWidget(), d.m_curvesTab);
        QCOMPARE(rows(d), (QStringList{"A", "B"}));
        QCOMPARE(d.m_curveListWidget->currentRow(), 1);
        QCOMPARE(d.m_curvePathLineEdit->text(), QString("B @ Sensor @ /data/f.csv"));
        QVERIFY(!d.m_curveUpPushButton->isEnabled()); // rows are not positions while merged ones hide
        // C has no row to select while merged curves are hidden, so the dialog falls back to the
        // first row.
        VisualizeGraphPropertiesDialog hidden(nullptr, &f.graph, f.curve(3));
        QCOMPARE(hidden.m_curveListWidget->currentRow(), 0);
    }

    void curveEditsActAtOnce()
    {
        Fixture f;
        ScriptedPrompts prompts;
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(2));
        VisualizeGraphCurve* b = f.curve(2);
        prompts.expectColour(QColor(255, 0, 0, 128));
        press(d.m_curveLineColorSelector, Qt::LeftButton);
        d.m_curveOnSecondYAxisCheckBox->click();
        d.m_curveLineCheckBox->click();
        QVERIFY(!d.m_curveLineWidthSpinBox->isEnabled());
        d.m_curveSymbolCheckBox->click();
        QVERIFY(d.m_curveSymbolSizeSpinBox->isEnabled());
        d.m_curveSymbolSizeSpinBox->setValue(11);
        d.m_curveSymbolTypeComboBox->setCurrentIndex(3);
        // QComboBox emits activated on a user's choice, not on setCurrentIndex, so the test emits
        // it by hand to stand for the user.
        emit d.m_curveSymbolTypeComboBox->activated(3);
        press(d.m_curveLineColorSelector, Qt::LeftButton); // disabled with the line: no dialog
        QVERIFY(b->onSecondYAxis);
        QVERIFY(!b->line);
        QVERIFY(b->symbol);
        QCOMPARE(b->symbolSize, 11);
        QCOMPARE(b->symbolType, 3);
        QCOMPARE(b->lineColor, QColor(255, 0, 0, 128));
        QVERIFY(d.curvesChanged);
        QTest::keyClicks(d.m_curveTitleLineEdit, "X");
        QCOMPARE(b->title, QString("BX"));
        d.m_curveTitleLineEdit->selectAll();
        // An emptied title falls back to B, the name the curve was added under, and the list row
        // shows it too; neither an empty title nor BX remains.
        QTest::keyClick(d.m_curveTitleLineEdit, Qt::Key_Delete);
        QCOMPARE(b->title, QString("B"));
        QCOMPARE(d.m_curveListWidget->currentItem()->text(), QString("B"));
        QVERIFY(prompts.unexpected().isEmpty());
        d.reject(); // the Curves tab's edits stay
        QVERIFY(b->onSecondYAxis);
    }

    void mergeSwitch()
    {
        Fixture single(1);
        VisualizeGraphPropertiesDialog alone(nullptr, &single.graph, single.curve(1));
        // With a single curve there is no target to offer: the curve still counts as merged, with
        // -1 as the id.
        alone.m_mergeWithCheckBox->click();
        QVERIFY(single.curve(1)->mergedWith);
        QCOMPARE(single.curve(1)->mergedWithId, -1);
        QVERIFY(!alone.m_nonMergeWidget->isEnabled());
        QVERIFY(alone.mergeChanged);

        Fixture f;
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(1));
        QCOMPARE(mergeTargets(d), (QList<int>{2, 3}));
        d.m_mergeWithCheckBox->click();
        QCOMPARE(f.curve(1)->mergedWithId, 2);
        d.m_mergeWithComboBox->setCurrentIndex(1);
        emit d.m_mergeWithComboBox->activated(1);
        QCOMPARE(f.curve(1)->mergedWithId, 3);
        d.m_mergeWithCheckBox->click();
        QVERIFY(!f.curve(1)->mergedWith);
        // Switching the merge off and on again keeps the chosen target: the id is 3, not the first
        // entry's 2.
        d.m_mergeWithCheckBox->click();
        QCOMPARE(f.curve(1)->mergedWithId, 3);
    }

    // A curve is never offered a target whose merge links lead back to it.
    void mergeLoopsAreNotOffered()
    {
        Fixture f;
        f.merge(1, 2);
        f.merge(2, 3);
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(3));
        // A leads to C through B, and B leads there directly, so C has no target left. For B, in
        // row 1, A drops out because it links to B, while C has no link and stays.
        QCOMPARE(mergeTargets(d), QList<int>{});
        d.m_curveListWidget->setCurrentRow(1);
        QCOMPARE(mergeTargets(d), QList<int>{3});
    }

    void moves()
    {
        Fixture f;
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(1));
        // A is already at the top, as C is at the bottom further down: such a click moves nothing
        // and must leave orderChanged false.
        d.m_curveUpPushButton->click();
        QVERIFY(!d.orderChanged);
        d.m_curveListWidget->setCurrentRow(2);
        d.m_curveDownPushButton->click();
        QVERIFY(!d.orderChanged);
        d.m_curveUpPushButton->click();
        QVERIFY(d.orderChanged);
        QCOMPARE(rows(d), (QStringList{"A", "C", "B"}));
        QCOMPARE(f.graph.curveWithIndex(1)->title, QString("C"));
        // The selection follows the moved curve: C went from row 2 to row 1.
        QCOMPARE(d.m_curveListWidget->currentRow(), 1);
    }

    // Removing a curve takes the curves merged into it; the list is filled
    // anew, so no row is left for a curve that is gone.
    void removals()
    {
        Fixture f(4);
        f.merge(2, 1);
        f.merge(3, 1);
        auto* item = reinterpret_cast<PlotCurve*>(0x10); // never dereferenced
        // A alone gets a plot item. Three curves go with the first click, yet removedPlotCurves
        // must hold just this pointer.
        f.curve(1)->plotCurve = item;
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(1));
        QCOMPARE(rows(d), (QStringList{"A", "B", "C", "D"}));
        d.m_curveRemovePushButton->click();
        QCOMPARE(f.graph.curves.size(), 1);
        QCOMPARE(d.removedPlotCurves, QList<PlotCurve*>{item});
        QCOMPARE(rows(d), QStringList{"D"});
        // The selection has to land on D by itself, since the next click removes whatever row is
        // current.
        QCOMPARE(d.m_curveListWidget->currentRow(), 0);
        d.m_curveRemovePushButton->click();
        QCOMPARE(f.graph.curves.size(), 0);
        QCOMPARE(d.m_curveStackedWidget->currentIndex(), 1);
        for (QPushButton* b : {d.m_curveRemovePushButton, d.m_curveUpPushButton, d.m_curveDownPushButton,
                               d.m_curvesShowMergedPushButton})
            QVERIFY(!b->isEnabled());
    }

    void showMergedToggle()
    {
        Fixture f;
        f.merge(2, 1);
        VisualizeGraphPropertiesDialog d(nullptr, &f.graph, f.curve(1));
        QVERIFY(d.m_curveUpPushButton->isEnabled());
        d.m_curvesShowMergedPushButton->click();
        QCOMPARE(rows(d), (QStringList{"A", "C"}));
        // Toggling leaves no row selected, though A is still listed. Page 1 of the stacked widget
        // then shows, as it does for an empty list, and Remove is disabled.
        QCOMPARE(d.m_curveListWidget->currentRow(), -1);
        QCOMPARE(d.m_curveStackedWidget->currentIndex(), 1);
        QVERIFY(!d.m_curveRemovePushButton->isEnabled());
        d.accept();
        QVERIFY(!f.graph.curvesShowMerged);
    }

    void colorSelector()
    {
        ScriptedPrompts prompts;
        ColorSelector selector;
        selector.setColor(QColor(0, 0, 255));
        QCOMPARE(selector.palette().brush(QPalette::Active, QPalette::Window).color(), QColor(0, 0, 255));
        // Created after setColor, so the count covers what the presses below cause.
        QSignalSpy selected(&selector, &ColorSelector::colorSelected);
        press(&selector, Qt::RightButton);
        QVERIFY(prompts.records().isEmpty());
        // Picking the colour already set is no change and emits nothing.
        prompts.expectColour(QColor(0, 0, 255));
        press(&selector, Qt::LeftButton);
        QCOMPARE(selected.count(), 0);
        prompts.expectColour(QColor()); // cancelled
        press(&selector, Qt::LeftButton);
        QCOMPARE(selected.count(), 0);
        // Same red, green and blue as before; the alpha of 100 instead of 255 is enough to count
        // as a new colour.
        prompts.expectColour(QColor(0, 0, 255, 100));
        press(&selector, Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selector.color, QColor(0, 0, 255, 100));
        QVERIFY(prompts.unexpected().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestVisualiseGraphPropertiesDialog)
#include "tst_visualisegraphpropertiesdialog.moc"
