/*
 * Builds a reference to the vector mask path, asks the editor for it and takes the returned code
 * as the answer; the descriptor's contents are not read.
 */
#include "Common/Code/Photoshop/CPathDesc.h"

#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

bool CPathDesc::IsVectorMask()
{
    uint32_t vectorMask = 0;
    if (sPSActionControl->StringIDToTypeID("vectorMask", &vectorMask) != 0)
        return false;
    _ARef* reference = nullptr;
    if (sPSActionReference->Make(&reference) != 0)
        return false;
    _ADsc* result = nullptr;
    int32_t code = sPSActionReference->PutEnumerated(reference, 'Path', kPIEnumOrdinal, vectorMask);
    if (code == 0)
        code = sPSActionControl->Get(&result, reference);
    // The descriptor is ours to free once Get has filled it, whatever code came with it.
    if (result != nullptr)
        CPSSuites::Required(sPSActionDescriptor).Free(result);
    sPSActionReference->Free(reference);
    return code == 0;
}

} // namespace Common::Photoshop
