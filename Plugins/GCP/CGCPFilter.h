#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CPSFilterPlugin.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Plugins/GCP/CGCPDocumentInfo.h"

#include <optional>
#include <utility>

namespace ORV::GCP
{

// The hidden ground-control-point filter ('HLgf', "GCP"): its start runs the georeference dialog
// over a preview of the document that the filter record gives.
class CGCPFilter : public Core::CPSFilterPlugin, public Common::CSingleton<CGCPFilter>
{
public:
    // The command the launcher plays the filter with: key, enumeration type and value.
    static constexpr uint32_t kCommandKey = 'AgkC';
    static constexpr uint32_t kCommandType = 'AgtC';
    static constexpr uint32_t kCommandGeoreference = 'HLeP';
    // The editor's bad-parameters code: any other command.
    static constexpr int32_t kErrorBadParameters = -30100;

    CGCPFilter();
    ~CGCPFilter() override;

    int32_t OnStart() override;
    // The enumerated 'AgkC' of the descriptor the filter was played with; 'null' and 'null' without one.
    void GetCommand(uint32_t& type, uint32_t& value) override;
    // 0 when the dialog was accepted, -128 otherwise.
    long RunDialog();

    bool GetTransformNow() const { return m_transformNow; }
    // What the accepted dialog stored; none after a cancel or when nothing was stored.
    std::optional<Core::Geo::CGeoreferenceInfo> const& GetGeoreference() const { return m_georeference; }
    // The outcome of one run of the dialog, for the launcher to pick up once the play returns.
    void StoreOutcome(bool transformNow, std::optional<Core::Geo::CGeoreferenceInfo> georeference)
    {
        m_transformNow = transformNow;
        m_georeference = std::move(georeference);
    }

    // The dialog's view of the record's document: size, mode, depth and preview, with the name,
    // what the colour mode allows and the georeference of the product's current document.
    static CGCPDocumentInfo DescribeDocument(FilterRecord const& record);

private:
    static void DescribeProductDocument(CGCPDocumentInfo& info);

    bool m_transformNow = false;
    std::optional<Core::Geo::CGeoreferenceInfo> m_georeference;
};

} // namespace ORV::GCP
