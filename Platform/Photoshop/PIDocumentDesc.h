#pragma once

// What a filter call tells the plug-in of the target document: chains of channel descriptions
// (one per channel, linked by next) for the composite, the transparency, the alpha channels and
// each layer. A channel is read through its port and written through its write port.

#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Channel types.
enum
{
    kPIChannelTypeEnd = 0, // ends a counted chain
    kPIChannelTypeRed = 1,
    kPIChannelTypeGreen = 2,
    kPIChannelTypeBlue = 3,
    kPIChannelTypeCyan = 4,
    kPIChannelTypeMagenta = 5,
    kPIChannelTypeYellow = 6,
    kPIChannelTypeBlack = 7, // also the grey channel
    kPIChannelTypeL = 8,
    kPIChannelTypeA = 9,
    kPIChannelTypeB = 10,
    kPIChannelTypeSelectedAreas = 14, // an alpha channel
    kPIChannelTypeTransparency = 16
};

typedef struct ReadChannelDesc
{
    struct ReadChannelDesc* next;
    PIChannelPort port;
    // The channel's pixels in document coordinates (bottom and right exclusive).
    VRect bounds;
    int32_t depth;
    int16_t channelType;
    char const* name;
    // Null when the channel cannot be written.
    PIChannelPort writePort;
} ReadChannelDesc;

typedef struct ReadLayerDesc
{
    struct ReadLayerDesc* next;
    ReadChannelDesc* compositeChannelsList;
    ReadChannelDesc* transparency;
    char const* name;
} ReadLayerDesc;

typedef struct ReadImageDocumentDesc
{
    int32_t imageMode; // 'Md  ' enumeration value of the document
    int32_t depth;
    VRect bounds;
    double resolution;
    ReadChannelDesc* targetCompositeChannels;
    ReadChannelDesc* targetTransparency;
    ReadChannelDesc* mergedCompositeChannels;
    ReadChannelDesc* mergedTransparency;
    ReadChannelDesc* alphaChannels;
    // The layers from the bottom: the first entry is layer index 1.
    ReadLayerDesc* layersDescriptor;
    // The selection channel: its bounds are the selection's bounding rectangle (bottom and right
    // exclusive); null without a selection.
    ReadChannelDesc* selection;
} ReadImageDocumentDesc;

#ifdef __cplusplus
}
#endif
