#include "Prompts.h"

#include "WidgetPrompts.h"

namespace {
Prompts* s_installed = nullptr;
}

Prompts::~Prompts() = default;

Prompts* Prompts::instance()
{
    if (s_installed)
        return s_installed;
    static WidgetPrompts widgetPrompts;
    return &widgetPrompts;
}

void Prompts::setInstance(Prompts* prompts) { s_installed = prompts; }
