#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Platform/Photoshop/PIResults.h"

#include <string>

namespace Host
{

// 'CnvM': a document's content converted to another colour mode and/or depth. 'T   ' names the new
// mode as a class or an object of the class ('RGBM', 'Grys', 'CMYM', 'LbCM', 'BtmM' with 'Rslt' and
// 'Mthd'); 'Dpth' the new depth. Colours go through RGB with plain formulas (sRGB and D65 for Lab);
// bitmap is made from grey by a 50 % threshold.
class CModeConversion
{
public:
    static PIResult Convert(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // The mode of a mode class ('RGBM' gives 'RGBC'); a mode itself is taken as it is; 0 otherwise.
    static PIFourCC ModeOfClass(PIFourCC cls);
    // The History name of a conversion to the mode ("RGB Color", "Grayscale", ...).
    static std::string ModeName(PIFourCC mode);

private:
    static CDocumentContent ToMode(CDocumentContent const& content, PIFourCC mode);
};

} // namespace Host
