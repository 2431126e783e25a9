#pragma once

#include "Progress.h"

// No progress dialog while a benchmark measures.
class SilentProgress : public Progress
{
public:
    void begin(const QString&, int, int) override {}
    void setLabel(const QString&) override {}
    void setValue(int) override {}
    bool wasCanceled() const override { return false; }
    void end() override {}
};
