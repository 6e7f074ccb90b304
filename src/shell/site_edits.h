#pragma once

#include "model/expected_signal.h"

#include <QString>
#include <functional>
#include <iterator>

class QDoubleSpinBox;
class QFormLayout;
class QObject;

// A decimal box held to [low, high] that shows its value as the shortest
// decimal, as every number a person reads: a value out of the range cannot
// be typed.
QDoubleSpinBox* ShortestSpinBox(const char* name, float low, float high, const QString& suffix,
                                int decimals = 3);

// The four values of a site, held to their ranges.
class TSiteEdits {
public:
    // A row of the form for each value.
    void AddRows(QFormLayout* form);

    void Show(const TSiteModel& site);
    TSiteModel Site() const;
    // Called whenever a value changes.
    void OnChange(QObject* context, const std::function<void()>& changed);

private:
    QDoubleSpinBox* edits_[std::size(kSiteRanges)] = {};
};
