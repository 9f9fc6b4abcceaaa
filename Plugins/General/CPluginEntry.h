#pragma once

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Plugins/General/PluginSingletons.h"
#include "Platform/RezIvur/BException.h"

#include <cstdio>
#include <exception>

namespace ORV
{

// One editor call of an exported entry: the plug-in object is made on first use and marked current
// for the call, the call goes to its framework's dispatcher, and every error that leaves the
// dispatcher is shown in a warning box and turned into a result, so nothing the product throws
// reaches the editor. The same pattern serves the automation, filter and selection entries.
template <class Plugin> class CPluginEntry
{
public:
    // `basic`: the editor's basic suite the call came with (may be null).
    template <class Dispatch> static int32_t Call(SPBasicSuite const* basic, Dispatch&& dispatch) noexcept
    {
        int32_t result = 1;
        Plugin* plugin = nullptr;
        try
        {
            RegisterPluginSingletons();
            Core::CScriptSuiteBridge::EnterCall(basic);
            plugin = Plugin::Create();
            plugin->SetPluginCurrent(true);
            result = dispatch(*plugin);
        }
        catch (Common::CAdobeException const& error)
        {
            Report(error.GetString());
            result = error.GetErrorCode() != 0 ? error.GetErrorCode() : 1;
        }
        catch (RezIvur::BException const& error)
        {
            Report(Common::CString(static_cast<std::wstring const&>(error.GetDetailedMessage())));
        }
        catch (Common::CException const& error)
        {
            Report(error.GetString());
        }
        catch (std::exception const& error)
        {
            Report(Common::CString(QString::fromUtf8(error.what())));
        }
        catch (...)
        {
            Report(Common::CString(Common::kProductName() + QStringLiteral(": ") + Common::CException::kUnknownError()));
        }
        if (plugin)
            plugin->SetPluginCurrent(false);
        try
        {
            Core::CScriptSuiteBridge::LeaveCall(Core::CPSAutoPlugin::IsSetUp());
        }
        catch (...)
        {
        }
        return result;
    }

private:
    static void Report(Common::CString const& text) noexcept
    {
        try
        {
            Common::CException::ErrorMsg(Common::CString(text + Common::kCriticalErrorMessagePostix()),
                                         Common::kProductName(), Common::CException::eNormal);
        }
        catch (...)
        {
            std::fputs("Orvella: an error could not be shown\n", stderr);
        }
    }
};

} // namespace ORV
