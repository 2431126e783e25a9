#pragma once

#include <algorithm>

// How far the automatic K-value looks for a better-fitting portion of a window:
// subsets of the j smallest s/a from half the samples down to a tenth (never
// fewer than five), giving up after `patience` subsets in a row that fit worse.
struct KValueSubsetSearch {
    int largest = 0;  // j0
    int smallest = 0; // jmin
    int patience = 1;

    static KValueSubsetSearch forSamples(int n)
    {
        KValueSubsetSearch search;
        search.largest = int(0.5 * n);
        search.smallest = std::max(5, int(0.1 * n));
        search.patience = int((search.largest - search.smallest) * 0.05);
        if (search.patience == 0)
            search.patience = 1;
        return search;
    }
    // Subsets fitted when none is given up on; 0 for windows under ten samples.
    int subsetsAtMost() const { return largest >= smallest ? largest - smallest + 1 : 0; }
};
