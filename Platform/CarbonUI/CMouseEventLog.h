#pragma once

#include <vector>

#include "Platform/CarbonUI/CoreGraphicsEvents.h"

namespace CarbonUI
{

// The mouse events posted through CGPostMouseEvent, oldest first. Main thread only.
class CMouseEventLog
{
public:
    struct Record
    {
        CGPoint point;
        bool movesCursor;
        CGButtonCount buttonCount;
        bool buttonDown;
    };

    static CMouseEventLog& Instance();

    void Add(Record const& record) { m_records.push_back(record); }
    std::vector<Record> const& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

private:
    CMouseEventLog() = default;

    std::vector<Record> m_records;
};

} // namespace CarbonUI
