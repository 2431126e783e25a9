#include "SapwoodRings.h"

#include <algorithm>
#include <limits>

namespace
{
const double Pi = 3.141592653589793;
}

SapwoodRings::SapwoodRings(int n, double distance, double firstDepth, double sapWoodDepth)
    : m_n(std::max(0, n)), m_distance(distance), m_firstDepth(firstDepth), m_sapWoodDepth(sapWoodDepth),
      m_areas(std::max(0, n), 0.0)
{
}

void SapwoodRings::compute(double r)
{
    m_deepest = -1;
    m_areas.fill(0.0);
    if (!(r > 0.0)) {
        // No stem (a stem-diameter series that is not loaded gives radius 0):
        // the rings would come out with negative areas, which would pass for
        // reverse flow. Their flows are unknown instead.
        const double NaN = std::numeric_limits<double>::quiet_NaN();
        for (int k = 0; k < m_n; ++k) {
            if (k * m_distance + m_firstDepth >= m_sapWoodDepth)
                continue; // heartwood, no flow either way
            m_deepest = m_n - 1 - k;
            m_areas[m_deepest] = NaN;
        }
        m_uncovered = NaN;
        return;
    }
    double sum = 0.0;
    for (int k = 0; k < m_n; ++k) { // outermost position first
        const int p = m_n - 1 - k;
        const double z = k * m_distance + m_firstDepth;
        if (z >= m_sapWoodDepth)
            continue; // heartwood
        m_deepest = p;
        const double outer = k == 0 ? 0.0 : z - m_distance / 2.0;
        const double inner = std::min(z + m_distance / 2.0, m_sapWoodDepth);
        m_areas[p] = Pi * (r - outer) * (r - outer) - Pi * (r - inner) * (r - inner);
        sum += m_areas[p];
    }
    m_uncovered = Pi * r * r - Pi * (r - m_sapWoodDepth) * (r - m_sapWoodDepth) - sum;
}
