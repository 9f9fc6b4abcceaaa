/*
 * Decides when a long operation is due to report, with a default report that lets it continue.
 */
#include "Platform/RezIvur/BProgressReporter.h"

namespace RezIvur
{

BProgressReporter::~BProgressReporter() = default;

bool BProgressReporter::IsTimeToReportProgress(unsigned long done, unsigned long total) const
{
    // Must come first, as a remainder by 0 is undefined.
    if (m_interval == 0)
        return false;
    return done % m_interval == 0 || done == total;
}

bool BProgressReporter::Report(unsigned long, unsigned long) const
{
    return true;
}

} // namespace RezIvur
