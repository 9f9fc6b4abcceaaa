#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Core/General/ETranslationContext.h"

namespace ORV::Core
{

// The hook through which the product's texts could be translated. This build ships no translations:
// every text is shown as written, Qt's own translation of it aside.
class CTranslator : public Common::CSingleton<CTranslator>
{
public:
    bool HasTranslation(Common::CString const& text, ETranslationContext context) const;
};

// The translation of a text: always the one empty text, as no translation is shipped.
Common::CString const& GetTranslation(Common::CString const& text, ETranslationContext context);

} // namespace ORV::Core
