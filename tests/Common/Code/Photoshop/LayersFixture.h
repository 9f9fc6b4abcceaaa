#pragma once

#include "PhotoshopSuitesFixture.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Engine/CValue.h"

#include <string>
#include <vector>

// The editor with documents and layers set up directly in its model, and the log of what the host
// layer plays into it (string IDs written as their names).
class LayersFixture : public PhotoshopSuitesFixture
{
protected:
    using Kind = Host::CHostLayer::EKind;

    int32_t OpenDocument(int32_t width = 200, int32_t height = 100, std::string title = "Layers")
    {
        Host::CHostDocument record;
        record.title = std::move(title);
        return Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(width, height, 72.0, Host::kModeRGB, 8), "New");
    }

    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }
    Host::CDocumentContent const& Content() { return *Host::CDocumentEvents::ContentOf(Active()); }

    // A layer of the kind at the index (0: at the top), made the target; opaque over `area` when
    // it carries pixels.
    int32_t AddLayer(Kind kind, Host::CPixelRect area = {}, int32_t index = 0, std::string name = {})
    {
        Host::CHostLayer layer;
        layer.kind = kind;
        layer.name = std::move(name);
        return Host::CLayerEvents::AddLayer(Active(), std::move(layer), index, area);
    }

    void RemoveBackground()
    {
        Host::CLayerEvents::EditLayers(Active(), [](Host::CDocumentContent& content)
                                       { content.layers.DropBackground(); });
    }

    Host::CHostLayer& LayerWithID(Host::CDocumentContent& content, int32_t id)
    {
        return *content.layers.At(content.layers.IndexOfID(id));
    }

    void StartLog() { m_logStart = engine.Plays().size(); }

    // "'event' {descriptor} -> result" for each play since StartLog.
    std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        for (std::size_t at = m_logStart; at < engine.Plays().size(); ++at)
        {
            auto const& play = engine.Plays()[at];
            std::string line =
                Host::FourCCText(play.event) + " " + play.descriptor + " -> " + std::to_string(play.result);
            for (char const* id :
                 {"selectionModifier", "selectionModifierType", "addToSelection", "addToSelectionContinuous",
                  "layerLocking", "protectAll", "protectTransparency", "protectComposite", "protectPosition",
                  "rasterizeLayer", "layerSection"})
            {
                std::string const code = Host::FourCCText(engine.StringIds().Add(id));
                for (std::size_t found = line.find(code); found != std::string::npos;
                     found = line.find(code, found))
                    line.replace(found, code.size(), id);
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (std::string const& line : Log())
            events.push_back(line.substr(0, line.find(" {")));
        return events;
    }

private:
    std::size_t m_logStart = 0;
};
