#include "Core/General/CDocument.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"

namespace ORV::Core
{

char const* const CDocument::kFormatUnknown = "Unknown";
char const* const CDocument::kFormatTiff = "TIFF";

CDocument::CDocument(int documentID, Common::CString const& filePath, Common::CString const& name)
    : m_documentID(documentID), m_filePath(filePath), m_name(name)
{
}

CDocument::~CDocument() = default;

Common::CString CDocument::GetName() const
{
    try
    {
        Common::CString const title = Common::Photoshop::CDocumentDesc::GetDocumentTitleByID(m_documentID);
        if (!title.isEmpty())
            return title;
    }
    catch (Common::CException const&)
    {
        // A closed document has no title in the editor any more.
    }
    return m_name;
}

} // namespace ORV::Core
