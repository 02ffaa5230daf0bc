#include "base/interfacescale.h"

#include "base/preferences.h"

namespace velmora {

int FittingInterfaceSize(int screenHeight, int windowHeight)
{
    const QList<int> &sizes = InterfaceSizes();
    int fitting = sizes.first();
    // Whole numbers: a window exactly two thirds of the screen high fits.
    for (const int size : sizes) {
        if (3LL * windowHeight * size <= 2LL * screenHeight * 100)
            fitting = size;
    }
    return fitting;
}

double InterfaceScaleFactor(int interfaceSize, double existing)
{
    const double base = existing > 0 ? existing : 1.0;
    if (!InterfaceSizes().contains(interfaceSize))
        return base;
    return base * interfaceSize / 100.0;
}

}  // namespace velmora
