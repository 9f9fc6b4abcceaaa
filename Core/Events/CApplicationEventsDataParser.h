#pragma once

#include "Common/Code/General/CString.h"

#include <cstdint>

struct _ADsc;

namespace ORV::Core::Events
{

// Readers of the parameters of application notifications. A missing key throws the descriptor's
// missing-key error.

struct OpenDocumentEventParams
{
    Common::CString path;
};

struct SaveAsDocumentEventParams
{
    uint32_t formatClass = 0;
    bool isFolder = false;
    Common::CString path;
};

struct SelectDocumentEventParams
{
    int32_t offset = 0;
};

struct NewDocumentEventParams
{
    double width = 0.0;  // pixels
    double height = 0.0; // pixels
    double resolution = 0.0;
    uint32_t mode = 0;
    int32_t depth = 0;
};

// The opened file's path, from the alias under 'null'.
void GetOpenDocumentEventParameters(_ADsc* descriptor, OpenDocumentEventParams& params);
// The target under 'In  ' and the format class of the object under 'As  '.
void GetSaveAsDocumentEventParameters(_ADsc* descriptor, SaveAsDocumentEventParams& params);
// The relative offset of the reference under 'null' (other forms leave 0).
void GetSelectDocumentEventParameters(_ADsc* descriptor, SelectDocumentEventParams& params);
// The new document's size in pixels, resolution, mode and depth from the 'Dcmn' object under 'Nw  '.
void GetNewDocumentEventParameters(_ADsc* descriptor, NewDocumentEventParams& params);

} // namespace ORV::Core::Events
