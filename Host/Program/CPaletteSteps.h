#pragma once

#include "Host/Program/IScriptSteps.h"

namespace Host
{
class CHostEngine;
}

namespace Host::Program
{

// The user at the product's main palette (the dialog manager's dialog 18000):
//   {"palette": "show"}          lists its items (text, tip, enabled, visible, picture) and the
//                                entries of its menu
//   {"palette": {"click": ITEM}} clicks the item, as the mouse does: a disabled item takes no click
//   {"palette": {"menu": ID}}    picks the menu entry at that position (from 1): the mouse goes down
//                                on the menu button and the entry is chosen in the menu the product
//                                pops up; without a pop-up, in the dialog manager's own menu. A
//                                disabled entry or a separator picks nothing
// A step fails when the product shows no palette or names an item it does not have.
class CPaletteSteps : public IScriptSteps
{
public:
    static constexpr int32_t kPaletteDialogID = 18000;

    explicit CPaletteSteps(CHostEngine& engine) : m_engine(engine) {}

    bool Handles(QJsonObject const& step) const override { return step.contains("palette"); }
    bool Play(QJsonObject const& step, std::string& description, PIResult& code) override;
    void AfterStep() override {}

private:
    CHostEngine& m_engine;
};

} // namespace Host::Program
