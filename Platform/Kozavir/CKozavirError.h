#pragma once

#include <stdexcept>
#include <string>

namespace Kozavir
{

// Failure of the coordinate engine. The RezIvur layer turns it into its own exceptions.
class CKozavirError : public std::runtime_error
{
public:
    explicit CKozavirError(std::string const& text);
    ~CKozavirError() override;
};

} // namespace Kozavir
