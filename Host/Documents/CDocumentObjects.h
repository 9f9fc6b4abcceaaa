#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"

namespace Host
{

// The document properties that come from its content: the channel count 'NmbO' (components and
// alpha channels) and, only while something is selected, the selection 'fsel' as an object with
// 'Left', 'Top ', 'Rght', 'Btom' in pixels (right and bottom exclusive).
class CDocumentObjects
{
public:
    static void DescribeContent(CDocumentContent const& content, CDescriptor& properties);
};

} // namespace Host
