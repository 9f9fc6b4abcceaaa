#pragma once

// Four-character codes of the descriptor model: value types, reference forms and units.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Types of the values a descriptor or a list holds.
enum
{
    kPITypeNone = 'none',
    kPITypeInteger = 'long',
    kPITypeFloat = 'doub',
    kPITypeUnitFloat = 'UntF',
    kPITypeBoolean = 'bool',
    kPITypeText = 'TEXT',
    kPITypeEnumerated = 'enum',
    kPITypeObject = 'Objc',
    kPITypeGlobalObject = 'GlbO',
    kPITypeClass = 'type',
    kPITypeGlobalClass = 'GlbC',
    kPITypeObjectReference = 'obj ',
    kPITypeValueList = 'VlLs',
    kPITypeAlias = 'alis',
    kPITypePath = 'Pth '
};

// Forms of one part of a reference.
enum
{
    kPIFormName = 'name',
    kPIFormIndex = 'indx',
    kPIFormClass = 'Clss',
    kPIFormEnumerated = 'Enmr',
    kPIFormProperty = 'prop',
    kPIFormIdentifier = 'Idnt',
    kPIFormOffset = 'rele'
};

// Units of unit floats.
enum
{
    kPIUnitPixels = '#Pxl',
    kPIUnitPercent = '#Prc',
    kPIUnitDistance = '#Rlt',
    kPIUnitDensity = '#Rsl',
    kPIUnitAngle = '#Ang',
    kPIUnitNone = '#Nne'
};

// Codes the reference and event machinery itself relies on.
enum
{
    kPIClassProperty = 'Prpr',
    kPIClassDocument = 'Dcmn',
    kPIClassApplication = 'capp',
    kPIEnumOrdinal = 'Ordn',
    kPIEnumTarget = 'Trgt',
    kPIEventAll = 'All '
};

// Dialog options of a played event.
enum
{
    kPIDialogDontDisplay = 0,
    kPIDialogDisplay = 1,
    kPIDialogSilent = 2
};

#ifdef __cplusplus
}
#endif
