#include "Host/Program/CQtMessageLog.h"

#include <QString>

#include <cstdio>

namespace Host::Program
{

CQtMessageLog::CQtMessageLog(bool tracing)
{
    s_tracing = tracing;
    // std::cout writes through stdio's stdout, so this makes the step log line-buffered too.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    m_previous = qInstallMessageHandler(&Write);
}

CQtMessageLog::~CQtMessageLog()
{
    qInstallMessageHandler(m_previous);
}

void CQtMessageLog::Write(QtMsgType type, QMessageLogContext const& /*context*/, QString const& message)
{
    bool const diagnostic = type == QtDebugMsg || type == QtInfoMsg;
    if (diagnostic && !s_tracing)
        return;
    std::string const line = (diagnostic ? "qt trace: " : "qt: ") + message.toStdString() + "\n";
    // Qt repeats some warnings at every use (a missing runtime folder, say): once tells.
    if (!diagnostic && !s_warned.insert(line).second)
        return;
    // A part of a step line still in the buffer stays there, to be finished before it is written.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace Host::Program
