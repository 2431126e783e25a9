#pragma once

#include <QObject>

class ContextDockWidget;
class QListWidgetItem;
class SignalDataFilters;

// The Signals page of the Context window: which of the sensor's two signal
// sets the Signals graph shows (HFD symmetric or asymmetric, raw
// temperatures downstream or upstream), and the list of that set's data
// filters, each described in a tool tip, whose span a click shades on the
// graph and which the page modifies, removes and reorders. Every filter edit
// extracts the current period again at once and reports through the
// window's signals.
class ContextSignalsPage : public QObject
{
    Q_OBJECT

public:
    explicit ContextSignalsPage(ContextDockWidget* window);

    // Refills the page from the bound sensor.
    void updateGui();
    // Empties the list; writes nothing and emits nothing.
    void clear();

private slots:
    void signalSetClicked();
    void itemActivated(QListWidgetItem* item);
    void itemEntered(QListWidgetItem* item);
    void modifyClicked();
    void removeClicked();
    void moveUpClicked();
    void moveDownClicked();

private:
    SignalDataFilters filters() const;
    bool bound() const;
    // Reorders the filter of the current row one step, then the refreshes.
    void move(int step);

    ContextDockWidget* window;
};
