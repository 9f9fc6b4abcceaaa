#pragma once

#include <map>

#include "Common/Code/General/CString.h"

namespace Common
{

// Texts by numeric id.
class CStringTableBase
{
public:
    CStringTableBase();
    virtual ~CStringTableBase();

    bool HasString(int id) const;
    // Replaces the text of an id that has one.
    void AddString(int id, CString const& text);
    // The translation of "Error string not found." for an unknown id.
    CString GetString(int id) const;

private:
    std::map<int, CString> m_strings;
};

} // namespace Common
