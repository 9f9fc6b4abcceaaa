#pragma once

#include "Host/Window/IWindowQuestions.h"

class QWidget;

namespace Host::Window
{

// The questions of the editor's menu items asked of the person, with Qt dialogs over the window.
class CDialogQuestions : public IWindowQuestions
{
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<SSize> AskSize(std::string const& title, SSize const& start) override;
    std::optional<std::string> AskOpenPath() override;
    std::optional<std::string> AskSavePath(std::string const& start) override;
    // The editor's box: Save, Don't Save and Cancel, Save the default, Escape a Cancel.
    ESaveChanges AskSaveChanges(std::string const& title) override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace Host::Window
