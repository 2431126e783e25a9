#pragma once

#include <QStringView>

// How much of a text from outside (a line of a data file, a value of a
// project) a message shows: a line's width, never parting the two halves of
// a character written as a surrogate pair. Every message that names such a
// text cuts it by this one rule.
class ShownText
{
public:
    static constexpr int MaxShown = 80;

    // The UTF-16 units of `text` a message shows: all of it up to MaxShown,
    // else MaxShown, or one less where the cut would fall inside a pair.
    static int shownLength(QStringView text);
};
