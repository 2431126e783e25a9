/*
 * Edits the signal filter lists held in the settings and describes filters as text. For sensor
 * kinds with two signal sets the symmetric flag selects the list and current row that the edits
 * work on, and create() and remove() treat a removal of all values as a pair, one filter in each
 * list. Limits and offsets are divided by the display multiplier when stored and multiplied again
 * for the tool tip, and Dynagage position lists are mirrored between dialog and storage. The edits
 * touch the settings alone; rerun() starts the recalculation of the data.
 */
#include "SignalDataFilters.h"

#include "DataContainer.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Preferences.h"
#include "Settings.h"

#include <QCoreApplication>

namespace
{
// Six significant digits hide the rounding left by dividing and multiplying again:
// 0.30000000000000004 reads 0.3. Large values switch to exponent form, 1234567 to 1.23457e+06.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

// The order defines the position indices of Dynagage filters, 0 for Ah up to 3 for Vin. Reordering
// it would make stored indices name other channels.
const QStringList SignalDataFilters::DynagageChannels{"Ah", "Bh", "Ch", "Vin"};

// Keeps both pointers without owning them. The settings are used unchecked and must not be null;
// the data may be null, which positionLabels() and rerun() allow for.
SignalDataFilters::SignalDataFilters(Settings* settings, DataContainer* data) : settings(settings), data(data)
{
}

// For other kinds the symmetric flag is ignored and settings->dataFilters is the one list in use.
bool SignalDataFilters::hasTwoLists() const
{
    return settings->sensorKind == SensorKind::Hfd || settings->sensorKind == SensorKind::HrmRawTemperatures;
}

// Returns the list itself, so changes through it reach the settings. The reference stays with the
// list it was taken from when the symmetric flag changes later.
QList<DataFilter*>& SignalDataFilters::shown() const
{
    return hasTwoLists() && !settings->symmetric ? settings->dataFiltersAsymmetric : settings->dataFilters;
}

// Uses the same condition as shown(), since a row has meaning only together with its list.
int& SignalDataFilters::storedRow() const
{
    return hasTwoLists() && !settings->symmetric ? settings->currentDataFilterAsymmetricRow
                                                 : settings->currentDataFilterRow;
}

QList<DataFilter*>* SignalDataFilters::other() const
{
    if (!hasTwoLists())
        return nullptr;
    return settings->symmetric ? &settings->dataFiltersAsymmetric : &settings->dataFilters;
}

// With a factor of 10, an entered limit of 25 is stored as 2.5 and shown again as 25. It must not
// be zero, because create() and modify() divide by it.
double SignalDataFilters::displayMultiplier() const
{
    return settings->sensorKind == SensorKind::HrmVelocities ? Preferences::instance()->velocityMultiplier()
                                                             : 1.0;
}

QStringList SignalDataFilters::positionLabels() const
{
    if (settings->sensorKind == SensorKind::Dynagage)
        return DynagageChannels;
    return data ? data->positionsStringList() : QStringList();
}

QStringList SignalDataFilters::dialogLabels() const
{
    if (settings->sensorKind != SensorKind::Dynagage)
        return positionLabels();
    // Gives Vin, Ch, Bh, Ah. toDialog() has to mirror the indices in the same way, or they would
    // mark other channels than the labels show.
    QStringList reversed;
    for (const QString& channel : DynagageChannels)
        reversed.prepend(channel);
    return reversed;
}

QList<int> SignalDataFilters::toDialog(const QList<int>& indices) const
{
    if (settings->sensorKind != SensorKind::Dynagage)
        return indices;
    QList<int> converted;
    // With four channels, index 0 becomes 3 and index 2 becomes 1; the entries keep their sequence
    // in the list.
    for (int index : indices)
        converted.append(DynagageChannels.size() - 1 - index);
    return converted;
}

QList<int> SignalDataFilters::fromDialog(const QList<int>& indices) const
{
    // Reversing the channels is its own inverse.
    return toDialog(indices);
}

// Appends the new filter to the shown list and makes it the current row. The list then holds the
// filter until remove() deletes it, so the caller must not delete the returned pointer. Null means
// that nothing was added.
DataFilter* SignalDataFilters::create(const DataFilterChoice& choice)
{
    const double m = displayMultiplier();
    const int kind = settings->sensorKind;
    if (kind < SensorKind::Hfd || kind > SensorKind::Tdp)
        return nullptr;
    DataFilter* made = nullptr;
    switch (choice.type) {
    case DataFilterType::RemoveData: {
        auto* remove = new DataFilterRemoveData(choice.begin, choice.end,
                                                DataFilterRemoveData::RemoveType(choice.removeType));
        if (choice.removeType == DataFilterRemoveData::All) {
            // Removing every measurement of a span removes it from both
            // signal sets, so the two stay on one time line.
            if (QList<DataFilter*>* list = other()) {
                // Each list needs an object of its own, because remove() deletes both. The hidden
                // list's current row moves to the twin: with two filters already there it becomes
                // 2.
                list->append(new DataFilterRemoveData(choice.begin, choice.end, DataFilterRemoveData::All));
                (settings->symmetric ? settings->currentDataFilterAsymmetricRow
                                     : settings->currentDataFilterRow) = list->size() - 1;
            }
        } else {
            // A limit applies to one signal set, so the filter records which set is shown and gets
            // no twin.
            remove->filterOnSymmetric = settings->symmetric;
            if (choice.removeType == DataFilterRemoveData::AboveOrEqual)
                remove->aboveValue = choice.removeAbove / m;
            else
                remove->belowValue = choice.removeBelow / m;
        }
        made = remove;
        break;
    }
    case DataFilterType::TimeInterpolate: {
        auto* time = new DataFilterTimeInterpolate(
            choice.begin, choice.end, DataFilterTimeInterpolate::RemoveType(choice.timeInterpolateType));
        // Positions arrive in dialog order and are stored in channel order.
        time->setPositionIndices(fromDialog(choice.timeInterpolatePositions));
        if (choice.timeInterpolateType == DataFilterTimeInterpolate::BelowOrEqual)
            time->belowValue = choice.timeInterpolateBelow / m;
        else if (choice.timeInterpolateType == DataFilterTimeInterpolate::AboveOrEqual)
            time->aboveValue = choice.timeInterpolateAbove / m;
        made = time;
        break;
    }
    case DataFilterType::PositionInterpolate:
        // Leaves before anything is allocated or appended, so the lists stay as they were.
        if (kind == SensorKind::Tdp)
            return nullptr;
        made = new DataFilterPositionInterpolate(choice.begin, choice.end);
        static_cast<DataFilterPositionInterpolate*>(made)->positionIndex = choice.positionInterpolatePosition;
        break;
    case DataFilterType::LinearTransform: {
        auto* linear = new DataFilterLinearTransform(choice.begin, choice.end);
        linear->setPositionIndices(fromDialog(choice.linearTransformPositions));
        // The offset is in the unit of the values and is converted; the multiplier is a plain
        // factor and holds in either unit.
        linear->offset = choice.linearTransformOffset / m;
        linear->multiplier = choice.linearTransformMultiplier;
        made = linear;
        break;
    }
    default:
        return nullptr;
    }
    shown().append(made);
    storedRow() = shown().size() - 1;
    return made;
}

// The copy belongs to the caller, and edits to it do not reach the stored filter. Lists of
// positions are turned to dialog order, while limits and offsets stay in stored units. An unknown
// class gives null.
DataFilter* SignalDataFilters::dialogCopy(const DataFilter* filter) const
{
    if (auto* remove = dynamic_cast<const DataFilterRemoveData*>(filter))
        return new DataFilterRemoveData(*remove);
    if (auto* position = dynamic_cast<const DataFilterPositionInterpolate*>(filter))
        return new DataFilterPositionInterpolate(*position);
    if (auto* time = dynamic_cast<const DataFilterTimeInterpolate*>(filter)) {
        auto* copy = new DataFilterTimeInterpolate(*time);
        copy->setPositionIndices(toDialog(time->positionIndices));
        return copy;
    }
    if (auto* linear = dynamic_cast<const DataFilterLinearTransform*>(filter)) {
        auto* copy = new DataFilterLinearTransform(*linear);
        copy->setPositionIndices(toDialog(linear->positionIndices));
        return copy;
    }
    return nullptr;
}

// Changes the filter in place, so its row and pointer stay valid. Its class decides which fields
// of the choice are read; choice.type is ignored, so a filter cannot become another kind. A row
// outside the list changes nothing.
void SignalDataFilters::modify(int row, const DataFilterChoice& choice)
{
    if (row < 0 || row >= shown().size())
        return;
    DataFilter* filter = shown().at(row);
    const double m = displayMultiplier();
    const QDateTime oldBegin = filter->beginDateTime;
    const QDateTime oldEnd = filter->endDateTime;
    // The twin is the one of the span before the edit.
    DataFilter* twinFilter = twin(oldBegin, oldEnd);
    filter->beginDateTime = choice.begin;
    filter->endDateTime = choice.end;
    if (auto* remove = dynamic_cast<DataFilterRemoveData*>(filter)) {
        remove->removeType = choice.removeType;
        remove->aboveValue = choice.removeAbove / m;
        remove->belowValue = choice.removeBelow / m;
        if (choice.removeType == DataFilterRemoveData::All && twinFilter) {
            // The cast relies on twin() returning filters of type RemoveData only. The span is
            // copied too, because later searches find the pair by equal begin and end.
            auto* other = static_cast<DataFilterRemoveData*>(twinFilter);
            other->removeType = remove->removeType;
            other->aboveValue = remove->aboveValue;
            other->belowValue = remove->belowValue;
            other->beginDateTime = choice.begin;
            other->endDateTime = choice.end;
        }
    } else if (auto* time = dynamic_cast<DataFilterTimeInterpolate*>(filter)) {
        time->removeType = choice.timeInterpolateType;
        time->aboveValue = choice.timeInterpolateAbove / m;
        time->belowValue = choice.timeInterpolateBelow / m;
        time->setPositionIndices(fromDialog(choice.timeInterpolatePositions));
    } else if (auto* position = dynamic_cast<DataFilterPositionInterpolate*>(filter)) {
        position->positionIndex = choice.positionInterpolatePosition;
    } else if (auto* linear = dynamic_cast<DataFilterLinearTransform*>(filter)) {
        linear->setPositionIndices(fromDialog(choice.linearTransformPositions));
        linear->offset = choice.linearTransformOffset / m;
        linear->multiplier = choice.linearTransformMultiplier;
    }
}

bool SignalDataFilters::remove(int row)
{
    if (row < 0 || row >= shown().size())
        return false;
    // Takes the filter out without deleting it, since its span is still needed to find the twin.
    DataFilter* filter = shown().takeAt(row);
    auto* removeData = dynamic_cast<DataFilterRemoveData*>(filter);
    if (removeData && removeData->removeType == DataFilterRemoveData::All) {
        if (DataFilter* twinFilter = twin(filter->beginDateTime, filter->endDateTime)) {
            // Leaves the list before it is deleted, so the list holds no pointer to a dead filter.
            other()->removeOne(twinFilter);
            delete twinFilter;
        }
    }
    delete filter;
    // Selects the filter above: removing row 3 gives 2. Row 0 stays 0 even when the list is now
    // empty, so a reader of the row must still check the size.
    storedRow() = row > 0 ? row - 1 : 0;
    return true;
}

bool SignalDataFilters::move(int row, int step)
{
    QList<DataFilter*>& list = shown();
    if (row < 0 || row >= list.size())
        return false;
    // Of four filters, row 3 moved by 2 would be 5 and is held at 3. A filter already at the end
    // stays put and the result is still true; false means an invalid row.
    const int to = qBound(0, row + step, list.size() - 1);
    list.move(row, to);
    storedRow() = to;
    return true;
}

// No link between paired filters is stored. The match is the first RemoveData filter in the other
// list with exactly this begin and end; kinds with one list have none.
DataFilter* SignalDataFilters::twin(const QDateTime& begin, const QDateTime& end) const
{
    const QList<DataFilter*>* list = other();
    if (!list)
        return nullptr;
    for (DataFilter* filter : *list)
        if (filter->type == DataFilterType::RemoveData && filter->beginDateTime == begin &&
            filter->endDateTime == end)
            return filter;
    return nullptr;
}

void SignalDataFilters::rerun() const
{
    if (!data)
        return;
    // The flag is set before the period is extracted, and Tdp needs its own calculation as a
    // further step afterwards.
    data->recalculationRequired = true;
    data->extractCurrentPeriod();
    if (settings->sensorKind == SensorKind::Tdp)
        data->calculateTdp();
}

QString SignalDataFilters::text(const DataFilter* filter, const QLocale& locale)
{
    // Indexed by filter->type, so the order must follow the DataFilterType values. The macro only
    // marks the texts; they are translated at each call, in the language then installed.
    static const char* const kinds[] = {QT_TRANSLATE_NOOP("SignalDataFilters", "Remove data ("),
                                        QT_TRANSLATE_NOOP("SignalDataFilters", "Time interpolate ("),
                                        QT_TRANSLATE_NOOP("SignalDataFilters", "Position interpolate ("),
                                        QT_TRANSLATE_NOOP("SignalDataFilters", "Linear transform (")};
    const auto when = [&locale](const QDateTime& t) {
        return locale.toString(t.date(), QLocale::ShortFormat) + " " +
               locale.toString(t.time(), QLocale::ShortFormat);
    };
    // Each text opens the bracket that the return line closes. A type outside the table falls back
    // to a bare "(", which keeps the brackets paired.
    const QString kind = filter->type >= 0 && filter->type < 4
                             ? QCoreApplication::translate("SignalDataFilters", kinds[filter->type])
                             : QString("(");
    return kind + when(filter->beginDateTime) + " - " + when(filter->endDateTime) + ")";
}

QString SignalDataFilters::labels(const QList<int>& indices) const
{
    const QStringList names = positionLabels();
    QStringList chosen;
    // Indices 0 and 2 give "Ah, Ch" for Dynagage. An index without a label, as when there is no
    // data, adds an empty text instead of failing.
    for (int index : indices)
        chosen.append(names.value(index));
    return chosen.join(", ");
}

QString SignalDataFilters::toolTip(const DataFilter* filter) const
{
    // Takes a stored filter: its limits are scaled back to the display unit, and its indices fit
    // positionLabels(), not the reversed dialogLabels().
    const double m = displayMultiplier();
    if (auto* remove = dynamic_cast<const DataFilterRemoveData*>(filter)) {
        switch (remove->removeType) {
        case DataFilterRemoveData::All:
            return QCoreApplication::translate("SignalDataFilters", "Removing all values.");
        case DataFilterRemoveData::AboveOrEqual:
            return QCoreApplication::translate("SignalDataFilters",
                                               "Removing all values above or equal to ") +
                   number(remove->aboveValue * m) + ".";
        case DataFilterRemoveData::BelowOrEqual:
            return QCoreApplication::translate("SignalDataFilters",
                                               "Removing all values below or equal to ") +
                   number(remove->belowValue * m) + ".";
        default:
            return QString();
        }
    }
    if (auto* time = dynamic_cast<const DataFilterTimeInterpolate*>(filter)) {
        const QString positions = labels(time->positionIndices);
        const QString on = QCoreApplication::translate("SignalDataFilters", " \non positions: ");
        switch (time->removeType) {
        case DataFilterTimeInterpolate::All:
            return QCoreApplication::translate("SignalDataFilters", "Interpolating all values") + on +
                   positions;
        case DataFilterTimeInterpolate::AboveOrEqual:
            return QCoreApplication::translate("SignalDataFilters",
                                               "Interpolating all values above or equal to ") +
                   number(time->aboveValue * m) + on + positions;
        case DataFilterTimeInterpolate::BelowOrEqual:
            return QCoreApplication::translate("SignalDataFilters",
                                               "Interpolating all values below or equal to ") +
                   number(time->belowValue * m) + on + positions;
        // An unknown type still lists the positions, while for a removal it gives an empty text.
        default:
            return positions;
        }
    }
    if (auto* position = dynamic_cast<const DataFilterPositionInterpolate*>(filter))
        return QCoreApplication::translate("SignalDataFilters", "Position: ") +
               positionLabels().value(position->positionIndex);
    if (auto* linear = dynamic_cast<const DataFilterLinearTransform*>(filter))
        return QCoreApplication::translate("SignalDataFilters", "Offset: ") + number(linear->offset * m) +
               "; " + QCoreApplication::translate("SignalDataFilters", "Multiplier: ") +
               number(linear->multiplier) + "; " +
               QCoreApplication::translate("SignalDataFilters", "Positions: ") +
               labels(linear->positionIndices);
    return QString();
}
