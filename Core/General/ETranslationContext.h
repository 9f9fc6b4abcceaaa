#pragma once

namespace ORV::Core
{

// Where a text to translate is shown.
enum ETranslationContext
{
    eTranslationContextGeneral = 0,
    eTranslationContextDialog = 1,
    eTranslationContextMessage = 2,
};

} // namespace ORV::Core
