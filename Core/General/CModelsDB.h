#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Core/General/CModelInfo.h"
#include "Core/Geo/CGeoBase.h"
#include "Platform/RezIvur/EMathTransformType.h"

#include <QStringList>

#include <map>
#include <memory>

namespace ORV::Core
{

// The transform models of the platform that control points can be fitted with, by type, with
// names translated when the registry is built.
class CModelsDB : public Geo::CGeoBase, public Common::CSingleton<CModelsDB>
{
public:
    // "[Internal Error]: Unknown georeference model."
    static Common::CString kErrorUnknownModel();

    CModelsDB();
    ~CModelsDB() override;
    CModelsDB(CModelsDB const&) = delete;
    CModelsDB& operator=(CModelsDB const&) = delete;

    // Keeps a copy under its type; a second record of a type replaces the first.
    void Add(CModelInfo const& model);
    // Unknown types and names throw CException kErrorUnknownModel. Names are the translated ones,
    // compared exactly.
    CModelInfo const* GetModelByID(RezIvur::EMathTransformType type) const;
    CModelInfo const* GetModelByName(Common::CString const& name) const;
    // Appends the names in type order.
    void GetModelsList(QStringList& out) const;

private:
    std::map<RezIvur::EMathTransformType, std::unique_ptr<CModelInfo>> m_models;
};

} // namespace ORV::Core
