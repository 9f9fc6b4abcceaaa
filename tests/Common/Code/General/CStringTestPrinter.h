#pragma once

// Shows strings as text in test failure messages.

#include <ostream>

#include "Common/Code/General/CString.h"

namespace Common
{
inline void PrintTo(CString const& text, std::ostream* out) { *out << '"' << text.ToString() << '"'; }
} // namespace Common

QT_BEGIN_NAMESPACE
inline void PrintTo(QString const& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE
