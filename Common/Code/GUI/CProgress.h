#pragma once

#include <memory>
#include <vector>

#include "Common/Code/GUI/CProgressTask.h"
#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// Progress of long operations. An object opens tasks, updates them and ends them; tasks nest inside
// one object and across objects, and every open task of every object feeds one shared dialog.
// The task that receives updates is process-wide. Main thread only.
class CProgress
{
public:
    explicit CProgress(bool showCancel);
    virtual ~CProgress();
    CProgress(CProgress const&) = delete;
    CProgress& operator=(CProgress const&) = delete;

    void Start(CString const& label, long maximum, ETaskType type);
    // A maximum of -1 leaves the maximum unchanged. Does nothing while no task is current.
    void Update(long value, long maximum = -1);
    void Increment(long step = 1);
    // Ends this object's newest task.
    void End();

    virtual bool IsCanceled() const = 0;
    virtual void SetLabel(CString const& label) = 0;

    virtual void SetCurrentProgress(long value);
    virtual void SetCurrentMaximum(long maximum);
    long GetCurrentProgress() const;
    long GetCurrentMaximum() const;

    bool AreTasksRemaining() const { return !m_tasks.empty(); }
    bool IsFirstTask() const;
    bool IsDialogOwner() const { return m_dialogOwner; }
    void SetDialogOwner(bool owner) { m_dialogOwner = owner; }
    static bool ShouldShowCancel() { return s_showCancel; }

    // The task that receives updates, whichever object opened it.
    static CProgressTask* GetCurrentTask() { return s_currentTask; }

protected:
    virtual void EndDialog() = 0;
    virtual void FinishTask(CProgressTask const& task);
    virtual void StartDialog();
    virtual void UpdateProgressDialog(CProgressTask const& task) = 0;
    virtual void RefreshDialog(CProgressTask const& task) = 0;
    virtual void DisableProgressCancel() = 0;

    // Forgets the tasks still open without calling the dialog (the derived part is gone by then).
    void AbandonTasks() noexcept;

private:
    static inline CProgressTask* s_currentTask = nullptr;
    static inline std::vector<CProgressTask*> s_mainTasks;
    static inline bool s_showCancel = true;
    static inline bool s_started = false;

    bool m_dialogOwner;
    std::vector<std::unique_ptr<CProgressTask>> m_tasks;
    CProgressTask* m_parentTask;
};

} // namespace Common::GUI
