#include "Host/Loader/CScriptSuite.h"

#include "Host/Engine/CHostEngine.h"

#include <cstring>

namespace Host::Loader
{

CScriptSuite* CScriptSuite::s_current = nullptr;

CScriptSuite::CScriptSuite(CHostEngine& engine, std::ostream* out, bool tracing)
    : m_out(out), m_tracing(tracing), m_suite{&TakeAnswer, &Log, &IsTracing, &IsInteractive}
{
    s_current = this;
    engine.RegisterSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &m_suite);
}

CScriptSuite::~CScriptSuite()
{
    if (s_current == this)
        s_current = nullptr;
}

std::string CScriptSuite::AnswerText(Answer const& answer)
{
    if (std::holds_alternative<SCanvasClick>(answer))
    {
        SCanvasClick const& canvas = std::get<SCanvasClick>(answer);
        std::string written = std::to_string(canvas.x) + " " + std::to_string(canvas.y) + " ";
        if (canvas.drag)
            written += std::to_string(canvas.toX) + " " + std::to_string(canvas.toY) + " ";
        return written + canvas.tool;
    }
    if (std::holds_alternative<SCellText>(answer))
    {
        SCellText const& cell = std::get<SCellText>(answer);
        return std::to_string(cell.row) + " " + std::to_string(cell.column) + " " + cell.text;
    }
    return std::get<std::string>(answer);
}

int32_t CScriptSuite::TakeAnswer(int32_t* value, char* text, int32_t size)
{
    if (!s_current || s_current->m_answers.empty() || !value || !text || size <= 0)
        return kOrvellaAnswerNone;
    Answer const& next = s_current->m_answers.front();
    int32_t kind = kOrvellaAnswerNone;
    if (std::holds_alternative<int32_t>(next))
    {
        *value = std::get<int32_t>(next);
        kind = kOrvellaAnswerResult;
    }
    else
    {
        std::string const line = AnswerText(next);
        if (line.size() + 1 > static_cast<std::size_t>(size))
            return kOrvellaAnswerNone;
        std::memcpy(text, line.c_str(), line.size() + 1);
        kind = std::holds_alternative<SCanvasClick>(next) ? kOrvellaAnswerCanvas
               : std::holds_alternative<SCellText>(next)  ? kOrvellaAnswerCell
                                                          : kOrvellaAnswerPath;
    }
    s_current->m_answers.pop_front();
    return kind;
}

void CScriptSuite::Log(char const* line)
{
    if (!s_current || !line)
        return;
    s_current->m_lines.emplace_back(line);
    if (s_current->m_out)
    {
        std::string text(line);
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.replace(at, 1, "\n           ");
        *s_current->m_out << "  product: " << text << "\n";
    }
}

int32_t CScriptSuite::IsInteractive()
{
    return s_current && s_current->m_interactive ? 1 : 0;
}

int32_t CScriptSuite::IsTracing()
{
    return s_current && s_current->m_tracing ? 1 : 0;
}

} // namespace Host::Loader
