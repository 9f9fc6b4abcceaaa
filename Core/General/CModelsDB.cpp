/*
 * Fills a map from transform type to model record with six built-in models and answers lookups by
 * type or by displayed name. The constructor goes through the same Add that callers use. Lookups
 * hand out pointers to records the map owns, so replacing a type's record ends the life of a
 * pointer fetched for it earlier.
 */
#include "Core/General/CModelsDB.h"

#include "Common/Code/General/CException.h"

#include <QObject>

namespace ORV::Core
{

using Common::CString;

CString CModelsDB::kErrorUnknownModel()
{
    return QObject::tr("[Internal Error]: Unknown georeference model.");
}

CModelsDB::CModelsDB()
{
    // The last argument equals the coefficients one output coordinate has, (n+1)(n+2)/2 for degree
    // n: degree 2 gives 3*4/2 = 6, degree 5 gives 6*7/2 = 21.
    Add(CModelInfo(RezIvur::kAffineTransform, QObject::tr("Affine"), 3));
    Add(CModelInfo(RezIvur::kLinearPolynomialTransform, QObject::tr("Linear Polynomial"), 3));
    Add(CModelInfo(RezIvur::kQuadraticPolynomialTransform, QObject::tr("Quadratic Polynomial"), 6));
    Add(CModelInfo(RezIvur::kCubicPolynomialTransform, QObject::tr("Cubic Polynomial"), 10));
    Add(CModelInfo(RezIvur::kQuarticPolynomialTransform, QObject::tr("Quartic Polynomial"), 15));
    Add(CModelInfo(RezIvur::kQuinticPolynomialTransform, QObject::tr("Quintic Polynomial"), 21));
}

CModelsDB::~CModelsDB() = default;

void CModelsDB::Add(CModelInfo const& model)
{
    m_models[model.GetType()] = std::make_unique<CModelInfo>(model);
}

CModelInfo const* CModelsDB::GetModelByID(RezIvur::EMathTransformType type) const
{
    auto const model = m_models.find(type);
    if (model == m_models.end())
        throw Common::CException(kErrorUnknownModel(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    return model->second.get();
}

CModelInfo const* CModelsDB::GetModelByName(CString const& name) const
{
    // The map is keyed by type, so a name needs a scan; of two equal names the lower type wins.
    for (auto const& [type, model] : m_models)
        if (model->GetName() == name)
            return model.get();
    throw Common::CException(kErrorUnknownModel(), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

void CModelsDB::GetModelsList(QStringList& out) const
{
    for (auto const& [type, model] : m_models)
        out.append(model->GetName());
}

} // namespace ORV::Core
