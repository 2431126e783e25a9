#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DataContainer;
class Settings;

// The series a leaf of the Files window names; with a row for the
// [row][sample] series.
namespace SeriesSource
{
enum Value {
    None, // no series of its own (a position under a sub-group)
    SymmetricDegrees,
    AsymmetricDegrees,
    KValues,
    FluxDensity,
    FlowRate,
    Daily,
    DailyPlus,
    RawVelocities,
    CorrectedVelocities,
    RawDownstream,
    RawUpstream,
    DynagageChannels,
    Pin,
    Qv,
    Ksh,
    KshInUse,
    Qr,
    Qf,
    DeltaT,
    ErrorCodes,
    TdpDeltaT,
    TdpDeltaTMax,
    AdditionalData,
};
}

// A leaf of a sensor's tree: its text and the series it names. The lookup
// finds it by `key` contained in the path's leaf, or, when the key is empty
// (positions, extra columns), by the exact label; leaves are tried in
// `testOrder`.
struct SeriesLeaf {
    QString label;
    QString key;
    int source = SeriesSource::None;
    int row = 0;
    int testOrder = 0;
};

struct SeriesSubGroup {
    QString label;
    int source = SeriesSource::None;
};

// A group of a sap-flow sensor's tree. `key` is the label's text before the
// unit, so stored paths survive a change of the preferred units.
struct SeriesGroup {
    QString key;
    QString label;
    QVector<SeriesSubGroup> subGroups; // the leaves repeat under each
    QVector<SeriesLeaf> leaves;        // in tree order
};

// The one vocabulary of the Files window: the texts of the tree under a
// sap-flow sensor, the series each leaf names, and the four textual forms of a
// path to an item. The Files window builds its tree from it and the series
// lookup resolves paths with it, so a label can never differ between them.
//
// Forms of one path: the item path (leaf first, joined by "@", ending in the
// data file's full path), the selection path (a list, root first: file,
// sensor, group, sub-group, leaf), the stored path (the selection path joined
// by "@" with folder placeholders and escaping) and the display path (leaf
// first, joined by " @ ").
class SeriesPath
{
public:
    static QStringList selectionFromItem(const QString& itemPath);
    static QString itemFromSelection(const QStringList& selectionPath);
    static QString storedFromSelection(const QStringList& selectionPath);
    static QStringList selectionFromStored(const QString& storedPath);
    static QString displayFromSelection(const QStringList& selectionPath);

    // The groups of a sap-flow sensor in tree order; empty for an unknown kind.
    static QVector<SeriesGroup> groups(int sensorKind, const QStringList& positions,
                                       const QStringList& additionalDataNames);
    static QVector<SeriesGroup> groups(const Settings* settings, const DataContainer* data);

    // Resolves the group, sub-group and leaf texts of a selection path as the
    // lookup does: the first group whose key the group text contains, then
    // the first leaf in test order. False when nothing matches: a leaf that
    // hits none of its group's leaves names no series, in every group.
    static bool match(const QVector<SeriesGroup>& groups, const QString& group, const QString& subGroup,
                      const QString& leaf, int* source, int* row);
};
