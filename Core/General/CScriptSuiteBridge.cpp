#include "Core/General/CScriptSuiteBridge.h"

#include "Common/Code/GUI/CResponder.h"

#include <QString>

namespace ORV::Core
{

void CScriptSuiteBridge::EnterCall(SPBasicSuite const* basic)
{
    ++s_depth;
    Connect(basic);
    FollowMode();
    TakeAnswers();
}

void CScriptSuiteBridge::LeaveCall(bool productSetUp)
{
    if (s_depth > 0)
        --s_depth;
    if (s_depth == 0 && !productSetUp)
        Disconnect();
}

void CScriptSuiteBridge::Connect(SPBasicSuite const* basic)
{
    if (s_suite || !basic)
        return;
    void const* suite = nullptr;
    if (basic->AcquireSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &suite) != 0 || !suite)
        return;
    s_basic = basic;
    s_suite = static_cast<OrvellaScriptSuite1 const*>(suite);
    Common::GUI::CResponder::Get().SetSink([](QString const& line) {
        if (s_suite)
            s_suite->Log(line.toUtf8().constData());
    });
}

void CScriptSuiteBridge::Disconnect()
{
    if (!s_suite)
        return;
    Common::GUI::CResponder::Get().SetSink(nullptr);
    s_suite = nullptr;
    s_basic->ReleaseSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion);
    s_basic = nullptr;
}

void CScriptSuiteBridge::FollowMode()
{
    if (!s_suite || !s_suite->IsInteractive)
        return;
    Common::GUI::CResponder::Get().SetMode(s_suite->IsInteractive() != 0 ? Common::GUI::CResponder::EMode::eInteractive
                                                                         : Common::GUI::CResponder::EMode::eScripted);
}

void CScriptSuiteBridge::TakeAnswers()
{
    if (!s_suite)
        return;
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    char text[4096];
    int32_t value = 0;
    for (;;)
    {
        int32_t const kind = s_suite->TakeAnswer(&value, text, static_cast<int32_t>(sizeof text));
        if (kind == kOrvellaAnswerResult)
            responder.PushResult(value);
        else if (kind == kOrvellaAnswerPath)
            responder.PushFileName(QString::fromUtf8(text));
        else
            return;
    }
}

void CScriptSuiteBridge::Trace(char const* line)
{
    if (IsTracing())
        s_suite->Log((QStringLiteral("trace: ") + QString::fromUtf8(line)).toUtf8().constData());
}

} // namespace ORV::Core
