/*
 * Keeps a group name and position code on each dialog and lets callers walk the dialogs by index.
 * Dialog handles are resolved through the model's FindDialog before use. The get and set functions
 * stop with the engine's fault if Enter returns one; the others ignore it and answer from the
 * model.
 */
#include "Host/ADM/CADMDialogGroupSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

namespace Host
{

namespace
{

CADMModel& Model()
{
    return CHostEngine::Current().ADM();
}

ADMErr GetDialogGroupInfo(ADMDialogRef dialog, char const** groupName, int32_t* positionCode)
{
    if (ADMErr fault = CHostEngine::Current().Enter("ADMDialogGroup.GetDialogGroupInfo"))
        return fault;
    _Opaque_ADMDialog* const d = Model().FindDialog(dialog);
    if (d == nullptr)
        return kADMBadParameterErr;
    // A dialog with no group yet leaves the caller's variables untouched and still returns
    // kADMNoErr, so callers should initialise them. The name points into the dialog's own string:
    // it lasts until the group is set again or the dialog goes away.
    if (groupName != nullptr && d->hasGroup)
        *groupName = d->groupName.c_str();
    if (positionCode != nullptr && d->hasPositionCode)
        *positionCode = d->positionCode;
    return kADMNoErr;
}

ADMErr SetDialogGroupInfo(ADMDialogRef dialog, char const* groupName, int32_t positionCode)
{
    if (ADMErr fault = CHostEngine::Current().Enter("ADMDialogGroup.SetDialogGroupInfo"))
        return fault;
    _Opaque_ADMDialog* const d = Model().FindDialog(dialog);
    if (d == nullptr || groupName == nullptr)
        return kADMBadParameterErr;
    // The flags tell a group that was set from the defaults, so an empty name or a code of 0 still
    // counts as set. The name is copied, and the caller's buffer may go afterwards.
    d->hasGroup = true;
    d->groupName = groupName;
    d->hasPositionCode = true;
    d->positionCode = positionCode;
    return kADMNoErr;
}

ADMBoolean IsCollapsed(int32_t positionCode)
{
    CHostEngine::Current().Enter("ADMDialogGroup.IsCollapsed");
    // Tests the code passed in, not a dialog, so it works on a code that has not been stored.
    return (positionCode & kADMDialogGroupCollapsedBit) != 0;
}

int32_t CountDialogs()
{
    CHostEngine::Current().Enter("ADMDialogGroup.CountDialogs");
    return static_cast<int32_t>(Model().Dialogs().size());
}

ADMDialogRef GetNthDialog(int32_t n)
{
    CHostEngine::Current().Enter("ADMDialogGroup.GetNthDialog");
    // The list is fetched anew on each call, so an index based on CountDialogs holds only while no
    // dialog is created or destroyed in between. An index outside the list gives null.
    std::vector<ADMDialogRef> const dialogs = Model().Dialogs();
    return n >= 0 && n < static_cast<int32_t>(dialogs.size()) ? dialogs[static_cast<std::size_t>(n)] : nullptr;
}

char const* GetDialogName(ADMDialogRef dialog)
{
    CHostEngine::Current().Enter("ADMDialogGroup.GetDialogName");
    _Opaque_ADMDialog* const d = Model().FindDialog(dialog);
    // The pointer belongs to the dialog and must not outlive it; a dialog that is not live gives
    // an empty string, never null.
    return d != nullptr ? d->name.c_str() : "";
}

ADMDialogGroupSuite1 const kTable = {GetDialogGroupInfo, SetDialogGroupInfo, IsCollapsed, CountDialogs, GetNthDialog, GetDialogName};

} // namespace

ADMDialogGroupSuite1 const* CADMDialogGroupSuite::Table()
{
    return &kTable;
}

} // namespace Host
