#pragma once

#include <string>

#include "Platform/Carbon/MacTypes.h"

namespace Carbon
{

struct SPutFileRequest
{
    std::string defaultName; // UTF-8
    std::string windowTitle;
    OSType fileType = 0;
    OSType fileCreator = 0;
};

struct SPutFileAnswer
{
    bool confirmed = false;
    std::string path; // absolute; its folder must exist
};

// Answers the save dialog in place of a person: tests script it, a windowed editor may show a
// real dialog.
class INavPutFileResponder
{
public:
    virtual ~INavPutFileResponder() = default;
    virtual SPutFileAnswer AnswerPutFile(SPutFileRequest const& request) = 0;
};

// Not owned; null restores the default, which cancels every dialog.
void SetNavPutFileResponder(INavPutFileResponder* responder);
INavPutFileResponder* GetNavPutFileResponder();

} // namespace Carbon
