#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Common::GUI::ADM
{

// The Help Manager, Resource Manager and QuickDraw calls that the dialog manager's wrappers make:
// help tags of windows, private copies of the bundle's 'PICT' resources and drawing them. The
// system-interface stand-in does not carry these managers, so they live here, over the bundle's
// resource folder, and record what was asked of them for the tests (main thread only).
class CCarbonServices
{
public:
    enum : uint32_t
    {
        kMacHelpVersion = 3,
        kHMCFStringLocalizedContent = 'cfsl',
        kHMNoContent = 'none'
    };

    // The help content record of a window: what the tag says and where it is hot.
    struct SHelpContent
    {
        struct SContent
        {
            uint32_t contentType = kHMNoContent;
            std::u16string text;
        };

        int32_t version = kMacHelpVersion;
        int16_t tagSide = 0;
        Rect absHotRect{};
        SContent content[2];
    };

    struct SDrawnPicture
    {
        int16_t id;
        Rect frame;
    };

    static CCarbonServices& Instance();

    // Test API: forgets every record and uses the default resource folder again.
    void Reset();
    // The folder whose PICT/<id>.png files are the picture resources. Default: the environment
    // setting ORVELLA_RESOURCES_DIR, else the current plug-in's bundle resources, else the resources
    // folder of the source tree.
    void SetResourceFolder(std::string folder) { m_folder = std::move(folder); }
    std::string ResourceFolder() const;

    // GetResource('PICT', id) then HandToHand: a private copy the caller disposes, or null.
    Handle CopyPictureResource(int16_t id);
    void DisposePicture(Handle picture);
    // The resource ID the picture was copied from.
    static int16_t PictureID(Handle picture);
    // DrawPicture: a null picture draws nothing.
    void DrawPicture(Handle picture, Rect const& frame);

    // HMSetWindowHelpContent and HMSetHelpTagsDisplayed.
    OSStatus SetWindowHelpContent(WindowRef window, SHelpContent const& content);
    OSStatus SetHelpTagsDisplayed(bool displayed);

    std::vector<SDrawnPicture> const& DrawnPictures() const { return m_drawn; }
    std::vector<std::pair<WindowRef, SHelpContent>> const& HelpContents() const { return m_help; }
    std::optional<bool> HelpTagsDisplayed() const { return m_tagsDisplayed; }
    int LivePictureCount() const { return m_livePictures; }

private:
    CCarbonServices() = default;

    std::string m_folder;
    std::vector<SDrawnPicture> m_drawn;
    std::vector<std::pair<WindowRef, SHelpContent>> m_help;
    std::optional<bool> m_tagsDisplayed;
    int m_livePictures = 0;
};

} // namespace Common::GUI::ADM
