#pragma once

#include <QStringList>

#include "Common/Code/General/CString.h"

namespace Common
{
namespace Utilities
{

// Walks the wildcard patterns of a file-dialog filter text: "Images (*.tif *.tiff);;All Files (*.*)"
// gives "*.tif", "*.tiff", "*.*". Each tokenizer keeps its own position.
class CFileFilterTokenizer
{
public:
    explicit CFileFilterTokenizer(CString const& filter);
    ~CFileFilterTokenizer();

    // The next pattern, kept inside the tokenizer until the next call; null when there is none.
    QString const* GetNext();

private:
    bool LoadPatterns();

    bool m_firstCall = true;
    QStringList m_filters;
    QStringList m_patterns;
    qsizetype m_filter = 1;
    qsizetype m_pattern = 0;
};

} // namespace Utilities
} // namespace Common
