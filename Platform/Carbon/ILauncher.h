#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Carbon
{

// Starts what the system opens: web pages and documents. The system launcher uses
// QDesktopServices and QProcess with an argument list; tests and the stand-in editor install
// their own to record or to handle the request themselves.
class ILauncher
{
public:
    virtual ~ILauncher() = default;
    virtual bool OpenUrl(QUrl const& url) = 0;
    virtual bool StartDetached(QString const& program, QStringList const& arguments) = 0;
    // An application this launcher opens documents in itself (the running editor, for one): the
    // documents go to OpenDocuments instead of starting a program.
    virtual bool OpensDocumentsIn(QString const& /*application*/) const { return false; }
    virtual bool OpenDocuments(QString const& /*application*/, QStringList const& /*documents*/) { return false; }
};

// Not owned; null restores the system launcher.
void SetLauncher(ILauncher* launcher);
ILauncher& GetLauncher();

} // namespace Carbon
