/*
 * Computes a cut length without copying text.
 */
#include "ShownText.h"

int ShownText::shownLength(QStringView text)
{
    if (text.size() <= MaxShown)
        return int(text.size());
    // A high surrogate at index 79 gives 79.
    return text.at(MaxShown - 1).isHighSurrogate() ? MaxShown - 1 : MaxShown;
}
