/*
 * Checks the registry of georeference models: the order in which it numbers and lists them, lookup
 * by type and by name, and the replacement of a record. A test builds its own CModelsDB, and the
 * last one changes its registry through Add.
 */
#include "Common/Code/General/CException.h"
#include "Core/General/CModelsDB.h"

#include <gtest/gtest.h>

namespace
{

using Common::CString;
using ORV::Core::CModelsDB;

TEST(ModelsDBTest, NamesAndMinimaInTypeOrder)
{
    CModelsDB const registry;
    // GetModelsList appends, so the two names already in the list have to stay in front.
    QStringList names{"first", "second"};
    registry.GetModelsList(names);
    EXPECT_EQ((QStringList{"first", "second", "Affine", "Linear Polynomial", "Quadratic Polynomial",
                           "Cubic Polynomial", "Quartic Polynomial", "Quintic Polynomial"}),
              names);

    // Indexed by type. A polynomial of degree n in two variables has (n+1)(n+2)/2 coefficients, so
    // the cubic needs 4 * 5 / 2 = 10 points.
    unsigned short const minima[] = {3, 3, 6, 10, 15, 21};
    for (int type = 0; type < 6; ++type)
    {
        auto const* model = registry.GetModelByID(static_cast<RezIvur::EMathTransformType>(type));
        EXPECT_EQ(type, model->GetType());
        EXPECT_EQ(minima[type], model->GetMinPointsCount()) << type;
        // Compares pointers: both lookups must give the same stored record.
        EXPECT_EQ(model, registry.GetModelByName(model->GetName()));
    }
    EXPECT_EQ(RezIvur::kCubicPolynomialTransform, registry.GetModelByName("Cubic Polynomial")->GetType());
}

TEST(ModelsDBTest, UnknownModelsThrow)
{
    CModelsDB const registry;
    try
    {
        registry.GetModelByName("cubic polynomial");
        ADD_FAILURE() << "names are compared exactly";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(CString("[Internal Error]: Unknown georeference model."), error.GetString());
    }
    EXPECT_THROW(registry.GetModelByID(RezIvur::kBestFitTransform), Common::CException);
    EXPECT_THROW(registry.GetModelByID(RezIvur::kNoTransform), Common::CException);
}

TEST(ModelsDBTest, AddReplacesARecordOfTheSameType)
{
    CModelsDB registry;
    registry.Add(ORV::Core::CModelInfo(RezIvur::kAffineTransform, "Six parameters", 4));
    EXPECT_EQ(4, registry.GetModelByID(RezIvur::kAffineTransform)->GetMinPointsCount());
    // The old name goes with the replaced record, and the count stays six.
    EXPECT_THROW(registry.GetModelByName("Affine"), Common::CException);
    QStringList names;
    registry.GetModelsList(names);
    EXPECT_EQ(6, names.size());
}

} // namespace
