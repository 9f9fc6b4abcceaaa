/*
 * Fills the table that turns the numeric result of an editor call into a readable sentence. All of
 * it happens in the constructor, which enters each code once with its text, so the order of the
 * entries does not matter to a lookup. CPSException asks HasString before it fetches a text, and a
 * code that is absent here falls through to its base class. A cancel, -128, is such a code, so
 * HasAssociatedString is false for it.
 */
#include "Common/Code/Photoshop/CPSErrorsStringTable.h"

#include <QObject>

namespace Common::Photoshop
{

// QObject::tr translates at the moment of the call, so the texts keep the language that was active
// when the table was built. A translator installed later does not change them; it has to be in
// place before this constructor runs.
CPSErrorsStringTable::CPSErrorsStringTable()
{
    // Codes are entered as signed numbers, the form that CPSResult::Low16 gives. A result whose
    // low half is 0x874C reads as 34636 unsigned and as -30900 after sign extension, and only the
    // signed value finds this text.
    AddString(-30900, QObject::tr("[Adobe PS error]: The plug-in requires services not provided by this host."));
    AddString(-30901, QObject::tr("[Adobe PS error]: A requested property could not be found."));
    AddString(-30902, QObject::tr("[Adobe PS error]: Image processing operation does not support column bytes values other than 1."));
    AddString(-30903, QObject::tr("[Adobe PS error]: Point is not in the image window."));
    AddString(-30904, QObject::tr("[Adobe PS error]: The host must use the error string for reporting."));
    AddString(-30905, QObject::tr("[Adobe PS error]: This plug-in is not compatible with this version of Photoshop."));
    AddString(-30910, QObject::tr("[Adobe PS error]: Channel port is unknown."));
    AddString(-30911, QObject::tr("[Adobe PS error]: Unsupported row bits."));
    AddString(-30912, QObject::tr("[Adobe PS error]: Unsupported column bits."));
    AddString(-30913, QObject::tr("[Adobe PS error]: Unsupported bit offset."));
    AddString(-30914, QObject::tr("[Adobe PS error]: Specified image depth is unsupported."));
    AddString(-30915, QObject::tr("[Adobe PS error]: Cannot convert to the specified image depth."));
    AddString(-30916, QObject::tr("[Adobe PS error]: Wrong platform file path."));
    AddString(-30917, QObject::tr("[Adobe PS error]: Illegal characters in key/class name."));
    AddString(-1715, QObject::tr("[Adobe PS error]: Parameter is missing."));
    AddString(-30100, QObject::tr("[Adobe PS error]: Bad filter parameters specified."));
    AddString(-30101, QObject::tr("[Adobe PS error]: The filter does not support images in this colour mode."));
    AddString(-25380, QObject::tr("[Adobe PS error]: Bad TIFF file."));
    AddString(-25390, QObject::tr("[Adobe PS error]: Not a TIFF file."));
    AddString(-25400, QObject::tr("[Adobe PS error]: TIFF is compressed."));
    AddString(-25410, QObject::tr("[Adobe PS error]: Bad TIFF file image depth."));
    AddString(-25420, QObject::tr("[Adobe PS error]: Bad TIFF file space."));
    AddString(-25423, QObject::tr("[Adobe PS error]: Bad TIFF CCITTT4."));
    AddString(-25427, QObject::tr("[Adobe PS error]: Bad TIFF CCITTT6."));
    AddString(-25920, QObject::tr("[Adobe PS error]: Event is not available."));
    AddString(-25921, QObject::tr("[Adobe PS error]: Batched action is busy."));
    AddString(-25922, QObject::tr("[Adobe PS error]: Reference not found."));
    AddString(-25923, QObject::tr("[Adobe PS error]: Invalid parameters are specified for the event."));
    AddString(-25930, QObject::tr("[Adobe PS error]: Cannot play action - system is busy."));
    AddString(-25940, QObject::tr("[Adobe PS error]: Action is not found."));
    AddString(-25950, QObject::tr("[Adobe PS error]: Cannot delete action - system is busy."));
    AddString(-25960, QObject::tr("[Adobe PS error]: Quad is too big."));
    AddString(-25970, QObject::tr("[Adobe PS error]: Cannot degenerated quad."));
    AddString(-25010, QObject::tr("[Adobe PS error]: Temporary disk is full."));
    // A four-character code fills all 32 bits, so it can be found only when the whole result is
    // kept, as Check32 does. Check16 would reduce '!cur' to its last two characters, 0x7572 or
    // 30066, which has no entry.
    AddString('!cur', QObject::tr("[Adobe PS error]: Cursor operation failed."));
    AddString('!LoC', QObject::tr("[Adobe PS error]: Localized name not found."));
    AddString(-25001, QObject::tr("[Adobe PS error]: The command had no effect."));
    AddString(-25060, QObject::tr("[Adobe PS error]: Memory is full (extended)."));
    AddString(-25580, QObject::tr("[Adobe PS error]: The result is too big."));
    AddString(-25690, QObject::tr("[Adobe PS error]: The clipboard content is too big."));
    AddString(-25840, QObject::tr("[Adobe PS error]: Bad path is supplied."));
    // The file system's codes the editor answers for a file it cannot write.
    AddString(-34, QObject::tr("[Adobe PS error]: The disk is full."));
    AddString(-36, QObject::tr("[Adobe PS error]: The file could not be read or written."));
    AddString(-1310, QObject::tr("[Adobe PS error]: The file is larger than may be written."));
}

CPSErrorsStringTable::~CPSErrorsStringTable() = default;

} // namespace Common::Photoshop
