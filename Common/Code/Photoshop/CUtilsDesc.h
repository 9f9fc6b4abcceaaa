#pragma once

#include "Common/Code/General/CString.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::Photoshop
{

// The generic pieces through which the product asks the editor about its objects and makes it act
// on them. References are written innermost part first. Host errors surface as CPSException from
// the action layer; every event is played with the silent dialog option.
class CUtilsDesc
{
public:
    // In place of a key: no property part, the whole object.
    static constexpr uint32_t kNoKey = 0xFFFFFFFFu;
    // In place of an index: the target object of the class.
    static constexpr int32_t kTargetIndex = -1;

    // The raw descriptor of property key (or the whole object) of target cls; the caller owns it.
    static _ADsc* GetTargetDescriptor(uint32_t cls, uint32_t key);
    static _ADsc* GetTargetDescriptor(uint32_t cls, char const* key);
    // As above for cls by index (the target when index is kTargetIndex).
    static _ADsc* GetDescriptorByIndex(uint32_t cls, int32_t index, uint32_t key);
    static _ADsc* GetDescriptorByIndex(uint32_t cls, int32_t index, char const* key);
    // innerClass by innerIndex inside outerClass by outerIndex; each level is its class's target
    // when its index is kTargetIndex.
    static _ADsc* GetDescriptorByIndexes(int32_t outerIndex, int32_t innerIndex, uint32_t outerClass, uint32_t innerClass);

    // Integer property key of cls by index: an ID. A missing key throws CExceptionDescriptorHasNoKey.
    static int32_t IndexToID(uint32_t cls, uint32_t key, int32_t index);
    static int32_t IndexToID(uint32_t cls, char const* key, int32_t index);
    // The 1-based index ('ItmI') of cls by ID.
    static int32_t IDToIndex(uint32_t cls, int32_t id);
    // Integer property key of target cls.
    static int32_t GetCurrentCount(uint32_t cls, uint32_t key);
    // Whether the target cls answers key; a failing Get throws, a failing HasKey gives false.
    static bool CanRetrieveKeyFromTarget(uint32_t cls, uint32_t key);

    static void PerformMenuCommand(int command);
    static void SelectByIndex(uint32_t cls, int32_t index);
    static void SelectByID(uint32_t cls, int32_t id);
    static void SelectByEnum(uint32_t cls, uint32_t type, uint32_t value);
    static void DeleteByIndex(uint32_t cls, int32_t index);
    static void Duplicate(uint32_t cls, uint32_t key);
    static void SetByIndex(uint32_t cls, uint32_t key, int32_t index);

    // A new alias of the path, or null when its folder cannot be resolved (the file need not exist;
    // a relative path gives no alias). Nothing is reported.
    static void PathToAlias(CString const& path, char**& alias);
    // The POSIX path of the item the alias names; empty (isFolder untouched) when it cannot be resolved.
    static CString AliasToPath(char** alias, bool* isFolder);
    // Disposes the alias through the editor's handle suite and sets it to null.
    static void ReleaseAlias(char**& alias);

    // The four characters of the code, most significant byte first.
    static CString IntToChars(int code);

    // Makes the current document current again (when a document is open), so that its window takes
    // the keyboard after a dialog of the product closed. Defined with the document vocabulary
    // (CDocumentDesc.cpp).
    static void RestoreKeyEventsSupport();

private:
    static void PlayWithTarget(uint32_t event, _ARef* target);
};

} // namespace Common::Photoshop
