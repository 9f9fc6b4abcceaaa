/*
 * Offers plug-ins a suite of plain functions through which they fetch prepared answers and send
 * log lines. The functions receive no object, so they find the queue, the log and the flags
 * through s_current, which the constructor sets. Answers leave the queue in order, one for each
 * successful TakeAnswer.
 */
#include "Host/Loader/CScriptSuite.h"

#include "Host/Engine/CHostEngine.h"

#include <cstring>

namespace Host::Loader
{

CScriptSuite* CScriptSuite::s_current = nullptr;

CScriptSuite::CScriptSuite(CHostEngine& engine, std::ostream* out, bool tracing)
    : m_out(out), m_tracing(tracing), m_suite{&TakeAnswer, &Log, &IsTracing, &IsInteractive}
{
    // The newest object takes over; the functions serve one object at a time.
    s_current = this;
    engine.RegisterSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &m_suite);
}

CScriptSuite::~CScriptSuite()
{
    // A newer object may have taken over already, and it must stay current.
    if (s_current == this)
        s_current = nullptr;
}

namespace
{
// The kind of an answer that travels as text, and that text.
int32_t TextOf(CScriptSuite::Answer const& answer, std::string& text)
{
    if (auto const* path = std::get_if<std::string>(&answer))
    {
        text = *path;
        return kOrvellaAnswerPath;
    }
    if (auto const* widget = std::get_if<CScriptSuite::SWidgetAnswer>(&answer))
    {
        text = widget->name + (widget->text ? "=" + *widget->text : std::string());
        return widget->dialogStep ? kOrvellaAnswerWidgetStep : kOrvellaAnswerWidget;
    }
    if (auto const* picture = std::get_if<CScriptSuite::SPicture>(&answer))
    {
        text = picture->path;
        return kOrvellaAnswerPicture;
    }
    if (auto const* cell = std::get_if<CScriptSuite::SCellText>(&answer))
    {
        text = std::to_string(cell->row) + " " + std::to_string(cell->column);
        if (!cell->text)
            return kOrvellaAnswerCellRead;
        text += " " + *cell->text;
        return kOrvellaAnswerCell;
    }
    // The last kind left. TakeAnswer deals with the numeric kinds before calling this, and
    // std::get would throw for one of them.
    CScriptSuite::SCanvasClick const& canvas = std::get<CScriptSuite::SCanvasClick>(answer);
    text = std::to_string(canvas.x) + " " + std::to_string(canvas.y) + " ";
    // Two numbers and the tool make a click; four numbers and the tool make a drag.
    if (canvas.drag)
        text += std::to_string(canvas.toX) + " " + std::to_string(canvas.toY) + " ";
    text += canvas.tool;
    return kOrvellaAnswerCanvas;
}
} // namespace

int32_t CScriptSuite::TakeAnswer(int32_t* value, char* text, int32_t size)
{
    if (!s_current || s_current->m_answers.empty() || !value || !text || size <= 0)
        return kOrvellaAnswerNone;
    // Only looked at for now: the answer is removed once it has been delivered.
    Answer const& next = s_current->m_answers.front();
    int32_t kind = kOrvellaAnswerNone;
    if (std::holds_alternative<int32_t>(next))
    {
        *value = std::get<int32_t>(next);
        kind = kOrvellaAnswerResult;
    }
    else if (auto const* cancel = std::get_if<SProgressCancel>(&next))
    {
        *value = cancel->percent;
        kind = kOrvellaAnswerProgressCancel;
    }
    else
    {
        std::string line;
        kind = TextOf(next, line);
        // The terminator counts too, so 9 characters need a size of 10. An answer that does not
        // fit stays in front, and a later call with a larger buffer can still get it.
        if (line.size() + 1 > static_cast<std::size_t>(size))
            return kOrvellaAnswerNone;
        std::memcpy(text, line.c_str(), line.size() + 1);
    }
    // `next` refers to the front element and must not be used after this.
    s_current->m_answers.pop_front();
    return kind;
}

void CScriptSuite::Log(char const* line)
{
    if (!s_current || !line)
        return;
    // The kept line is the original; only the printed copy is indented.
    s_current->m_lines.emplace_back(line);
    if (s_current->m_out)
    {
        std::string text(line);
        // The replacement begins with a line break itself, so the search goes on one character
        // later and does not find it again.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.replace(at, 1, "\n           ");
        *s_current->m_out << "  product: " << text << "\n";
    }
}

// Answers 0 when no object is current.
int32_t CScriptSuite::IsInteractive()
{
    return s_current && s_current->m_interactive ? 1 : 0;
}

int32_t CScriptSuite::IsTracing()
{
    return s_current && s_current->m_tracing ? 1 : 0;
}

} // namespace Host::Loader
