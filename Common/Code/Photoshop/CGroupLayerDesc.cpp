/*
 * Builds action descriptors for layer groups and plays them without dialogs. A reference is filled
 * before it is put into the descriptor, and the descriptor is complete before its event is played.
 */
#include "Common/Code/Photoshop/CGroupLayerDesc.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

void CGroupLayerDesc::CreateNewGroup()
{
    CPIActionRef const reference(true);
    reference.PutClass(CPSActionControl::StringIDToTypeID("layerSection"));
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    CPSActionControl::Play('Mk  ', descriptor.Get(), kPIDialogSilent, nullptr);
}

void CGroupLayerDesc::MoveTargetLayerToGroup(int32_t groupIndex)
{
    CPIActionRef const target(true);
    // The layer to move is whichever one is the target at the time of the call, so select it
    // first; 'null' carries that layer and 'T   ' the destination.
    target.PutEnumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget);
    CPIActionRef const destination(true);
    destination.PutIndex('Lyr ', static_cast<uint32_t>(groupIndex));
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', target.Get());
    descriptor.PutReference('T   ', destination.Get());
    descriptor.PutBoolean('Adjs', 0);
    CPSActionControl::Play('move', descriptor.Get(), kPIDialogSilent, nullptr);
}

} // namespace Common::Photoshop
