#pragma once

namespace Common::Photoshop
{

// The target path of the current document.
class CPathDesc
{
public:
    // True when the editor answers for 'Path' by 'Ordn' "vectorMask"; any error gives false.
    static bool IsVectorMask();
};

} // namespace Common::Photoshop
