#pragma once

#include "ui_VisualizeGraphPropertiesDialog.h"

#include "TimeLineClock.h"

#include <QDialog>
#include <QList>

class PlotCurve;
class QListWidgetItem;
class VisualizeGraph;
class VisualizeGraphCurve;

// The modal "Graph properties" dialog of a Visualise graph. The General tab
// (title, grid, the three axes) and the show-merged switch are written into
// the graph on OK. What is done on the Curves tab (titles, axis, styles,
// merge links, removals, order) acts on the graph's curves at once and stays
// when the dialog is closed otherwise; the results below tell the caller
// what it must bring the plot in line with. The form's widgets are members,
// under their object names.
class VisualizeGraphPropertiesDialog : public QDialog, public Ui::VisualizeGraphPropertiesDialog
{
    Q_OBJECT

public:
    // `curve` may be null; when given, the dialog opens on the Curves tab with it.
    VisualizeGraphPropertiesDialog(QWidget* parent, VisualizeGraph* graph, VisualizeGraphCurve* curve);
    ~VisualizeGraphPropertiesDialog() override;

    VisualizeGraph* graph;
    // Plot items of the curves removed here, in removal order; not owned.
    QList<PlotCurve*> removedPlotCurves;
    bool mergeChanged = false;
    bool orderChanged = false;
    // Set by every change the Curves tab made to the graph.
    bool curvesChanged = false;

private slots:
    void axisActivated(int index);
    void xAxisAutoScaleToggled(bool flag);
    void firstYAxisAutoScaleToggled(bool flag);
    void secondYAxisAutoScaleToggled(bool flag);
    void curvesCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void curvesRemovePushButtonClicked();
    void curvesUpPushButtonClicked();
    void curvesDownPushButtonClicked();
    void curvesShowMergedPushButtonClicked();
    void curveTitleEdited(QString text);
    void curveOnSecondYAxisClicked(bool flag);
    void curveLineClicked(bool flag);
    void curveLineWidthValueChanged(int value);
    void curveLineColorSelected(QColor color);
    void curveLineFilledClicked(bool flag);
    void curveSymbolClicked(bool flag);
    void curveSymbolTypeActivated(int index);
    void curveSymbolSizeValueChanged(int value);
    void curveSymbolColorSelected(QColor color);
    void curveMergeWithClicked(bool flag);
    void curveMergeWithActivated(int index);
    void write();
    // OK waits until both limits of each y axis are finite numbers.
    void validate();

private:
    // The clocks the limits' fields show and take, as VisualizeGraph::clockOf()
    // gave them when the dialog opened.
    TimeLineClock m_minimumClock, m_maximumClock;
    // The curve of the current row, or null.
    VisualizeGraphCurve* currentCurve() const;
    void fillList();
    void showLineWidgets(bool enabled);
    void showSymbolWidgets(bool enabled);
    void showMergeWidgets(bool merged);
    // The merge targets offered to `curve`: every other curve whose own merge
    // links do not lead back to it, so no merge ever forms a loop.
    void fillMergeComboBox(VisualizeGraphCurve* curve);
    void setCurveButtonsEnabled(bool remove, bool move);
};
