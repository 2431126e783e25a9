#pragma once

#include "ui_VisualizeDataFilterDialog.h"

#include "TimeLineClock.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class VisualizeDataFilter;
class VisualizeGraph;

// The modal "Edit data filter" dialog: the kind, span, parameters and curves
// of one data filter of a Visualise graph. It works on the filter object it
// is handed and writes into it only on OK; the caller hands it a working
// copy and takes the copy over when exec() returns Accepted. The form's
// widgets are members, under their object names.
class VisualizeDataFilterDialog : public QDialog, public Ui::VisualizeDataFilterDialog
{
    Q_OBJECT

public:
    VisualizeDataFilterDialog(QWidget* parent, VisualizeGraph* graph, VisualizeDataFilter* filter);
    ~VisualizeDataFilterDialog() override;

    // Fills the form from the graph and the filter; nothing without both.
    void init();

    VisualizeGraph* graph;
    VisualizeDataFilter* filter;
    // One box per curve of the graph in curve order, merged curves' boxes hidden.
    QList<QCheckBox*> curveCheckBoxes;

private slots:
    void curvesChecked();
    void selectAllClicked();
    void clearAllClicked();
    void filterActivated(int index);
    void removeAllClicked();
    void removeAboveClicked();
    void removeBelowClicked();
    void interpolateAllClicked();
    void interpolateAboveClicked();
    void interpolateBelowClicked();
    void write();

private:
    // The clocks the ends' fields show and take, as VisualizeGraph::clockOf()
    // gave them when the dialog opened.
    TimeLineClock m_beginClock, m_endClock;
    // The line edits that hold a number; OK waits until each holds a finite one.
    QList<QLineEdit*> numberEdits() const;
};
