#pragma once

#include "Plugins/Mosaic/CMosaicingDialogBase.h"

#include <cstdint>
#include <list>
#include <vector>

namespace ORV::Core
{
class CDocument;
}

namespace ORV::Mosaic
{

class CCheckListItem;

// The Mosaic dialog: every open document but the current one (the target) is listed with a check
// box; one that cannot be mosaicked into the target is greyed out with its reasons. OK hands over
// the ticked documents' IDs in the list's order.
class CMosaicingDialog : public CMosaicingDialogBase
{
    Q_OBJECT
public:
    // Reasons a document cannot be mosaicked into the target (0: it can).
    enum EIncompatibility : int
    {
        eTarget = 0x2,
        eUnsupportedColorMode = 0x4,
        eNotGeoreferenced = 0x10,
    };

    CMosaicingDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags);
    ~CMosaicingDialog() override;

    void PopulateListView(std::list<Core::CDocument*> const& documents);
    int HasDocumentPerquisites(Core::CDocument* document) const;
    void SetCheckmarks(bool ticked);
    int GetNumberSelected() const;
    void SetOkButtonAsDefault(bool ok);
    void SelectedDocumentsToList();

    Core::CDocument* GetTarget() const { return m_target; }
    std::vector<int32_t> const& GetSelection() const { return m_selection; }

    // The row's second column for a set of reasons: two blanks, the reasons in their order (the
    // first in its first form, the others in their continuation form) and a full stop.
    static QString ReasonText(int bits);
    // The destination label: the target's title, with its coordinate system's name in brackets.
    static QString DestinationText(Core::CDocument const& target);

public slots:
    void OnSelectAllButton() override;
    void OnDeselectAllButton() override;
    void OnOKButton() override;
    void OnDocumentListViewClicked(QTreeWidgetItem* item) override;

private:
    CCheckListItem* Row(int index) const;

    Core::CDocument* m_target;
    std::vector<int32_t> m_selection;
};

} // namespace ORV::Mosaic
