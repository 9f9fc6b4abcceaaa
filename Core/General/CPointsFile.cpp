/*
 * Gives the abstract points file its out-of-line destructor and nothing else.
 */
#include "Core/General/CPointsFile.h"

namespace ORV::Core::Geo
{

CPointsFile::~CPointsFile() = default;

} // namespace ORV::Core::Geo
