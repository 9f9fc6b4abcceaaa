/*
 * Gives document tests a quick way to open blank documents and to read, as text, what has been
 * played into the editor since a chosen moment.
 */
#pragma once

#include "PhotoshopSuitesFixture.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CValue.h"

#include <string>
#include <vector>

// The editor with documents of given sizes, and the log of what the host layer plays into it.
class HostDocumentsFixture : public PhotoshopSuitesFixture
{
protected:
    // Opens through the document events, which record a first history state "New"; opening
    // directly in the document list would leave the history empty.
    int32_t OpenBlank(int32_t width, int32_t height, double resolution, PIFourCC mode = Host::kModeRGB, std::string title = "Untitled-1")
    {
        Host::CHostDocument record;
        record.title = std::move(title);
        return Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(width, height, resolution, mode, 8), "New");
    }

    // Only remembers a position: earlier plays stay in the engine, and Log reads from here on each
    // time it is called.
    void StartLog() { m_logStart = engine.Plays().size(); }

    // "'event' {descriptor} -> result" for each play since StartLog.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (std::size_t at = m_logStart; at < engine.Plays().size(); ++at)
        {
            auto const& play = engine.Plays()[at];
            lines.push_back(Host::FourCCText(play.event) + " " + play.descriptor + " -> " + std::to_string(play.result));
        }
        return lines;
    }

    std::string Id(char const* stringId) { return Host::FourCCText(engine.StringIds().Add(stringId)); }

    // Needs an open active document, because neither lookup is checked for null.
    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }

private:
    std::size_t m_logStart = 0;
};
