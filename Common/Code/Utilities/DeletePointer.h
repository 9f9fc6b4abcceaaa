#pragma once

namespace Common
{
namespace Utilities
{

// Deletes the object (through its virtual destructor) when there is one; the pointer becomes null.
template <class T> void delete_pointer(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

} // namespace Utilities
} // namespace Common
