/*
 * Picks a preview size, has the host scale the first channels of the composite into a reused 8-bit
 * plane, and interleaves each plane into the picture. Missing input, an empty size or a failed
 * read ends in a null image, so a partly filled picture is not returned.
 */
#include "Plugins/GCP/CGCPPreviewReader.h"

#include "Platform/Photoshop/PIDocumentDesc.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <vector>

namespace ORV::GCP
{

QImage CGCPPreviewReader::Read(FilterRecord const& record, QSize const& fit)
{
    if (!record.documentInfo || !record.channelPortProcs || !record.channelPortProcs->readPixelsProc)
        return QImage();
    std::vector<ReadChannelDesc const*> channels;
    for (ReadChannelDesc const* channel = record.documentInfo->targetCompositeChannels;
         channel != nullptr && channels.size() < 3; channel = channel->next)
        channels.push_back(channel);
    if (channels.empty())
        return QImage();
    VRect const bounds = channels.front()->bounds;
    QSize const document(bounds.right - bounds.left, bounds.bottom - bounds.top);
    if (document.isEmpty() || fit.isEmpty())
        return QImage();
    // Bounding by the document keeps small documents from being enlarged. A 10000 x 10 document in
    // a 100 x 100 fit scales to 100 x 0, which the last step lifts to 100 x 1.
    QSize const size = document.scaled(fit.boundedTo(document), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    PSScaling const scaling{bounds, VRect{0, 0, size.height(), size.width()}};
    QImage image(size, QImage::Format_RGB888);
    std::vector<uint8_t> plane(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()));
    for (int component = 0; component < 3; ++component)
    {
        ReadChannelDesc const* channel = channels[std::min<std::size_t>(component, channels.size() - 1)];
        // Past the last channel nothing is read, so the plane still holds that channel and its
        // samples are repeated.
        if (component < static_cast<int>(channels.size()))
        {
            PixelMemoryDesc const memory{plane.data(), size.width() * 8, 8, 0, 8};
            VRect wrote{};
            if (record.channelPortProcs->readPixelsProc(channel->port, &scaling, &scaling.destinationRect, &memory,
                                                        &wrote) != kPINoError)
                return QImage();
        }
        // Copied row by row because QImage may pad its lines while the plane has none.
        for (int row = 0; row < size.height(); ++row)
        {
            uchar* target = image.scanLine(row) + component;
            uint8_t const* source = plane.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(size.width());
            for (int column = 0; column < size.width(); ++column, target += 3)
                *target = source[column];
        }
    }
    return image;
}

} // namespace ORV::GCP
