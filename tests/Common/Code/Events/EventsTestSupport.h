#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "Common/Code/Events/CEvent.h"
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CEventHandler.h"
#include "Common/Code/GUI/CResponder.h"

namespace EventsTest
{

class CRecordingHandler;

// A test event family: each event carries a name, records its own deletion, and may run an
// action when delivered.
class CNamedEvent : public Common::Events::CEvent
{
public:
    CNamedEvent(std::string name, std::vector<std::string>* deleted = nullptr, bool requiresResult = false)
        : m_name(std::move(name)), m_deleted(deleted), m_requiresResult(requiresResult)
    {
    }
    ~CNamedEvent() override
    {
        if (m_deleted)
            m_deleted->push_back(m_name);
    }

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool RequiresResult() const override { return m_requiresResult; }

    std::string const& Name() const { return m_name; }
    int answers = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_deleted;
    bool m_requiresResult;
};

// Records "<handler>:<event>" for every named event it receives into a shared log, then runs its
// action (which may post, process, register, unregister or throw).
class CRecordingHandler : public virtual Common::Events::CEventHandler
{
public:
    CRecordingHandler(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void OnNamedEvent(CNamedEvent& event)
    {
        m_log.push_back(m_name + ":" + event.Name());
        ++event.answers;
        if (action)
            action(event);
    }

    std::function<void(CNamedEvent&)> action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

inline void CNamedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* const recorder = dynamic_cast<CRecordingHandler*>(&handler))
        recorder->OnNamedEvent(*this);
}

// A fresh dispatcher and a clean responder for every test.
class DispatcherFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Common::Events::CEventDispatcher::Destroy();
        Common::GUI::CResponder::Get().Reset();
    }
    void TearDown() override
    {
        Common::Events::CEventDispatcher::Destroy();
        Common::GUI::CResponder::Get().Reset();
    }

    // The lines of the responder's log that show a box.
    static QStringList Boxes()
    {
        QStringList boxes;
        for (QString const& line : Common::GUI::CResponder::Get().Log())
        {
            if (line.startsWith(QStringLiteral("box ")) && !line.contains(QStringLiteral("\" -> ")))
                boxes.append(line);
        }
        return boxes;
    }

    std::vector<std::string> log;
    std::vector<std::string> deleted;
};

} // namespace EventsTest
