/*
 * Holds one task's data; Clear resets the label, value and maximum but leaves the type as it was.
 */
#include "Common/Code/GUI/CProgressTask.h"

namespace Common::GUI
{

CProgressTask::CProgressTask(ETaskType type, CString const& label, int value, int maximum)
    : m_label(label), m_value(value), m_maximum(maximum), m_type(type)
{
}

void CProgressTask::Clear()
{
    m_label.clear();
    m_value = 0;
    m_maximum = 0;
}

} // namespace Common::GUI
