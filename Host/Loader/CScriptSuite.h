#pragma once

#include "Platform/Photoshop/OrvellaScriptSuite.h"

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace Host
{
class CHostEngine;
}

namespace Host::Loader
{

// The script runner's suite (OrvellaScriptSuite1): answers queued by a script for the product's next
// boxes and dialogs, and the lines the product logs, printed as they come and kept for tests. One
// exists at a time (the suite's functions have no context).
class CScriptSuite
{
public:
    // A click the script makes on a document pixel of the georeference dialog's image, with a tool.
    struct SCanvasClick
    {
        std::string tool;
        int32_t x = 0;
        int32_t y = 0;
        // A drag ends on this document pixel.
        bool drag = false;
        int32_t toX = 0;
        int32_t toY = 0;
    };
    // Text the script types into a cell of the georeference dialog's point table; without a text,
    // the cell's text is read into the log.
    struct SCellText
    {
        int32_t row = 0;
        int32_t column = 0;
        std::optional<std::string> text;
    };
    // A widget of the next dialog, found by its object name: given the text, or clicked without one.
    // A dialog step plays in order with the canvas clicks and cell texts queued around it.
    struct SWidgetAnswer
    {
        std::string name;
        std::optional<std::string> text;
        bool dialogStep = false;
    };
    // The Cancel of the next progress dialog whose bar reaches the percent is clicked.
    struct SProgressCancel
    {
        int32_t percent = 0;
    };
    // A picture of the next dialog written to the path, played in order with the clicks around it.
    struct SPicture
    {
        std::string path;
    };
    using Answer =
        std::variant<int32_t, std::string, SCanvasClick, SCellText, SWidgetAnswer, SProgressCancel, SPicture>;

    CScriptSuite(CHostEngine& engine, std::ostream* out, bool tracing);
    ~CScriptSuite();
    CScriptSuite(CScriptSuite const&) = delete;
    CScriptSuite& operator=(CScriptSuite const&) = delete;

    void Queue(Answer answer) { m_answers.push_back(std::move(answer)); }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    std::vector<std::string> const& Lines() const { return m_lines; }
    // A person answers the product's boxes and dialogs from now on (or, with false, the script).
    void SetInteractive(bool interactive) { m_interactive = interactive; }

private:
    static int32_t TakeAnswer(int32_t* value, char* text, int32_t size);
    static void Log(char const* line);
    static int32_t IsTracing();
    static int32_t IsInteractive();

    static CScriptSuite* s_current;

    std::ostream* m_out;
    bool m_tracing;
    bool m_interactive = false;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_lines;
    OrvellaScriptSuite1 m_suite;
};

} // namespace Host::Loader
