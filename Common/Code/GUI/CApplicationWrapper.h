#pragma once

namespace Common::GUI
{

// A scope in which a Qt application exists: the scope that had to create the application kills
// it again at its end; nested scopes leave it to the outermost one that created it.
class CApplicationWrapper
{
public:
    CApplicationWrapper();
    virtual ~CApplicationWrapper();
    CApplicationWrapper(CApplicationWrapper const&) = delete;
    CApplicationWrapper& operator=(CApplicationWrapper const&) = delete;

    bool CreatedApplication() const { return m_createdApplication; }

private:
    bool m_createdApplication;
};

} // namespace Common::GUI
