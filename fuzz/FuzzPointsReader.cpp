// libFuzzer target: control-point text through the comma- and the white-space-delimited reader;
// every point either reader returns must lie at a finite place, and a header it cannot read is
// refused with the reader's own exception.

#include "Core/Geo/CDelimitedPointsReader.h"
#include "Core/Geo/CFileParserException.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CDelimitedPointsReader;
using ORV::Core::Geo::CFileParserException;

namespace
{

void CheckFinite(CControlPoint const& point)
{
    if (!std::isfinite(point.GetPagePoint().GetX()) || !std::isfinite(point.GetPagePoint().GetY()) ||
        !std::isfinite(point.GetWorldPoint().GetX()) || !std::isfinite(point.GetWorldPoint().GetY()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    for (bool const commas : {true, false})
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CDelimitedPointsReader reader(commas ? CDelimitedPointsReader::CommaSeparator()
                                             : CDelimitedPointsReader::WhitespaceSeparator());
        try
        {
            reader.Read(buffer);
        }
        catch (CFileParserException const&)
        {
        }
        for (CControlPoint const& point : reader.GetControlPoints())
            CheckFinite(point);
        if (reader.GetIgnoredLinesCount() < 0)
            std::abort();
    }
    return 0;
}
