#pragma once

#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// Texts of the product's identity that the message boxes need. The product name is the caption of
// every box; it is the same translated text as the common constants' product name.
class CGUIConstants
{
public:
    static CString const& ProductName();
};

} // namespace Common::GUI
