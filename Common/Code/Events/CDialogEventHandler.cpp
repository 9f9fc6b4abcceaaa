/*
 * Supplies empty defaults, so that a handler overrides just the dialog requests it needs.
 */
#include "Common/Code/Events/CDialogEventHandler.h"

namespace Common::Events::Dialog
{

CDialogEventHandler::~CDialogEventHandler() = default;

void CDialogEventHandler::OnAddDialogs() {}

void CDialogEventHandler::OnRemoveDialogs() {}

} // namespace Common::Events::Dialog
