#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include "Platform/CarbonUI/QuickDraw.h"

namespace
{

QStringList& Messages()
{
    static QStringList messages;
    return messages;
}

void Collect(QtMsgType, QMessageLogContext const&, QString const& message)
{
    Messages().append(message);
}

} // namespace

// Every cursor pushed over the windows is taken down, however many, and the arrow shows.
TEST(QuickDrawCursorTest, InitCursorTakesDownEveryOverrideCursor)
{
    int argc = 1;
    char name[] = "QuickDrawCursorTest";
    char* argv[] = {name, nullptr};
    QGuiApplication const application(argc, argv);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    InitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    InitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again, with nothing to take down";
}

// Before the plug-in's Qt application exists there is no cursor of Qt's to reset, and Qt is not
// asked (it would warn that no application was constructed).
TEST(QuickDrawCursorTest, InitCursorWithoutAGuiApplicationAsksQtNothing)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Messages().clear();
    QtMessageHandler const previous = qInstallMessageHandler(Collect);
    InitCursor();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}
