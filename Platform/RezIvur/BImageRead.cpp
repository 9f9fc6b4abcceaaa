/*
 * Holds the out-of-line virtual destructor of the readable image base; reading itself is left to
 * subclasses.
 */
#include "Platform/RezIvur/BImageRead.h"

namespace RezIvur
{

BImageRead::~BImageRead() = default;

} // namespace RezIvur
