/*
 * Hands the text to std::runtime_error, whose what() returns it.
 */
#include "Platform/Kozavir/CKozavirError.h"

namespace Kozavir
{

CKozavirError::CKozavirError(std::string const& text) : std::runtime_error(text) {}

CKozavirError::~CKozavirError() = default;

} // namespace Kozavir
