#include "Common/Code/Utilities/CFileFilterTokenizer.h"

#include "Common/Code/Utilities/FileConstants.h"

namespace Common
{
namespace Utilities
{

CFileFilterTokenizer::CFileFilterTokenizer(CString const& filter)
    : m_filters(filter.split(kExtBoundPattern(), Qt::SkipEmptyParts))
{
}

CFileFilterTokenizer::~CFileFilterTokenizer() = default;

// The pieces inside parentheses are the second, fourth, ... of the split filter.
bool CFileFilterTokenizer::LoadPatterns()
{
    if (m_filter >= m_filters.size())
        return false;
    m_patterns = m_filters.at(m_filter).split(kExtDelimiterPattern(), Qt::SkipEmptyParts);
    m_pattern = 0;
    return true;
}

QString const* CFileFilterTokenizer::GetNext()
{
    if (m_firstCall)
    {
        m_filter = 1;
        if (!LoadPatterns())
            return nullptr;
        m_firstCall = false;
    }
    else if (m_pattern < m_patterns.size())
    {
        ++m_pattern;
    }
    while (m_pattern >= m_patterns.size())
    {
        if (m_filter >= m_filters.size())
            return nullptr;
        m_filter += 2;
        if (!LoadPatterns())
        {
            m_filter = m_filters.size();
            return nullptr;
        }
    }
    return &m_patterns.at(m_pattern);
}

} // namespace Utilities
} // namespace Common
