/*
 * Gives plug-ins the state of a mouse tracker held by the dialog manager model. Each call passes
 * its name to the engine and reads the tracker only if it is live; otherwise it answers zero or
 * does nothing.
 */
#include "Host/ADM/CADMTrackerSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

namespace Host
{

namespace
{

_Opaque_ADMTracker* Enter(char const* call, ADMTrackerRef tracker)
{
    CHostEngine& engine = CHostEngine::Current();
    engine.Enter(call);
    return engine.ADM().IsLive(tracker) ? tracker : nullptr;
}

ADMBoolean TestAction(ADMTrackerRef tracker, ADMAction action)
{
    _Opaque_ADMTracker* t = Enter("ADMTracker.TestAction", tracker);
    return t != nullptr && t->action == action;
}

ADMAction GetAction(ADMTrackerRef tracker)
{
    _Opaque_ADMTracker* t = Enter("ADMTracker.GetAction", tracker);
    return t != nullptr ? t->action : 0;
}

// Without a tracker: the mouse, in screen coordinates.
void GetPoint(ADMTrackerRef tracker, ADMPoint* point)
{
    _Opaque_ADMTracker* t = Enter("ADMTracker.GetPoint", tracker);
    if (point == nullptr)
        return;
    // No tracker at all means the mouse, but a tracker that is given and no longer live yields a
    // default point, not the mouse.
    if (tracker == nullptr)
        *point = CHostEngine::Current().ADM().MouseLocation();
    else
        *point = t != nullptr ? t->point : ADMPoint{};
}

void GetMouseLocation(ADMTrackerRef tracker, ADMPoint* screenPoint)
{
    // The tracker makes no difference to the answer, so the result is dropped; the call still has
    // to reach the engine.
    Enter("ADMTracker.GetMouseLocation", tracker);
    if (screenPoint != nullptr)
        *screenPoint = CHostEngine::Current().ADM().MouseLocation();
}

uint32_t GetModifiers(ADMTrackerRef tracker)
{
    _Opaque_ADMTracker* t = Enter("ADMTracker.GetModifiers", tracker);
    return t != nullptr ? t->modifiers : 0;
}

// Only sets a flag on the tracker; nothing is stopped within this call.
void Abort(ADMTrackerRef tracker)
{
    if (_Opaque_ADMTracker* t = Enter("ADMTracker.Abort", tracker))
        t->aborted = true;
}

ADMTrackerSuite1 const kTable = {TestAction, GetAction, GetPoint, GetMouseLocation, GetModifiers, Abort};

} // namespace

ADMTrackerSuite1 const* CADMTrackerSuite::Table()
{
    return &kTable;
}

} // namespace Host
