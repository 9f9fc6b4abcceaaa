#pragma once

#include "Common/Code/General/CString.h"

#include <functional>

namespace ORV
{

namespace Core
{
class CScriptData;
}

// The product commands a script runs through the script listeners, by the name under "ORV Command".
// Each runs without a dialog: the document list is brought in line, the command's plug-in is made
// when it does not exist, its conditions are checked (GeoCrop has none to check), and the request
// built from the script data is sent to the current document. A command of the product whose
// plug-in this bundle does not carry fails as the script's command.
class CScriptCommands
{
public:
    // Runs the command; errors of the command (its conditions, its script data) are thrown. False
    // when the document did not carry the request out (after the box that said why).
    using Runner = std::function<bool(Core::CScriptData const& data)>;

    // True for the product's command names (exact, case-sensitive), with or without a plug-in.
    static bool IsProductCommand(Common::CString const& name);
    // Runs the named product command; CExceptionNotImplemented when its plug-in is missing. Names
    // that are not the product's commands do nothing. False when the command's request failed.
    static bool Run(Common::CString const& name, Core::CScriptData const& data);

    // Installs the command's runner in place of the one the bundle has (an empty one removes it);
    // the plug-ins built outside this table and tests plug in here.
    static void SetRunner(Common::CString const& name, Runner runner);
};

} // namespace ORV
