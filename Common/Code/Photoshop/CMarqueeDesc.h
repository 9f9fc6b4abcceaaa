#pragma once

#include "Common/Code/Photoshop/FloatRect.h"

#include <cstdint>

namespace Common::Photoshop
{

// The selection (the marquee): set, reset, inverted, filled, copied, pasted and deleted through
// played events (silent dialog option). The selection is the property 'fsel' of class 'Chnl' when
// it is set and of the target document when it is read.
class CMarqueeDesc
{
public:
    static void SelectAll();
    // Played through the editor's suite directly; its result is not checked.
    static void ResetMarquee();
    static void SetRectangularMarquee(double left, double top, double right, double bottom, double feather);
    static void InverseSelection();
    static void NewSelectionFromCurrentChannel();
    static void Copy();
    static void Paste();
    // Played through the editor's suite directly; answers its result and never throws.
    static int32_t DeleteMarquee();
    static void FillMarquee(uint32_t content);
    static void FillGrayColor(float gray);
    static void SelectWhite(uint32_t colorMode);
    static void SelectBlack(uint32_t colorMode);
    // The bounds of the selection of the target document in pixels; all zero and exists false
    // when nothing is selected. Bounds in another unit throw CExceptionNotImplemented.
    static void GetMarqueeBounds(FloatRect& bounds, bool& exists);

private:
    static void SelectColorRange(uint32_t colorMode, bool white);
};

} // namespace Common::Photoshop
