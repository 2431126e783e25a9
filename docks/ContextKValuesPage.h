#pragma once

#include <QDate>
#include <QObject>

class ContextDockWidget;
class KValue;
class Period;

// The K-values page of the Context window: whether the K-values come from
// the entire analysis period or from a moving window of days, the window
// size, the day and position shown, and the type of that K-value (automatic,
// from the regression markers of the analysis graph, or typed in). It edits
// the current period's K-values in place and reports through the window's
// signals.
class ContextKValuesPage : public QObject
{
    Q_OBJECT

public:
    explicit ContextKValuesPage(ContextDockWidget* window);

    // The K-value the page shows: the position's K-value of the period, or of
    // the shown day under a moving window; none without a period or without
    // the shown day's entry.
    KValue* currentKValue() const;

    // Refills the page from the bound sensor's current period.
    void updateGui();
    // Empties the page; writes nothing and emits nothing.
    void clear();
    // The analysis graph reports a new regression window or fit, a dragged
    // manual marker, and a released one.
    void updateKValueRegression();
    void updateKValueManual();
    void updateKValueManualReleased();

    // Set by a change of type, taken by the next report from the analysis graph.
    bool kValueTypeChanged = false;

private slots:
    void basedOnActivated(int index);
    void windowSizeValueChanged(int value);
    void dayActivated(int index);
    void positionActivated(int index);
    void typeActivated(int index);
    void manualValueEditingFinished();

private:
    Period* currentPeriod() const;
    // The day the day list shows. Each entry holds the day it was made from:
    // its label, in the system's short format, may give the year in two
    // digits, which would read a day of 1916 back as 2016.
    QDate shownDay() const;
    // The K-values in use on the flux density and flow rate pages.
    void refreshOtherPages();
    void showRegression(const KValue* kValue);
    void showManualValue(const KValue* kValue);

    ContextDockWidget* window;
};
