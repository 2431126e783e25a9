/*
 * Hands out the installed Platform, or a DesktopPlatform built on first use when none is set.
 */
#include "Platform.h"

#include "DesktopPlatform.h"

namespace {
Platform* s_installed = nullptr;
}

Platform::~Platform() = default;

Platform* Platform::instance()
{
    if (s_installed)
        return s_installed;
    static DesktopPlatform desktop;
    return &desktop;
}

void Platform::setInstance(Platform* platform) { s_installed = platform; }
