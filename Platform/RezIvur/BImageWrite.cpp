/*
 * Holds the out-of-line virtual destructor of the writable image base; the writing steps are left
 * to subclasses.
 */
#include "Platform/RezIvur/BImageWrite.h"

namespace RezIvur
{

BImageWrite::~BImageWrite() = default;

} // namespace RezIvur
