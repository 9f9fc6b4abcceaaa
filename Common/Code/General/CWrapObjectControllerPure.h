#pragma once

namespace Common
{

// Controller of plain records of type T: how they are made, copied, freed and compared, for
// records whose members (strings, buffers) need more than a plain copy.
template <class T> class CWrapObjectControllerPure
{
public:
    // A new record copied from source; the caller owns it and hands it back to Destroy.
    virtual T* Construct(T const& source) = 0;
    virtual void Assign(T& target, T const& source) = 0;
    // Null is ignored.
    virtual void Destroy(T* record) = 0;
    virtual bool Compare(T const& a, T const& b) = 0;
    virtual ~CWrapObjectControllerPure() = default;
};

} // namespace Common
