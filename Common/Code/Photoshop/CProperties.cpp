/*
 * Reads a single property through the editor's property suite and turns a failing code into an
 * exception.
 */
#include "Common/Code/Photoshop/CProperties.h"

#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PIPropertySuite.h"

namespace Common::Photoshop
{

bool CProperties::IsPlayInProgress()
{
    intptr_t simple = 0;
    // The answer is a simple value, so no handle is asked for.
    int32_t const code = sProperty->GetProperty(kPIPropertySignature, kPIPropertyPlayInProgress, 0, &simple, nullptr);
    if (code != 0)
        throw CPSException(code, CEXCEPTION_LOCATION);
    return simple != 0;
}

} // namespace Common::Photoshop
