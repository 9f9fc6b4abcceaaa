#pragma once

namespace RezIvur
{

// Progress callback base of the platform's long operations.
class BProgressReporter
{
public:
    explicit BProgressReporter(unsigned int interval = 1) : m_interval(interval) {}
    virtual ~BProgressReporter();

    unsigned int GetInterval() const { return m_interval; }
    void SetInterval(unsigned int interval) { m_interval = interval; }

    // True when the interval is not 0 and done is a multiple of it, or done equals total.
    bool IsTimeToReportProgress(unsigned long done, unsigned long total) const;

    // Answers whether the work goes on (false cancels). The base always goes on.
    virtual bool Report(unsigned long done, unsigned long total) const;

protected:
    unsigned int m_interval;
};

} // namespace RezIvur
