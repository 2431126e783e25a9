#pragma once

#include <QObject>

class PlotArea;
class SignalsView;
class QWidget;

// Data filters on the signals graph: a span marked with the select tool
// ("Mark area to filter") becomes a filter of the current sensor through the
// data-filter dialog, and the filter selected in the Context window is shaded
// on the graph. The central widget runs the refreshes that follow a new filter.
class SignalsDataFilterMarking : public QObject
{
    Q_OBJECT

public:
    explicit SignalsDataFilterMarking(SignalsView* view);

    // Asks for a filter of the marked span and stores what the dialog gives:
    // true when the dialog was accepted (the period is then extracted again
    // through the filters). False, with nothing changed, when nothing is
    // drawn or the dialog is cancelled.
    bool createFromSelection(QWidget* dialogParent);
    // Ends the marked span on the shown graph.
    void removeSelection();
    // Shades the span of the filter at the stored row of the shown list; does
    // nothing when that row holds no filter or the graph holds no samples.
    void showRegion();
    void hideRegion();

private:
    SignalsView* view;
};
