/*
 * Holds text back from the target until Commit, by way of a BFileReplacement. The m_file pointer
 * is the whole open state: Open sets it, and Commit, Discard and the destructor clear it. While it
 * is empty, writes are ignored and Commit returns false.
 */
#include "georeference/BSafeFileWriter.h"

#include "Platform/RezIvur/BFileReplacement.h"

#include <string>

namespace GeoReferenceManager
{

BSafeFileWriter::BSafeFileWriter(RezIvur::BString const& path) : m_path(path) {}

BSafeFileWriter::~BSafeFileWriter()
{
    Discard();
}

bool BSafeFileWriter::Open()
{
    // A second Open drops what the first one left uncommitted.
    Discard();
    m_error.clear();
    if (m_path.IsEmpty())
    {
        m_error = "no file name";
        return false;
    }
    auto file = std::make_unique<RezIvur::BFileReplacement>(m_path.ToUtf8());
    if (!file->Open(m_error))
        return false;
    // Stored only after a successful open, so a failed Open leaves the writer closed.
    m_file = std::move(file);
    return true;
}

bool BSafeFileWriter::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

void BSafeFileWriter::WriteLine(RezIvur::BString const& text)
{
    if (!IsOpen())
        return;
    std::string const bytes = text.Ascii();
    m_file->Write(bytes.data(), bytes.size());
}

bool BSafeFileWriter::Commit()
{
    if (!IsOpen())
        return false;
    bool const done = m_file->Commit(m_error);
    // Released on failure too, so another try has to begin with Open and write everything again.
    m_file.reset();
    return done;
}

RezIvur::BString BSafeFileWriter::WithCause(RezIvur::BString const& text) const
{
    if (m_error.empty())
        return text + L".";
    return text + L": " + RezIvur::BString::FromUtf8(m_error) + L".";
}

void BSafeFileWriter::Discard()
{
    m_file.reset();
}

} // namespace GeoReferenceManager
