/*
 * Runs the geo-crop dialog, turns an accepted one into a request event and performs the crop when
 * the command is executed. RunFromPalette obtains the event and sends it, and the named Execute
 * later stores the rectangle that the argument-free Execute reads.
 */
#include "Plugins/GeoCrop/CGeoCropPlugin.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Core/Events/Requests/CGeoCropRequestEvent.h"
#include "Core/General/CCommandAutoPlugin.h"
#include "Plugins/GeoCrop/CGeoCropDialog.h"

#include <QObject>

#include <memory>

namespace ORV
{

Core::Events::CRequestEvent* CGeoCropPlugin::CreateEventFromScript(Core::CScriptData const&)
{
    return nullptr;
}

Core::Events::CRequestEvent* CGeoCropPlugin::CreateEventFromGUI(QWidget* parent, Core::CPluginData const*)
{
    CGeoCropDialog dialog(parent, nullptr, true, CGeoCropDialog::kWindowFlags);
    if (dialog.Run() != QDialog::Accepted)
        return nullptr;
    return new Core::Events::CGeoCropRequestEvent(dialog.GetData());
}

void CGeoCropPlugin::Execute()
{
    Common::Photoshop::CImageDesc::CropImage(m_rectangle.GetMinX(), m_rectangle.GetMinY(), m_rectangle.GetMaxX(),
                                             m_rectangle.GetMaxY());
}

bool CGeoCropPlugin::Execute(Common::CString const& name, RezIvur::BRect const& rectangle)
{
    // The rectangle must be stored before ExecuteEx, because Execute() takes no arguments and
    // reads its four edges from this member.
    m_rectangle = rectangle;
    return ExecuteEx(name);
}

void CGeoCropPlugin::RunFromPalette(QWidget* parent)
{
    try
    {
        Common::GUI::CApplicationWrapper const application;
        // The pointer owns the event until release() hands it to SendEvent; a cancelled dialog
        // yields null, so nothing is sent.
        std::unique_ptr<Core::Events::CRequestEvent> event(Create()->CreateEventFromGUI(parent, nullptr));
        if (event)
            Common::Events::CEventDispatcher::SendEvent(event.release());
    }
    catch (Common::CException const& error)
    {
        Core::ShowCommandAbortedWarning(Core::kErrorFailedToExecuteCommand(), error.GetString(),
                                        QObject::tr("GeoCrop"), error.GetDetail());
    }
}

} // namespace ORV
