#include "georeference/BSafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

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
    Discard();
    if (m_path.IsEmpty())
        return false;
    QString const path = QString::fromStdWString(m_path.ToWString());
    if (QFileInfo(path).isDir())
        return false;
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return false;
    m_file = std::move(file);
    return true;
}

bool BSafeFileWriter::IsOpen() const
{
    return m_file && m_file->isOpen();
}

void BSafeFileWriter::WriteLine(RezIvur::BString const& text)
{
    if (!IsOpen())
        return;
    std::string const bytes = text.Ascii();
    m_file->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

bool BSafeFileWriter::Commit()
{
    if (!IsOpen())
        return false;
    bool const done = m_file->commit();
    m_file.reset();
    return done;
}

void BSafeFileWriter::Discard()
{
    if (!m_file)
        return;
    if (m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace GeoReferenceManager
