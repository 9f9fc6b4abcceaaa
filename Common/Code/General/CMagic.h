/*
 * Gives derived classes a virtual destructor and an overridable validity check.
 */
#pragma once

namespace Common
{

class CMagic
{
public:
    virtual ~CMagic() = default;
    virtual bool IsValid() const { return true; }
};

} // namespace Common
