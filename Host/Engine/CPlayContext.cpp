/*
 * Takes the played descriptor over by move and passes history states to the engine, held by
 * reference, which must outlive it.
 */
#include "Host/Engine/CPlayContext.h"

#include "Host/Engine/CHostEngine.h"

namespace Host
{

CPlayContext::CPlayContext(CHostEngine& engine, PIFourCC event, CDescriptor descriptor, int32_t options)
    : m_engine(engine), m_event(event), m_descriptor(std::move(descriptor)), m_options(options)
{
}

void CPlayContext::AddHistoryState(std::string name)
{
    m_engine.AddHistoryState(std::move(name));
}

} // namespace Host
