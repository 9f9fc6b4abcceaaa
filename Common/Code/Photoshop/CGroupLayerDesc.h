#pragma once

#include <cstdint>

namespace Common::Photoshop
{

// Layer groups of the target document.
class CGroupLayerDesc
{
public:
    // A new group above the target layer; it becomes the target.
    static void CreateNewGroup();
    // The target layer is moved to the layer index groupIndex (a group's start index puts it
    // inside that group).
    static void MoveTargetLayerToGroup(int32_t groupIndex);
};

} // namespace Common::Photoshop
