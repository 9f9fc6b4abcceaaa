#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/Photoshop/CPSSelectionPlugin.h"

#include <QRect>

namespace ORV
{

// The hidden selection getter ("SelectionGetter", string ID "80BC5C51-A68C-4172-ACD4-B43266BDF95D"):
// the pixel bounds of the front document's selection. A CS2 editor hands them to the getter when it
// plays itself as a selection plug-in; later editors answer the marquee query.
class CSelectionGetterPlugin : public Common::Photoshop::CPSSelectionPlugin, public Common::CSingleton<CSelectionGetterPlugin>
{
public:
    static constexpr char const* kStringID = "80BC5C51-A68C-4172-ACD4-B43266BDF95D";

    CSelectionGetterPlugin();
    ~CSelectionGetterPlugin() override;

    // Makes the getter the documents' way to the marquee; it is made on their first question.
    static void InstallOnce();

    // The selection's bounds into rect and whether there is a selection; rect stays as it was when
    // there is none. The editor's right and bottom edges are kept as they are.
    bool GetSelection(QRect& rect);

    // Reads the selection the editor hands over and answers -128 (cancelled), so the editor records
    // and changes nothing.
    int32_t OnRun() override;

private:
    void GetSelectionEx();

    bool m_hasSelection = false;
    QRect m_selectionRect;
};

} // namespace ORV
