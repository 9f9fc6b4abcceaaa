#pragma once

#include "Host/Documents/CHistory.h"
#include "Host/Engine/CHostEngine.h"

#include <memory>
#include <string>

namespace Host
{

// The whole stand-in editor: the engine with every suite of the plug-in interface and of the
// dialog manager registered, the application and its documents answering 'capp' and 'Dcmn', the
// executors of the editor's events, and the channel ports handed to filters. This is the engine a
// script or a test makes.
class CHostEditor : public CHostEngine
{
public:
    CHostEditor();
    ~CHostEditor() override;

    SPBasicSuite* BasicSuite() override;
    void AddHistoryState(std::string name) override;
    CHistory& History() override;
    CADMModel& ADM() override { return *m_adm; }
    CHostApplication& Application() override { return *m_application; }
    CHostDocuments& Documents() override { return *m_documents; }
    CChannelPorts& ChannelPorts() override { return *m_channelPorts; }

protected:
    PIResult RunSuspended(int32_t documentId, PIHistoryWorkProc work, void* data, std::string const& name) override;
    PIResult ReportOutOfMemory() override;

private:
    void AddStandardSuites();

    CHistory m_history;
    std::unique_ptr<CADMModel> m_adm;
    std::unique_ptr<CHostApplication> m_application;
    std::unique_ptr<CHostDocuments> m_documents;
    std::unique_ptr<CChannelPorts> m_channelPorts;
};

} // namespace Host
