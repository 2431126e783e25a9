#pragma once

#include "DesktopPlatform.h"

// The desktop platform with the update check switched off, whatever the
// settings file under test says: a fuzzed run asks no server for versions.
class OfflinePlatform : public DesktopPlatform
{
public:
    bool updateCheckEnabled() const override { return false; }
};
