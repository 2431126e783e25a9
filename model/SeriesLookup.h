#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

// The document model reads series of loaded data files (the stem diameters
// of Settings) by their selection path. The project's file list provides the
// lookup and registers it here, so the model does not depend on the data
// files' code.
// `clock`, when given, gets the clock the series' rows were read on.
using SeriesLookupFunction = bool (*)(const QStringList& path, QVector<QDateTime>* dateTimes,
                                      QVector<double>* values, QVector<double>* seconds,
                                      TimeLineClock* clock);

void setSeriesLookup(SeriesLookupFunction function);
// False when no lookup is registered or the path leads to no series.
bool lookupSeries(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
                  QVector<double>* seconds, TimeLineClock* clock = nullptr);
