#pragma once

namespace Common::Photoshop
{

// Bit depth per channel ('Dpth') and colour mode code ('Md  ') of a document.
class CDocumentColorInfo
{
public:
    CDocumentColorInfo() = default;
    CDocumentColorInfo(int depth_, int mode_) : depth(depth_), mode(mode_) {}

    bool operator==(CDocumentColorInfo const& other) const;
    bool operator!=(CDocumentColorInfo const& other) const { return !(*this == other); }

    int depth = 0;
    int mode = 0;
};

} // namespace Common::Photoshop
