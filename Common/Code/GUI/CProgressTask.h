#pragma once

#include "Common/Code/GUI/ETaskType.h"
#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// One open task of a progress object: its label, value, maximum and row.
class CProgressTask
{
public:
    CProgressTask(ETaskType type, CString const& label, int value, int maximum);

    CString const& GetLabel() const { return m_label; }
    int GetValue() const { return m_value; }
    int GetMaximum() const { return m_maximum; }
    ETaskType GetType() const { return m_type; }

    void SetLabel(CString const& label) { m_label = label; }
    void SetValue(int value) { m_value = value; }
    void SetMaximum(int maximum) { m_maximum = maximum; }
    void Clear();

private:
    CString m_label;
    int m_value;
    int m_maximum;
    ETaskType m_type;
};

} // namespace Common::GUI
