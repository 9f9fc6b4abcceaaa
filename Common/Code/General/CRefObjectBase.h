#pragma once

namespace Common
{

// Marks the objects that CRefPtr may hold.
class CRefObjectBase
{
protected:
    CRefObjectBase() = default;
    ~CRefObjectBase() = default;
};

} // namespace Common
