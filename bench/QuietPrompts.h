/*
 * Stands in for the user wherever a load would stop to ask something. The overrides that receive a
 * set of buttons hand it to answer(), which picks one by a fixed rule; the others return a fixed,
 * empty or unchanged value, and those with an ok pointer set it to false. The object keeps no
 * state, so one static instance can serve a whole benchmark, but it has to be installed with
 * Prompts::setInstance before the load begins.
 */
#pragma once

#include "Prompts.h"

// Answers every question of a fuzzed load without a window: messages with
// their default button (or the first one offered), file dialogs and input
// dialogs as cancelled.
class QuietPrompts : public Prompts
{
public:
    Button critical(const QString&, const QString&, const QString&, Buttons buttons,
                    Button defaultButton) override
    {
        return answer(buttons, defaultButton);
    }
    Button warning(const QString&, const QString&, const QString&, Buttons buttons,
                   Button defaultButton) override
    {
        return answer(buttons, defaultButton);
    }
    Button information(const QString&, const QString&, const QString&, Buttons buttons,
                       Button defaultButton) override
    {
        return answer(buttons, defaultButton);
    }
    Button question(const QString&, const QString&, Buttons buttons, Button defaultButton) override
    {
        return answer(buttons, defaultButton);
    }
    Button notice(const QString&, const QString&, const QString&) override { return Ok; }
    QString openFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString existingFolder(const QString&, const QString&) override { return QString(); }
    // This and the other overrides with an ok pointer write through it without testing it, so the
    // caller must pass a valid one.
    QString text(const QString&, const QString&, const QString&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
    int integer(const QString&, const QString&, int value, int, int, bool* ok) override
    {
        *ok = false;
        // The value handed in comes back unchanged, so even a caller that ignores ok keeps its
        // present number.
        return value;
    }
    double number(const QString&, const QString&, double value, double, double, int, bool* ok) override
    {
        *ok = false;
        return value;
    }
    QString item(const QString&, const QString&, const QStringList&, int, bool* ok) override
    {
        *ok = false;
        return QString();
    }
    QColor colour(const QColor&, const QString&) override { return QColor(); }

private:
    static Button answer(Buttons buttons, Button defaultButton)
    {
        if (defaultButton != NoButton)
            return defaultButton;
        // The first button is the one with the lowest bit, not the one named first by the caller:
        // a set holding bits 14 and 16 gives bit 14. The unsigned 1u keeps the shift to bit 31
        // well defined.
        for (int bit = 0; bit < 32; ++bit)
            if (buttons.testFlag(Button(1u << bit)))
                return Button(1u << bit);
        // Reached only when there is no default and the set is empty.
        return NoButton;
    }
};
