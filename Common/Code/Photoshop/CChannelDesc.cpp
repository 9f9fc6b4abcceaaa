/*
 * Works on channels by handing class 'Chnl' to the general helpers of CUtilsDesc, which take an
 * index or an enumeration value. Only two jobs build descriptors here: making an alpha channel,
 * and reading or writing the channel list kept in the target layer's descriptor.
 */
#include "Common/Code/Photoshop/CChannelDesc.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kChannel = 'Chnl';
} // namespace

int32_t CChannelDesc::GetChannelsCount()
{
    return CUtilsDesc::GetCurrentCount(kPIClassDocument, 'NmbO');
}

void CChannelDesc::SelectChannelByIndex(int32_t index)
{
    CUtilsDesc::SelectByIndex(kChannel, index);
}

void CChannelDesc::SelectChannelByKind(uint32_t kind)
{
    CUtilsDesc::SelectByEnum(kChannel, kChannel, kind);
}

uint32_t CChannelDesc::CompositeOfColorMode(uint32_t colorMode)
{
    // Maps a mode code to the code of its composite channel: 'ECMY' gives 'CMYK'. The 0 for other
    // modes is not filtered by SelectChannelByColorMode.
    switch (colorMode)
    {
    case 'ECMY':
        return 'CMYK';
    case 'Gryc':
        return 'Gry ';
    case 'LbCl':
        return 'Lab ';
    case 'RGBC':
        return 'RGB ';
    default:
        return 0;
    }
}

void CChannelDesc::SelectChannelByColorMode(uint32_t colorMode)
{
    CUtilsDesc::SelectByEnum(kChannel, kChannel, CompositeOfColorMode(colorMode));
}

void CChannelDesc::SelectionToChannel()
{
    // Selection and channel swap roles between this method and LoadChannelByIndex: here 'fsel' is
    // the source, there it is what gets set.
    CUtilsDesc::Duplicate(kChannel, 'fsel');
}

void CChannelDesc::LoadChannelByIndex(int32_t index)
{
    CUtilsDesc::SetByIndex(kChannel, 'fsel', index);
}

void CChannelDesc::DeleteChannelByIndex(int32_t index)
{
    CUtilsDesc::DeleteByIndex(kChannel, index);
}

void CChannelDesc::CreateAlphaChannel()
{
    // Descriptors are filled from the inside out: the colour (pure red) goes into the channel, and
    // the channel into the event's descriptor.
    CPIActionDesc const colour(true);
    colour.PutFloat('Rd  ', 255.0);
    colour.PutFloat('Grn ', 0.0);
    colour.PutFloat('Bl  ', 0.0);
    CPIActionDesc const channel(true);
    channel.PutEnumerated('ClrI', 'MskI', 'MskA');
    channel.PutInteger('Opct', 50);
    channel.PutObject('Clr ', 'RGBC', colour.Get());
    CPIActionDesc const descriptor(true);
    descriptor.PutObject('Nw  ', kChannel, channel.Get());
    CPSActionControl::Play('Mk  ', descriptor.Get(), kPIDialogSilent, nullptr);
}

_ALst* CChannelDesc::GetSelectedChannelsList()
{
    CPIActionDesc const layer(CUtilsDesc::GetTargetDescriptor('Lyr ', CUtilsDesc::kNoKey), true);
    _ALst* list = nullptr;
    layer.GetList(CPSActionControl::StringIDToTypeID("targetChannels"), &list);
    return list;
}

void CChannelDesc::SelectChannelsByList(_ALst* channels)
{
    CPIActionDesc const layer(CUtilsDesc::GetTargetDescriptor('Lyr ', CUtilsDesc::kNoKey), true);
    // The layer's fetched descriptor itself becomes the event's argument, with its list replaced
    // by the caller's.
    layer.PutList(CPSActionControl::StringIDToTypeID("targetChannels"), channels);
    CPSActionControl::Play('setd', layer.Get(), kPIDialogSilent, nullptr);
}

} // namespace Common::Photoshop
