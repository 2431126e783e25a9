/*
 * Hands out the installed answerer, or a WidgetPrompts built on first use, and gives two prompts a
 * plainer default.
 */
#include "Prompts.h"

#include "WidgetPrompts.h"

namespace {
Prompts* s_installed = nullptr;
}

Prompts::~Prompts() = default;

Prompts::Button Prompts::choice(const QString& title, const QString& text, const QString& informativeText,
                                const QList<QPair<Button, QString>>&, Buttons buttons, Button defaultButton)
{
    // The custom button texts are dropped; a blank line parts the two texts.
    return question(title, text + "\n\n" + informativeText, buttons, defaultButton);
}

QString Prompts::saveFileNameAskingNothing(const QString& caption, const QString& dir, const QString& filter)
{
    // Unless overridden, this is the ordinary save prompt.
    return saveFileName(caption, dir, filter);
}

Prompts* Prompts::instance()
{
    if (s_installed)
        return s_installed;
    static WidgetPrompts widgetPrompts;
    return &widgetPrompts;
}

void Prompts::setInstance(Prompts* prompts) { s_installed = prompts; }
