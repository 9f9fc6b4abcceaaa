/*
 * Turns drawing calls into lines of text kept on the drawer that received them; nothing in this
 * code paints. Every function in the table first goes through Enter, which reports the call to the
 * current engine and yields null unless the model counts the drawer as live. Colour and mode are
 * stored on the drawer as well as logged, so the matching getters can answer later. The functions
 * that measure or read back log no line.
 */
#include "Host/ADM/CADMDrawerSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"

#include <algorithm>

namespace Host
{

namespace
{

CADMModel& Model()
{
    return CHostEngine::Current().ADM();
}

// Counts the call; the drawer when it is one handed to a draw procedure right now.
_Opaque_ADMDrawer* Enter(char const* call, ADMDrawerRef drawer)
{
    // The engine's result is not used here: liveness alone decides whether the call goes on.
    CHostEngine::Current().Enter(call);
    return Model().IsLive(drawer) ? drawer : nullptr;
}

void Record(_Opaque_ADMDrawer& drawer, std::string line)
{
    // A drawer may have no list attached. The line is then dropped, but colour or mode already set
    // on the drawer stays.
    if (drawer.calls != nullptr)
        drawer.calls->push_back(std::move(line));
}

std::string PointText(ADMPoint const& p)
{
    // Horizontal comes first, so h 4 and v 14 give "4,14". RectText starts with the vertical edge
    // instead.
    return std::to_string(p.h) + "," + std::to_string(p.v);
}

std::string RectText(ADMRect const& r)
{
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," + std::to_string(r.right);
}

void Clear(ADMDrawerRef drawer)
{
    if (_Opaque_ADMDrawer* d = Enter("ADMDrawer.Clear", drawer))
        Record(*d, "Clear");
}

void GetBoundsRect(ADMDrawerRef drawer, ADMRect* bounds)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.GetBoundsRect", drawer);
    // A dead drawer yields a zero rectangle, so the caller's variable is filled either way.
    if (bounds != nullptr)
        *bounds = d != nullptr ? d->bounds : ADMRect{};
}

int32_t GetTextWidthW(ADMDrawerRef drawer, ADMUnicode const* text)
{
    return Enter("ADMDrawer.GetTextWidthW", drawer) != nullptr ? Model().TextWidth(text) : 0;
}

int32_t GetTextVerticalOffsetW(ADMDrawerRef drawer, int32_t, ADMUnicode const*)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.GetTextVerticalOffsetW", drawer);
    if (d == nullptr)
        return 0;
    int32_t const height = d->bounds.bottom - d->bounds.top;
    // Centres one line in the drawer's height and returns a baseline two units above the line's
    // bottom. With a height of 20 and a line height of 12 that is 4 + 12 - 2 = 14. A drawer
    // shorter than the line gets no negative margin.
    return std::max(0, (height - CADMModel::LineHeight()) / 2) + CADMModel::LineHeight() - 2;
}

void DrawTextW(ADMDrawerRef drawer, ADMUnicode const* text, ADMPoint const* point)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.DrawTextW", drawer);
    if (d != nullptr && point != nullptr)
        Record(*d, "DrawTextW " + PointText(*point) + " \"" + CUnicode::ToUtf8(CADMModel::Text(text)) + "\"");
}

void SetADMColor(ADMDrawerRef drawer, ADMColor color)
{
    if (_Opaque_ADMDrawer* d = Enter("ADMDrawer.SetADMColor", drawer))
    {
        d->color = color;
        Record(*d, "SetADMColor " + std::to_string(color));
    }
}

ADMColor GetADMColor(ADMDrawerRef drawer)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.GetADMColor", drawer);
    return d != nullptr ? d->color : 0;
}

void SetDrawMode(ADMDrawerRef drawer, ADMDrawMode mode)
{
    if (_Opaque_ADMDrawer* d = Enter("ADMDrawer.SetDrawMode", drawer))
    {
        d->mode = mode;
        Record(*d, "SetDrawMode " + std::to_string(mode));
    }
}

ADMDrawMode GetDrawMode(ADMDrawerRef drawer)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.GetDrawMode", drawer);
    return d != nullptr ? d->mode : 0;
}

void DrawLine(ADMDrawerRef drawer, ADMPoint const* start, ADMPoint const* end)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.DrawLine", drawer);
    if (d != nullptr && start != nullptr && end != nullptr)
        Record(*d, "DrawLine " + PointText(*start) + " " + PointText(*end));
}

void DrawRect(ADMDrawerRef drawer, ADMRect const* rect)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.DrawRect", drawer);
    if (d != nullptr && rect != nullptr)
        Record(*d, "DrawRect " + RectText(*rect));
}

void FillRect(ADMDrawerRef drawer, ADMRect const* rect)
{
    _Opaque_ADMDrawer* d = Enter("ADMDrawer.FillRect", drawer);
    if (d != nullptr && rect != nullptr)
        Record(*d, "FillRect " + RectText(*rect));
}

// Entries are matched by position, so their order must follow the fields of ADMDrawerSuite5.
ADMDrawerSuite5 const kTable = {
    Clear, GetBoundsRect, GetTextWidthW, GetTextVerticalOffsetW, DrawTextW, SetADMColor, GetADMColor, SetDrawMode, GetDrawMode,
    DrawLine, DrawRect, FillRect,
};

} // namespace

ADMDrawerSuite5 const* CADMDrawerSuite::Table()
{
    return &kTable;
}

} // namespace Host
