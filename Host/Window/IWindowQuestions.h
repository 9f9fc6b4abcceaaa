#pragma once

#include <optional>
#include <string>

namespace Host::Window
{

// What a menu item asks the person before it plays its event (a size, a file). The window asks
// with Qt dialogs; tests answer in their place. An empty answer cancels the item.
class IWindowQuestions
{
public:
    struct SSize
    {
        int32_t width = 0;
        int32_t height = 0;
    };
    // What the person answers about a document with unsaved changes that is to close.
    enum class ESaveChanges
    {
        eSave,
        eDontSave,
        eCancel
    };

    virtual ~IWindowQuestions() = default;
    virtual std::optional<SSize> AskSize(std::string const& title, SSize const& start) = 0;
    virtual std::optional<std::string> AskOpenPath() = 0;
    virtual std::optional<std::string> AskSavePath(std::string const& start) = 0;
    virtual ESaveChanges AskSaveChanges(std::string const& title) = 0;
};

} // namespace Host::Window
