#pragma once

#include "Platform/Photoshop/PIFilter.h"

#include <QImage>
#include <QSize>

namespace ORV::GCP
{

// Reads the document's composite channels through a filter record into an 8-bit RGB picture that
// fits a size, as the georeference dialog shows it. The channel ports convert deeper samples to
// 8 bits, so every depth reads the same way. A grey document gives grey pixels.
class CGCPPreviewReader
{
public:
    // A null image when the record has no document or a read fails.
    static QImage Read(FilterRecord const& record, QSize const& fit);
};

} // namespace ORV::GCP
