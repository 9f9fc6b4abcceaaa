#pragma once

#include "Common/Code/General/CString.h"

namespace ORV::Core
{

// The product's side of one editor document: its host document ID, the file it was read from and
// whether it carries a reference file. The georeference itself comes with the document model.
class CDocument
{
public:
    // Format names given to a document saved while it closes.
    static char const* const kFormatUnknown;
    static char const* const kFormatTiff;

    CDocument(int documentID, Common::CString const& filePath, Common::CString const& name);
    virtual ~CDocument();

    int GetDocumentID() const { return m_documentID; }
    Common::CString const& GetFilePath() const { return m_filePath; }
    // The editor's title of the document, or the last one recorded when the editor has none.
    Common::CString GetName() const;
    bool IsGeoreferenced() const { return m_georeferenced; }
    void SetGeoreferenced(bool georeferenced) { m_georeferenced = georeferenced; }

private:
    int m_documentID;
    Common::CString m_filePath;
    Common::CString m_name;
    bool m_georeferenced = false;
};

} // namespace ORV::Core
