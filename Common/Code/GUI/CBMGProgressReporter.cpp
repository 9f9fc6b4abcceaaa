/*
 * Turns the platform's done and total counts into calls on the progress dialog, opening the task
 * on the first report and answering each report with whether to go on.
 */
#include "Common/Code/GUI/CBMGProgressReporter.h"

#include <algorithm>
#include <climits>

namespace Common::Geo
{
namespace
{
long ToProgressNumber(unsigned long value)
{
    // Caps at INT_MAX, so a huge count cannot turn negative in the signed type.
    return static_cast<long>(std::min<unsigned long>(value, static_cast<unsigned long>(INT_MAX)));
}
} // namespace

CBMGProgressReporter::CBMGProgressReporter(QWidget* parent, CString const& label, int interval, bool showCancel)
    : RezIvur::BProgressReporter(static_cast<unsigned int>(std::max(interval, 0))), m_progress(parent, showCancel),
      m_started(false), m_label(label)
{
}

CBMGProgressReporter::~CBMGProgressReporter() = default;

bool CBMGProgressReporter::Report(unsigned long done, unsigned long total) const
{
    // With an unknown total, 10000 still shows a full bar, while 10001 wraps to 1.
    if (total == 0)
    {
        total = kUnknownTotal;
        if (done > kUnknownTotal)
            done %= kUnknownTotal;
    }
    // Only the first report's total reaches the dialog; later ones pass just the done count.
    if (!m_started)
    {
        m_started = true;
        m_progress.Start(m_label, ToProgressNumber(total), GUI::eAutomaticTask);
    }
    m_progress.Update(ToProgressNumber(done), -1);
    return !m_progress.IsCanceled();
}

void CBMGProgressReporter::SetLabel(CString const& label)
{
    m_progress.SetLabel(label);
}

} // namespace Common::Geo
