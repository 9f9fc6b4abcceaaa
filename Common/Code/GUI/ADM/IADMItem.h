#pragma once

#include "Platform/ADM/ADMTypes.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// Holds the handle of an item of the dialog manager (null when there is none), with a few direct
// calls of the item suite.
class IADMItem
{
public:
    IADMItem(ADMItemRef item = nullptr) : m_item(item) {}
    virtual ~IADMItem();

    virtual void Enable(unsigned char enable);
    virtual void Disable();
    virtual void Size(int32_t width, int32_t height);

    // The cursor resource `id` of the item's plug-in, with an empty resource name.
    void SetCursorID(int32_t id);

    ADMItemRef GetHandle() const { return m_item; }
    operator ADMItemRef() const { return m_item; }

protected:
    ADMItemRef m_item;
};

} // namespace Common::GUI::ADM
