/*
 * Pairs a plug-in with a nesting count kept in the reference count of its base, and makes copies
 * carry that count along.
 */
#include "Common/Code/Photoshop/CCurentPluginItem.h"

namespace Common
{

CCurentPluginItem::CCurentPluginItem(CAdobePlugin* plugin) : CRefObject(eRefCountSelfHeld), m_plugin(plugin) {}

CCurentPluginItem::CCurentPluginItem(CCurentPluginItem const& other)
    : CRefObject(eRefCountSelfHeld), m_plugin(other.m_plugin)
{
    CopyCountFrom(other);
}

CCurentPluginItem& CCurentPluginItem::operator=(CCurentPluginItem const& other)
{
    if (this != &other)
    {
        m_plugin = other.m_plugin;
        CopyCountFrom(other);
    }
    return *this;
}

CCurentPluginItem::~CCurentPluginItem() = default;

void CCurentPluginItem::CopyCountFrom(CCurentPluginItem const& other)
{
    // At most one loop runs. A fresh copy of an item nested 3 deep starts at 1 and is raised
    // twice.
    while (GetRefCount() < other.GetRefCount())
        IncrementRefCount();
    while (GetRefCount() > other.GetRefCount())
        DecrementRefCount();
}

} // namespace Common
