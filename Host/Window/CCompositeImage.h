#pragma once

#include "Host/Documents/CDocumentContent.h"

#include <QImage>

namespace Host::Window
{

// What a document window shows: the document's layers composited as a flatten makes them, in
// screen colours (grey, CMYK and Lab turned into RGB; 16 and 32 bits scaled to 8).
class CCompositeImage
{
public:
    static QImage Of(CDocumentContent const& content);
};

} // namespace Host::Window
