/*
 * Makes a colour system for the codes 1, 2 and 5 only; other codes give an empty pointer, to be
 * tested before use.
 */
#include "Platform/RezIvur/BColorSystemFactory.h"

namespace RezIvur
{

BSharedPtr<BColorSystem> BColorSystemFactory::Create(int colorSystem, double maximumValue)
{
    switch (colorSystem)
    {
    case BColorSystem::kGrayColorSystem:
    case BColorSystem::kRGBColorSystem:
    case BColorSystem::kCMYKColorSystem:
        return BSharedPtr<BColorSystem>(new BColorSystem(colorSystem, maximumValue));
    default:
        return BSharedPtr<BColorSystem>();
    }
}

} // namespace RezIvur
