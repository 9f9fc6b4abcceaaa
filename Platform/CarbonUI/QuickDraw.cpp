#include "Platform/CarbonUI/QuickDrawTypes.h"

extern "C" {

Boolean PtInRect(Point pt, Rect const* r)
{
    return r != nullptr && pt.v >= r->top && pt.v < r->bottom && pt.h >= r->left && pt.h < r->right;
}

} // extern "C"
