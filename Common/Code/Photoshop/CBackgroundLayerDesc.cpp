/*
 * Finds, identifies, selects and deletes the background layer through references handed to the
 * editor's action suites. Where a missing background is an expected answer, TryFetch calls the
 * suite itself and turns failure into null, which IDOf turns into -1. The played events carry the
 * same reference under the key 'null'.
 */
#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kBackgroundClass = 'BckL';
constexpr uint32_t kBackground = 'Bckg';

void PutBackground(CPIActionRef const& reference)
{
    reference.PutProperty(kBackgroundClass, kBackground);
}

void PutDocument(CPIActionRef const& reference, int32_t docIndex)
{
    // The reference is built from the wanted item outward, so callers put the background before
    // its document. Index -1 names the target document by ordinal, while 2 goes out as index 2.
    if (docIndex == -1)
        reference.PutEnumerated(kPIClassDocument, kPIEnumOrdinal, kPIEnumTarget);
    else
        reference.PutIndex(kPIClassDocument, static_cast<uint32_t>(docIndex));
}

// The background of the document as a descriptor, or null when the editor finds none.
_ADsc* TryFetch(CPIActionRef const& reference)
{
    _ADsc* result = nullptr;
    if (CPSResult::Low16(sPSActionControl->Get(&result, reference.Get())) != 0)
    {
        // The caller sees only null after a failure, so a descriptor that came back with the error
        // has to be freed here.
        if (result != nullptr)
            CPSSuites::Required(sPSActionDescriptor).Free(result);
        return nullptr;
    }
    return result;
}

int32_t IDOf(_ADsc* fetched)
{
    if (fetched == nullptr)
        return -1;
    CPIActionDesc const background(fetched, true);
    int32_t id = 0;
    background.GetDataByKey('LyrI', &id, nullptr);
    return id;
}

void PlaySelection(bool add)
{
    CPIActionRef const reference(true);
    PutBackground(reference);
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    // Without the modifier the event is a plain select; with it the background joins the layers
    // already selected.
    if (add)
    {
        descriptor.PutEnumerated("selectionModifier", "selectionModifierType", "addToSelection");
        descriptor.PutBoolean('MkVs', 0);
    }
    CPSActionControl::Play('slct', descriptor.Get(), kPIDialogSilent, nullptr);
}
} // namespace

bool CBackgroundLayerDesc::IsThereBackgroundLayer()
{
    CPIActionRef const reference(true);
    PutBackground(reference);
    _ADsc* const fetched = TryFetch(reference);
    if (fetched == nullptr)
        return false;
    // Only the presence of the background matters, so the descriptor is given back at once.
    CPSSuites::Required(sPSActionDescriptor).Free(fetched);
    return true;
}

int32_t CBackgroundLayerDesc::GetBackgroundLayerID()
{
    // Probing first yields -1 for a missing background before the second fetch goes through
    // CPSActionControl::Get.
    if (!IsThereBackgroundLayer())
        return -1;
    CPIActionRef const reference(true);
    PutBackground(reference);
    _ADsc* result = nullptr;
    CPSActionControl::Get(&result, reference.Get());
    return IDOf(result);
}

int32_t CBackgroundLayerDesc::GetBackgroundLayerIDByIndex(int32_t docIndex)
{
    CPIActionRef const reference(true);
    PutBackground(reference);
    PutDocument(reference, docIndex);
    // No probe is needed here: a failed fetch is null, and IDOf answers -1 for it.
    return IDOf(TryFetch(reference));
}

_ADsc* CBackgroundLayerDesc::GetBackgroundLayerDescriptorByIndex(int32_t docIndex)
{
    CPIActionRef const reference(true);
    PutBackground(reference);
    PutDocument(reference, docIndex);
    _ADsc* result = nullptr;
    // Unlike the ID lookup above, this does not use TryFetch, so a failure is left to
    // CPSActionControl::Get.
    CPSActionControl::Get(&result, reference.Get());
    return result;
}

void CBackgroundLayerDesc::SelectBackgroundLayer()
{
    PlaySelection(false);
}

void CBackgroundLayerDesc::AddBackgroundLayerToSelection()
{
    PlaySelection(true);
}

void CBackgroundLayerDesc::DeleteBackgroundLayer()
{
    CPIActionRef const reference(true);
    PutBackground(reference);
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    CPSActionControl::Play('Dlt ', descriptor.Get(), kPIDialogSilent, nullptr);
}

} // namespace Common::Photoshop
