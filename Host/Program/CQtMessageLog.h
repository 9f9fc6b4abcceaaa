#pragma once

#include <QtGlobal>

#include <set>
#include <string>

namespace Host::Program
{

// Where Qt's messages go while the program runs, the product's as well as the editor's: to the
// error stream, debug and information lines only with --trace, each warning the first time only.
// Each message is written as one whole line, and the step log is line-buffered, so that neither
// stream breaks a line of the other when both are redirected to one file, and a crash loses no
// finished line of the log.
class CQtMessageLog
{
public:
    explicit CQtMessageLog(bool tracing);
    ~CQtMessageLog();
    CQtMessageLog(CQtMessageLog const&) = delete;
    CQtMessageLog& operator=(CQtMessageLog const&) = delete;

private:
    static void Write(QtMsgType type, QMessageLogContext const& context, QString const& message);

    QtMessageHandler m_previous = nullptr;
    static inline bool s_tracing = false;
    static inline std::set<std::string> s_warned;
};

} // namespace Host::Program
