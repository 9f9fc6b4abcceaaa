#pragma once

#include "Platform/Carbon/ILauncher.h"

#include <functional>
#include <string>
#include <vector>

namespace Host
{
class CHostEngine;
}

namespace Host::Program
{

// "Open with the editor": what the system does when it is asked to open files in the running
// editor's application. An image opens as a document, as the editor's own Open does; a ".js" script
// runs at the editor's next idle call from its loop. Everything else (web pages, other
// applications) goes to the launcher that was there before. Installed for its lifetime.
class CEditorLauncher : public Carbon::ILauncher
{
public:
    // Plays the script's steps; false when it could not be read or a step failed.
    using ScriptRunner = std::function<bool(std::string const& path)>;

    explicit CEditorLauncher(CHostEngine& engine);
    ~CEditorLauncher() override;
    CEditorLauncher(CEditorLauncher const&) = delete;
    CEditorLauncher& operator=(CEditorLauncher const&) = delete;

    void SetScriptRunner(ScriptRunner runner) { m_runScript = std::move(runner); }

    bool OpenUrl(QUrl const& url) override;
    bool StartDetached(QString const& program, QStringList const& arguments) override;
    // The editor's application path (the application object's 'Path'), as one folder or file.
    bool OpensDocumentsIn(QString const& application) const override;
    bool OpenDocuments(QString const& application, QStringList const& documents) override;

    // Each file the editor was asked to open, with what became of it ("opened", "refused N",
    // "script waits", "script played", "script failed").
    struct SRequest
    {
        std::string path;
        std::string status;
    };
    std::vector<SRequest> const& Requests() const { return m_requests; }

private:
    bool OpenImage(std::string const& path);
    void RunScript(std::size_t request);

    CHostEngine& m_engine;
    Carbon::ILauncher& m_previous;
    ScriptRunner m_runScript;
    std::vector<SRequest> m_requests;
};

} // namespace Host::Program
