#include "Platform/RezIvur/BLayer.h"

namespace RezIvur
{

BLayer::~BLayer() = default;

} // namespace RezIvur
