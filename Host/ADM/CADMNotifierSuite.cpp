/*
 * Answers questions about a notifier that the dialog manager model holds. Each call passes its
 * name to the engine and then checks that the notifier is live, so a stale reference yields an
 * empty answer and is not read.
 */
#include "Host/ADM/CADMNotifierSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

#include <algorithm>
#include <cstring>

namespace Host
{

namespace
{

_Opaque_ADMNotifier* Enter(char const* call, ADMNotifierRef notifier)
{
    CHostEngine& engine = CHostEngine::Current();
    engine.Enter(call);
    return engine.ADM().IsLive(notifier) ? notifier : nullptr;
}

ADMBoolean IsNotifierType(ADMNotifierRef notifier, char const* type)
{
    _Opaque_ADMNotifier* n = Enter("ADMNotifier.IsNotifierType", notifier);
    return n != nullptr && type != nullptr && n->type == type;
}

// maxLength counts the terminating zero: with 5, a type of ten characters is cut to four plus the
// zero. A notifier that is not live gives an empty string.
void GetNotifierType(ADMNotifierRef notifier, char* type, int32_t maxLength)
{
    _Opaque_ADMNotifier* n = Enter("ADMNotifier.GetNotifierType", notifier);
    if (type == nullptr || maxLength <= 0)
        return;
    std::string const text = n != nullptr ? n->type : std::string();
    std::size_t const count = std::min(text.size(), static_cast<std::size_t>(maxLength - 1));
    std::memcpy(type, text.data(), count);
    type[count] = '\0';
}

ADMItemRef GetItem(ADMNotifierRef notifier)
{
    _Opaque_ADMNotifier* n = Enter("ADMNotifier.GetItem", notifier);
    return n != nullptr ? n->item : nullptr;
}

ADMDialogRef GetDialog(ADMNotifierRef notifier)
{
    _Opaque_ADMNotifier* n = Enter("ADMNotifier.GetDialog", notifier);
    return n != nullptr ? n->dialog : nullptr;
}

// The entries are matched to the suite's slots by position, so their order must follow
// ADMNotifierSuite1.
ADMNotifierSuite1 const kTable = {IsNotifierType, GetNotifierType, GetItem, GetDialog};

} // namespace

ADMNotifierSuite1 const* CADMNotifierSuite::Table()
{
    return &kTable;
}

} // namespace Host
