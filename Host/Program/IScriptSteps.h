#pragma once

#include "Platform/Photoshop/PIResults.h"

#include <QJsonObject>

#include <string>

namespace Host::Program
{

// Steps a script player plays beyond the editor's own (the loaded bundle's), and what follows every
// step that succeeded.
class IScriptSteps
{
public:
    virtual ~IScriptSteps() = default;
    virtual bool Handles(QJsonObject const& step) const = 0;
    // False when the step is malformed, with the reason in `description`.
    virtual bool Play(QJsonObject const& step, std::string& description, PIResult& code) = 0;
    virtual void AfterStep() = 0;
};

} // namespace Host::Program
