#include "KValueRegression.h"

void KValueRegression::init()
{
    *this = KValueRegression();
}
