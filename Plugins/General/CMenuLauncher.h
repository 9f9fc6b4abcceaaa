#pragma once

namespace ORV::Core
{

// The commands of the main palette's menu; for now the About box.
class CMenuLauncher
{
public:
    // Shows the About box modally, the main palette disabled meanwhile.
    static void OnOpenAboutDialog();
};

} // namespace ORV::Core
