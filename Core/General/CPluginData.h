#pragma once

namespace ORV::Core
{

// The parameter record of one of the product's commands. Besides the check below, every record has
// a constructor from an editor descriptor (which reads and checks it), a copy constructor, and
// CreateActionDescriptor, the new descriptor to record (the caller's).
class CPluginData
{
public:
    virtual ~CPluginData() = default;

    // Throws CException with the reason when the record cannot be carried out.
    virtual void VerifyData() const = 0;

protected:
    CPluginData() = default;
    CPluginData(CPluginData const&) = default;
    CPluginData& operator=(CPluginData const&) = default;
};

} // namespace ORV::Core
