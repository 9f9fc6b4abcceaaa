/*
 * Creates an application only when none exists, remembers whether that worked, and kills it at the
 * end only in that case.
 */
#include "Common/Code/GUI/CApplicationWrapper.h"

#include "Common/Code/GUI/CApplication.h"

namespace Common::GUI
{

CApplicationWrapper::CApplicationWrapper() : m_createdApplication(false)
{
    if (!CApplication::Exists())
    {
        CApplication::Get();
        m_createdApplication = CApplication::Exists();
    }
}

CApplicationWrapper::~CApplicationWrapper()
{
    if (m_createdApplication && CApplication::Exists())
    {
        // An exception leaving a destructor would terminate the program, so it is dropped here.
        try
        {
            CApplication::KillInstance(false);
        }
        catch (...)
        {
        }
        m_createdApplication = false;
    }
}

} // namespace Common::GUI
