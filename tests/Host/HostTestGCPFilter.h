#pragma once

// A filter entry for tests that stands where the product's GCP filter plays ('HLgf'): it records the
// layer it runs on and answers what the test scripted (0 when nothing is left to answer).

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Photoshop/PIFilter.h"

#include <deque>
#include <string>
#include <vector>

class HostTestGCPFilter
{
public:
    static constexpr PIFourCC kEvent = 'HLgf';

    struct SRun
    {
        int32_t documentID = 0;
        int32_t layerIndex = -1; // 0: the background
        std::string layerName;
        bool operator==(SRun const& other) const = default;
    };

    // Installs the entry on the engine and forgets earlier runs and answers.
    static void Install(Host::CHostEngine& engine)
    {
        State() = SState{&engine, {}, {}};
        Host::CPluginCalls::AddFilterPlugin(engine, "GCP", "/opt/Orvella.plugin", kEvent, Entry,
                                            Host::CPluginCalls::EFilterTarget::eFilterLayer);
    }
    // The codes the next runs answer, in order.
    static void Answer(std::vector<int16_t> const& codes) { State().answers.assign(codes.begin(), codes.end()); }
    static std::vector<SRun> const& Runs() { return State().runs; }

private:
    struct SState
    {
        Host::CHostEngine* engine = nullptr;
        std::deque<int16_t> answers;
        std::vector<SRun> runs;
    };

    static SState& State()
    {
        static SState s_state;
        return s_state;
    }

    static void Entry(int16_t selector, FilterRecord*, int32_t*, int16_t* result)
    {
        *result = 0;
        SState& state = State();
        if (selector != kPIFilterSelectorStart || state.engine == nullptr)
            return;
        SRun run;
        if (Host::CHostDocument const* document = state.engine->Documents().Active(); document != nullptr && document->content)
        {
            Host::CLayerStack const& layers = document->content->layers;
            run.documentID = document->id;
            run.layerIndex = layers.TargetIndex();
            run.layerName = run.layerIndex == 0 ? layers.BackgroundName() : layers.At(run.layerIndex) ? layers.At(run.layerIndex)->name : "";
        }
        state.runs.push_back(run);
        if (!state.answers.empty())
        {
            *result = state.answers.front();
            state.answers.pop_front();
        }
    }
};
