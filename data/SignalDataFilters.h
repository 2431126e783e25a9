#pragma once

#include "DataFilterChoice.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class DataContainer;
class DataFilter;
class Settings;

// The rules of one sensor's signal data filters, shared by marking a span on
// the signals graph and by the Context window's filter list: which list the
// user sees and edits (HFD symmetric or asymmetric, raw temperatures
// downstream or upstream, the one list of the other kinds), the filter's
// twin in the other list, the position labels, the display multiplier of
// thresholds and offsets, and the texts that describe a filter. It edits the
// sensor's settings in place and owns nothing.
class SignalDataFilters
{
public:
    SignalDataFilters(Settings* settings, DataContainer* data);

    // The Dynagage channels by stored index; the dialog lists them reversed.
    static const QStringList DynagageChannels;

    // Whether the sensor keeps two signal sets, each with its own list.
    bool hasTwoLists() const;
    // The list shown and edited, and the row stored with it.
    QList<DataFilter*>& shown() const;
    int& storedRow() const;
    // The list of the other signal set; null with one set.
    QList<DataFilter*>* other() const;

    // Thresholds and offsets are shown and typed times this; stored divided by it.
    double displayMultiplier() const;
    // Labels of the stored position indices (the Dynagage channel names).
    QStringList positionLabels() const;
    // Labels as the data-filter dialog lists them.
    QStringList dialogLabels() const;
    // A stored position index in the dialog's numbering and back (Dynagage
    // channels are reversed there).
    QList<int> toDialog(const QList<int>& indices) const;
    QList<int> fromDialog(const QList<int>& indices) const;

    // A new filter made from the dialog's choice for a marked span, appended
    // to its list (and its twin to the other list) with that list's stored
    // row on it. Null when the choice makes no filter for this sensor kind.
    DataFilter* create(const DataFilterChoice& choice);
    // A copy of a filter with its position indices in the dialog's numbering,
    // for the dialog to show; the caller deletes it.
    DataFilter* dialogCopy(const DataFilter* filter) const;
    // The filter at `row` of the shown list takes the choice (and a remove-all
    // filter's twin the same span and removal).
    void modify(int row, const DataFilterChoice& choice);
    // Removes and deletes the filter at `row` (a remove-all filter with its
    // twin); the stored row moves to the row above. False when there is no such row.
    bool remove(int row);
    // Moves the filter at `row` one row up (-1) or down (+1), staying inside
    // the list; the stored row follows it. False when there is no such row.
    bool move(int row, int step);

    // The first remove filter of the other list with this span.
    DataFilter* twin(const QDateTime& begin, const QDateTime& end) const;

    // Extracts the current period again through the filters, with the TDP
    // stage after it, and marks the later stages stale.
    void rerun() const;

    // "Remove data (begin - end)" and the like, dates in the locale's short formats.
    static QString text(const DataFilter* filter, const QLocale& locale = QLocale::system());
    // What a filter does, thresholds in display units, positions by label.
    QString toolTip(const DataFilter* filter) const;

private:
    QString labels(const QList<int>& indices) const;

    Settings* settings;
    DataContainer* data;
};
