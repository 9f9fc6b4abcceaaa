/*
 * Plays the JSON steps of a script that concern plug-ins and dialogs. Play passes palette steps
 * on, runs about and plugin steps at once through the sequence, and turns the others into entries
 * queued in the script suite for later use. The helpers check a step's shape completely before
 * they queue anything, so a refused step leaves the queue as it was. A false result means that the
 * step could not be used, and the description then holds the message; for a queued step the code
 * reports the queueing, not what comes of it.
 */
#include "Host/Program/CBundleSteps.h"

#include <QJsonArray>

#include <cmath>

namespace Host::Program
{

namespace
{
bool IsWhole(QJsonValue const& value)
{
    double const number = value.toDouble();
    return value.isDouble() && std::floor(number) == number && std::fabs(number) < 2147483648.0;
}
} // namespace

// Keep this list in step with Play, which treats a step that matches none of its other branches as
// an answer step.
bool CBundleSteps::Handles(QJsonObject const& step) const
{
    return step.contains("about") || step.contains("answer") || step.contains("plugin") || step.contains("canvas") ||
           step.contains("cell") || step.contains("click") || step.contains("choose") || step.contains("snapshot") ||
           m_palette.Handles(step);
}

// The order of the tests decides for a step with several of these keys: the palette comes first,
// then about, plugin, canvas, cell, click or choose, snapshot and answer.
bool CBundleSteps::Play(QJsonObject const& step, std::string& description, PIResult& code)
{
    if (m_palette.Handles(step))
        return m_palette.Play(step, description, code);
    if (step.contains("about"))
    {
        std::string const name = step.value("about").toString().toStdString();
        description = "about " + name;
        // A missing or non-string name reads as empty and is refused here without asking the
        // sequence.
        if (name.empty() || !m_sequence.About(name, code))
        {
            description = "\"about\" names no automation plug-in of the bundle: \"" + name + "\"";
            return false;
        }
        return true;
    }
    if (step.contains("plugin"))
    {
        std::string const name = step.value("plugin").toString().toStdString();
        std::string recorded;
        int32_t recordOption = 0;
        if (name.empty() || !m_sequence.DoIt(name, code, recorded, recordOption))
        {
            description = "\"plugin\" names no automation plug-in of the bundle: \"" + name + "\"";
            return false;
        }
        description = "plugin " + name + " from its menu item";
        // The recorded text and its option are added to the description only when DoIt filled in
        // the text.
        if (!recorded.empty())
            description += ", recorded " + recorded + " with record option " + std::to_string(recordOption);
        return true;
    }
    if (step.contains("canvas"))
        return PlayCanvas(step, description, code);
    if (step.contains("cell"))
        return PlayCell(step, description, code);
    if (step.contains("click") || step.contains("choose"))
        return PlayWidgetStep(step, description, code);
    if (step.contains("snapshot"))
    {
        Loader::CScriptSuite::SPicture queued{step.value("snapshot").toString().toStdString()};
        // Built before the move below, which may leave the path empty.
        description = "snapshot queued: " + queued.path;
        m_suite.Queue(std::move(queued));
        code = kPINoError;
        return true;
    }
    // Only answer steps should get this far; a value that is not a list is refused.
    if (!step.value("answer").isArray())
    {
        description = "\"answer\" is a list of button codes, dialog results and file paths";
        return false;
    }
    QJsonArray const answers = step.value("answer").toArray();
    // Answers are gathered here first and queued after the loop, so a bad third answer does not
    // leave the first two in the queue.
    std::vector<Loader::CScriptSuite::Answer> queued;
    for (QJsonValue const& answer : answers)
    {
        // The kinds are told apart by their JSON type, then objects by their keys. A number such
        // as 2.5 is neither whole nor a string nor an object, so it ends in the refusal.
        if (IsWhole(answer))
            queued.emplace_back(static_cast<int32_t>(answer.toDouble()));
        else if (answer.isString())
            queued.emplace_back(answer.toString().toStdString());
        else if (std::optional<Loader::CScriptSuite::SWidgetAnswer> widget = WidgetAnswer(answer))
            queued.emplace_back(std::move(*widget));
        else if (std::optional<Loader::CScriptSuite::SProgressCancel> cancel = ProgressCancel(answer))
            queued.emplace_back(*cancel);
        else
        {
            description = "an answer is a whole number, a file path, {\"widget\": NAME, \"text\": TEXT}, "
                          "{\"click\": NAME} or {\"cancel\": PERCENT} from 0 to 100";
            return false;
        }
    }
    for (Loader::CScriptSuite::Answer& answer : queued)
        m_suite.Queue(std::move(answer));
    // An empty list queues nothing and still succeeds, with a count of 0.
    description = "answers queued: " + std::to_string(answers.size());
    code = kPINoError;
    return true;
}

bool CBundleSteps::PlayCell(QJsonObject const& step, std::string& description, PIResult& code)
{
    QJsonObject const cell = step.value("cell").toObject();
    QJsonValue const row = cell.value("row");
    QJsonValue const column = cell.value("column");
    bool const typed = cell.contains("text");
    // Comparing the size refuses unknown keys: a read has exactly row and column, a typed cell has
    // text as well. A missing row or column is undefined and fails IsWhole.
    if (cell.size() != (typed ? 3 : 2) || !IsWhole(row) || !IsWhole(column) || row.toDouble() < 0 ||
        column.toDouble() < 0 || (typed && !cell.value("text").isString()))
    {
        description = "\"cell\" is {\"row\": R, \"column\": C, \"text\": TEXT} with a row and a column of the "
                      "point table from 0 and the text typed into the cell, or {\"row\": R, \"column\": C} to "
                      "read the cell's text into the log";
        return false;
    }
    Loader::CScriptSuite::SCellText queued{static_cast<int32_t>(row.toDouble()),
                                           static_cast<int32_t>(column.toDouble()), std::nullopt};
    std::string const where = "(" + std::to_string(queued.row) + ", " + std::to_string(queued.column) + ")";
    if (typed)
    {
        // An empty string is still a typed text; a read is marked by the absent optional, not by
        // empty text.
        queued.text = cell.value("text").toString().toStdString();
        description = "cell text queued: " + where + " \"" + *queued.text + "\"";
    }
    else
        description = "cell read queued: " + where;
    m_suite.Queue(std::move(queued));
    code = kPINoError;
    return true;
}

bool CBundleSteps::PlayWidgetStep(QJsonObject const& step, std::string& description, PIResult& code)
{
    bool const click = step.contains("click");
    QJsonArray const choose = step.value("choose").toArray();
    // For a choose value that is no list, or an empty one, at(0) gives an undefined value, which
    // the name test refuses. When both keys are present, click is used and choose is ignored.
    QJsonValue const name = click ? step.value("click") : choose.at(0);
    bool const named = name.isString() && !name.toString().isEmpty();
    if (!named || (!click && (choose.size() != 2 || !choose.at(1).isString())))
    {
        description = click ? "\"click\" is the object name of a button of the next dialog"
                            : "\"choose\" is [NAME, TEXT]: the object name of a widget of the next dialog and the "
                              "text it is given (a combo box picks the first item that begins with it)";
        return false;
    }
    // The last field is set to true here, while WidgetAnswer leaves it at its default. A click
    // keeps the text absent, which sets it apart from a choice of empty text.
    Loader::CScriptSuite::SWidgetAnswer queued{name.toString().toStdString(), std::nullopt, true};
    if (click)
        description = "click queued: " + queued.name;
    else
    {
        queued.text = choose.at(1).toString().toStdString();
        description = "choice queued: " + queued.name + " \"" + *queued.text + "\"";
    }
    m_suite.Queue(std::move(queued));
    code = kPINoError;
    return true;
}

// A value that is not an object reads as an empty one, matches neither size and gives nullopt, so
// Play can go on to the next kind. The name must not be empty, but the text may be.
std::optional<Loader::CScriptSuite::SWidgetAnswer> CBundleSteps::WidgetAnswer(QJsonValue const& answer)
{
    QJsonObject const object = answer.toObject();
    QJsonValue const click = object.value("click");
    QJsonValue const widget = object.value("widget");
    QJsonValue const text = object.value("text");
    if (object.size() == 1 && click.isString() && !click.toString().isEmpty())
        return Loader::CScriptSuite::SWidgetAnswer{click.toString().toStdString(), std::nullopt};
    if (object.size() == 2 && widget.isString() && !widget.toString().isEmpty() && text.isString())
        return Loader::CScriptSuite::SWidgetAnswer{widget.toString().toStdString(), text.toString().toStdString()};
    return std::nullopt;
}

std::optional<Loader::CScriptSuite::SProgressCancel> CBundleSteps::ProgressCancel(QJsonValue const& answer)
{
    QJsonObject const object = answer.toObject();
    QJsonValue const percent = object.value("cancel");
    // Both ends are allowed, so 0 and 100 pass; 12.5 fails as it is not whole.
    if (object.size() != 1 || !IsWhole(percent) || percent.toDouble() < 0 || percent.toDouble() > 100)
        return std::nullopt;
    return Loader::CScriptSuite::SProgressCancel{static_cast<int32_t>(percent.toDouble())};
}

bool CBundleSteps::PlayCanvas(QJsonObject const& step, std::string& description, PIResult& code)
{
    QJsonObject const canvas = step.value("canvas").toObject();
    QJsonArray const at = canvas.value("at").toArray();
    QJsonArray const to = canvas.value("to").toArray();
    bool const drag = canvas.contains("to");
    std::string const tool = canvas.value("tool").toString().toStdString();
    // The size rules out extra keys: tool and at for a click, and to as well for a drag. Negative
    // coordinates are accepted, unlike a cell's row and column, so an at of [-5, 3] is queued.
    if (canvas.size() != (drag ? 3 : 2) || tool.empty() || at.size() != 2 || !IsWhole(at[0]) || !IsWhole(at[1]) ||
        (drag && (to.size() != 2 || !IsWhole(to[0]) || !IsWhole(to[1]))))
    {
        description = "\"canvas\" is {\"tool\": NAME, \"at\": [x, y]} with a tool's name and a document pixel, "
                      "and \"to\": [x, y] for a drag";
        return false;
    }
    // A click stores 0, 0 as its end point, so the drag flag must be read before the end point is
    // used.
    Loader::CScriptSuite::SCanvasClick click{tool, static_cast<int32_t>(at[0].toDouble()),
                                             static_cast<int32_t>(at[1].toDouble()), drag,
                                             drag ? static_cast<int32_t>(to[0].toDouble()) : 0,
                                             drag ? static_cast<int32_t>(to[1].toDouble()) : 0};
    description = std::string("canvas ") + (drag ? "drag" : "click") + " queued: " + tool + " at (" +
                  std::to_string(click.x) + ", " + std::to_string(click.y) + ")";
    if (drag)
        description += " to (" + std::to_string(click.toX) + ", " + std::to_string(click.toY) + ")";
    m_suite.Queue(std::move(click));
    code = kPINoError;
    return true;
}

} // namespace Host::Program
