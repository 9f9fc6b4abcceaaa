/*
 * Fills the code-to-text table that CAdobeException reads when it is asked for its text.
 * Everything is added in the constructor, and tr translates at that moment, so a translator
 * installed later does not change texts already stored.
 */
#include "Common/Code/Photoshop/CAdobeErrorsStringTable.h"

#include <QObject>

namespace Common
{

CAdobeErrorsStringTable::CAdobeErrorsStringTable()
{
    // Each four-character key is one integer, not a string. The common compilers put the first
    // character in the highest byte, so 'stop' is 0x73746F70. Case and punctuation count: '!Rel'
    // and 'SRel' are different codes. The English text is the lookup key for its translation, so
    // rewording it loses the translation until the translation files follow. The prefix is
    // repeated in each literal because Qt's extraction tool reads whole literals.
    AddString('!IMP', QObject::tr("[Adobe error]: Not implemented."));
    AddString('stop', QObject::tr("[Adobe error]: User cancelled."));
    AddString('intr', QObject::tr("[Adobe error]: Operation interrupted."));
    AddString('fbar', QObject::tr("[Adobe error]: Logic error."));
    AddString('!Acq', QObject::tr("[Adobe error]: Cannot acquire SP plugin."));
    AddString('!Rel', QObject::tr("[Adobe error]: Cannot release SP plugin."));
    AddString('AlRl', QObject::tr("[Adobe error]: SP plugin is already released."));
    AddString('AdEx', QObject::tr("[Adobe error]: The adapter is already released."));
    AddString('BdAL', QObject::tr("[Adobe error]: Bad adapter list iterator."));
    AddString('Parm', QObject::tr("[Adobe error]: Bad parameter."));
    AddString('!Now', QObject::tr("[Adobe error]: Cannot change block debug now."));
    AddString('!Nbl', QObject::tr("[Adobe error]: Block debugging is not enabled."));
    // This code and the next share one text, so the text alone does not tell them apart;
    // CAdobeException::GetErrorCode does.
    AddString(-148, QObject::tr("[Adobe error]: Out of memory."));
    AddString(-108, QObject::tr("[Adobe error]: Out of memory."));
    AddString('BkRg', QObject::tr("[Adobe error]: Block size is out of range."));
    AddString('pFls', QObject::tr("[Adobe error]: Plugin caches flush response."));
    AddString('TAdd', QObject::tr("[Adobe error]: Cannot add files."));
    AddString('BFIt', QObject::tr("[Adobe error]: Bad file list iterator."));
    AddString('TIni', QObject::tr("[Adobe error]: Cannot initialize host."));
    AddString('H!St', QObject::tr("[Adobe error]: Cancelled startup plugin."));
    AddString('NSPP', QObject::tr("[Adobe error]: Not an SP plugin."));
    AddString('AISC', QObject::tr("[Adobe error]: Already in SP caller."));
    AddString('?Adp', QObject::tr("[Adobe error]: SP unknown adapter ."));
    AddString('PiLI', QObject::tr("[Adobe error]: Bad plugin list iterator."));
    AddString('PiH0', QObject::tr("[Adobe error]: Bad plugin host."));
    AddString('AdHo', QObject::tr("[Adobe error]: Cannot add host."));
    AddString('P!Fd', QObject::tr("[Adobe error]: Plugin is not found."));
    AddString('CPPL', QObject::tr("[Adobe error]: PiPL is corrupted."));
    AddString('BPrI', QObject::tr("[Adobe error]: Bad property list iterator."));
    AddString('S!Fd', QObject::tr("[Adobe error]: SP suite is not found."));
    AddString('SExi', QObject::tr("[Adobe error]: SP suite already exists."));
    AddString('SRel', QObject::tr("[Adobe error]: SP suite is already released."));
    AddString('SLIt', QObject::tr("[Adobe error]: Bad SP suite list iterator."));
    AddString('SIVs', QObject::tr("[Adobe error]: Bad SP suite internal version."));
    // Zero has a text too, so CAdobeException::GetString gives this one for code 0 instead of its
    // message, while HasAssociatedString leaves 0 out.
    AddString(0, QObject::tr("[Adobe error]: No error."));
    AddString(-30609, QObject::tr("[Adobe error]: Cannot paste the clipboard."));
}

CAdobeErrorsStringTable::~CAdobeErrorsStringTable() = default;

} // namespace Common
