/*
 * Serves picture resources from PNG files in a folder and records the drawing and help tag calls
 * made to it. A picture is handed out as a memory handle that carries its own ID, which drawing
 * reads back to log what was drawn. All state sits in one shared instance, including the count of
 * pictures not yet disposed.
 */
#include "Common/Code/GUI/ADM/CCarbonServices.h"

#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Platform/Carbon/MacMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#ifndef ORVELLA_ADM_RESOURCES_DIR
#define ORVELLA_ADM_RESOURCES_DIR ""
#endif

namespace Common::GUI::ADM
{

namespace
{

// Pictures larger than this are not picture resources of the bundle.
constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

} // namespace

CCarbonServices& CCarbonServices::Instance()
{
    static CCarbonServices services;
    return services;
}

void CCarbonServices::Reset()
{
    // The live picture count is kept, since callers may still hold handles that they will dispose
    // later.
    m_folder.clear();
    m_drawn.clear();
    m_help.clear();
    m_tagsDisplayed.reset();
}

std::string CCarbonServices::ResourceFolder() const
{
    if (!m_folder.empty())
        return m_folder;
    // A variable that is set but empty counts as unset, and the search goes on to the plug-in.
    if (char const* folder = std::getenv("ORVELLA_RESOURCES_DIR"); folder != nullptr && *folder != '\0')
        return folder;
    if (CAdobePlugin const* plugin = CAdobePlugin::GetCurrentPlugin())
    {
        try
        {
            return plugin->GetPathToBundleResources().toStdString();
        }
        catch (...)
        {
            // Where the bundle is could not be found: the pictures the build ships stand in.
        }
    }
    return ORVELLA_ADM_RESOURCES_DIR;
}

Handle CCarbonServices::CopyPictureResource(int16_t id)
{
    std::string const path = ResourceFolder() + "/PICT/" + std::to_string(id) + ".png";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    // The ID goes in front of the file's bytes so that PictureID can recover it: a 1000-byte file
    // makes a 1002-byte handle. The size limit covers both parts, so the largest file accepted has
    // 4194302 bytes.
    std::vector<char> bytes(sizeof id);
    std::memcpy(bytes.data(), &id, sizeof id);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes.size() > kMaxPictureBytes)
        return nullptr;
    // The resource is read into a handle of its own; the copy is what the caller keeps.
    Handle resource = nullptr;
    if (PtrToHand(bytes.data(), &resource, static_cast<long>(bytes.size())) != noErr || resource == nullptr)
        return nullptr;
    // HandToHand replaces the handle it is given with a new one, so the first handle must be kept
    // apart and disposed whether or not the copy succeeded.
    Handle copy = resource;
    OSErr const copied = HandToHand(&copy);
    DisposeHandle(resource);
    if (copied != noErr)
        return nullptr;
    ++m_livePictures;
    return copy;
}

void CCarbonServices::DisposePicture(Handle picture)
{
    if (picture == nullptr)
        return;
    DisposeHandle(picture);
    --m_livePictures;
}

int16_t CCarbonServices::PictureID(Handle picture)
{
    int16_t id = 0;
    if (picture != nullptr && *picture != nullptr && GetHandleSize(picture) >= static_cast<Size>(sizeof id))
        std::memcpy(&id, *picture, sizeof id);
    return id;
}

void CCarbonServices::DrawPicture(Handle picture, Rect const& frame)
{
    if (picture != nullptr)
        m_drawn.push_back({PictureID(picture), frame});
}

OSStatus CCarbonServices::SetWindowHelpContent(WindowRef window, SHelpContent const& content)
{
    if (window == nullptr)
        return paramErr;
    // Entries are appended, so a window set twice appears twice, the newer one last.
    m_help.emplace_back(window, content);
    return noErr;
}

OSStatus CCarbonServices::SetHelpTagsDisplayed(bool displayed)
{
    m_tagsDisplayed = displayed;
    return noErr;
}

} // namespace Common::GUI::ADM
