/*
 * Keeps a palette filter installed on the application object for the application's whole life, so
 * that the filter sees the events sent to the widgets.
 */
#include "Core/GUI/CPSApplication.h"

#include <QtDebug>

namespace ORV::Core::GUI
{

CPSApplication::CPSApplication()
{
    qDebug("CPSApplication::CPSApplication");
    installEventFilter(&m_setWidgetPalette);
}

CPSApplication::~CPSApplication()
{
    qDebug("CPSApplication::~CPSApplication");
    removeEventFilter(&m_setWidgetPalette);
}

Common::GUI::CApplication* CPSApplication::CreateInstance()
{
    return new CPSApplication();
}

void CPSApplication::KillInstance(bool)
{
    delete QCoreApplication::instance();
}

} // namespace ORV::Core::GUI
