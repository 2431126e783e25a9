/*
 * Provides the two special states of a fit record: init gives zeros that still count as fitted,
 * while none gives NaN members and isFit false, which KValue::hasKValue reports as no K-value.
 */
#include "KValueRegression.h"

#include <initializer_list>
#include <limits>

void KValueRegression::init()
{
    *this = KValueRegression();
}

KValueRegression KValueRegression::none()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KValueRegression result;
    for (double* member :
         {&result.kValueA, &result.slopeA, &result.interceptA, &result.meanA, &result.kValueSMinusA,
          &result.slopeSMinusA, &result.interceptSMinusA, &result.meanSMinusA, &result.kValueAverage,
          &result.residualStdDevA, &result.residualStdDevSMinusA})
        *member = nan;
    result.fitted = false;
    return result;
}
