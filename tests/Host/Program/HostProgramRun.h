#pragma once

// Plays a script with the stand-in editor program the way the README's commands do: `orvella-host
// run SCRIPT --output DIR --settings DIR`, with the staged installation (or none) and no bundle
// named by the environment.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace HostProgramTest
{

struct SHostRun
{
    // False when the program did not end by itself within the time allowed.
    bool finished = false;
    int exitCode = -1;
    QString printed;
    QString errors;
};

// The staged bundle, named on the command line.
inline QStringList StagedBundle()
{
    return {"--bundle", ORVELLA_STAGED_BUNDLE};
}

// An empty install prefix runs the program with none in its environment.
inline SHostRun RunHostScript(QString const& script, QString const& output, QString const& settings,
                              QStringList const& extra = StagedBundle(),
                              QString const& installPrefix = ORVELLA_STAGE_PREFIX)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (installPrefix.isEmpty())
        environment.remove("ORVELLA_INSTALL_PREFIX");
    else
        environment.insert("ORVELLA_INSTALL_PREFIX", installPrefix);
    environment.remove("ORVELLA_BUNDLE");
    program.setProcessEnvironment(environment);
    program.start(ORVELLA_HOST_PROGRAM,
                  QStringList{"run", script, "--output", output, "--settings", settings} + extra);
    SHostRun run;
    run.finished = program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? program.exitCode() : -1;
    run.printed = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// The sample scripts that come with the program.
inline QString SampleScript(QString const& name)
{
    return QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/" + name;
}

} // namespace HostProgramTest
