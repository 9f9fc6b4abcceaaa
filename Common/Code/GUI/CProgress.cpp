/*
 * Keeps a stack of open tasks in each object, while the current task and the list of main tasks
 * are shared by all objects. Start pushes a task and makes it current; End pops it and hands
 * updates back to the task below, or to the one that was current when the object opened its first.
 * Derived classes do the drawing through the virtual hooks. The link to an outer object's task is
 * a plain pointer, so inner objects must finish first.
 */
#include "Common/Code/GUI/CProgress.h"

#include <algorithm>
#include <climits>

namespace Common::GUI
{
namespace
{
int ToTaskNumber(long value)
{
    // long can be wider than int: 3000000000 is then stored as 2147483647 instead of wrapping.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void RemoveMainTask(std::vector<CProgressTask*>& mainTasks, CProgressTask const* task)
{
    auto const found = std::find(mainTasks.rbegin(), mainTasks.rend(), task);
    if (found != mainTasks.rend())
        mainTasks.erase(std::next(found).base());
}
} // namespace

CProgress::CProgress(bool showCancel) : m_dialogOwner(false), m_parentTask(nullptr)
{
    s_showCancel = showCancel;
}

CProgress::~CProgress()
{
    AbandonTasks();
}

void CProgress::Start(CString const& label, long maximum, ETaskType type)
{
    maximum = std::max(maximum, 0L);
    if (type == eAutomaticTask)
        type = IsFirstTask() ? eMainTask : eSecondaryTask;
    // Remembered before s_currentTask is overwritten, and only for the first task; later ones
    // return to the task below them.
    if (m_tasks.empty())
        m_parentTask = s_currentTask;

    m_tasks.push_back(std::make_unique<CProgressTask>(type, label, 0, ToTaskNumber(maximum)));
    s_currentTask = m_tasks.back().get();
    if (type == eMainTask)
        s_mainTasks.push_back(s_currentTask);

    StartDialog();
    RefreshDialog(*s_currentTask);
    if (!s_showCancel)
        DisableProgressCancel();
}

void CProgress::Update(long value, long maximum)
{
    if (!s_currentTask)
        return;
    // The maximum goes first because the value is capped by it: from a maximum of 100, Update(150,
    // 200) stores 150, where the other order would store 100.
    if (maximum >= 0 && maximum != s_currentTask->GetMaximum())
        SetCurrentMaximum(maximum);
    SetCurrentProgress(std::min(value, GetCurrentMaximum()));
    UpdateProgressDialog(*s_currentTask);
}

void CProgress::Increment(long step)
{
    if (!s_currentTask)
        return;
    Update(GetCurrentProgress() + step, -1);
}

void CProgress::End()
{
    if (m_tasks.empty())
        return;
    if (s_currentTask)
        FinishTask(*s_currentTask);

    // Holding the task here keeps it alive while its address is looked up in s_mainTasks and
    // s_currentTask still points to it.
    std::unique_ptr<CProgressTask> const ended = std::move(m_tasks.back());
    m_tasks.pop_back();
    if (ended->GetType() == eMainTask)
    {
        RemoveMainTask(s_mainTasks, ended.get());
        if (!s_mainTasks.empty())
            RefreshDialog(*s_mainTasks.back());
    }

    if (m_tasks.empty())
    {
        s_currentTask = m_parentTask;
        // The parent belongs to this round of tasks only; a later round takes the then current task.
        m_parentTask = nullptr;
    }
    else
    {
        s_currentTask = m_tasks.back().get();
    }
    if (s_currentTask)
        RefreshDialog(*s_currentTask);

    // This runs for an object that does not own the dialog too.
    if (m_tasks.empty())
        EndDialog();
}

void CProgress::SetCurrentProgress(long value)
{
    if (s_currentTask)
        s_currentTask->SetValue(ToTaskNumber(value));
}

void CProgress::SetCurrentMaximum(long maximum)
{
    if (s_currentTask)
        s_currentTask->SetMaximum(ToTaskNumber(maximum));
}

long CProgress::GetCurrentProgress() const
{
    return s_currentTask ? s_currentTask->GetValue() : 0;
}

long CProgress::GetCurrentMaximum() const
{
    return s_currentTask ? s_currentTask->GetMaximum() : 0;
}

bool CProgress::IsFirstTask() const
{
    return !m_parentTask && !s_currentTask && m_tasks.empty();
}

void CProgress::FinishTask(CProgressTask const&) {}

void CProgress::StartDialog()
{
    if (s_started)
        return;
    s_started = true;
    m_dialogOwner = true;
}

void CProgress::AbandonTasks() noexcept
{
    while (!m_tasks.empty())
    {
        CProgressTask* const task = m_tasks.back().get();
        RemoveMainTask(s_mainTasks, task);
        // Moved back before the pop destroys the task, so the shared pointer does not dangle. A
        // current task of another object is left alone.
        if (s_currentTask == task)
            s_currentTask = m_tasks.size() > 1 ? m_tasks[m_tasks.size() - 2].get() : m_parentTask;
        m_tasks.pop_back();
    }
    m_parentTask = nullptr;
}

} // namespace Common::GUI
