/*
 * Starts a program at the head of its own process group and, if it is still running on
 * destruction, ends the whole group.
 */
#include "e2e/support/ChildProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment, const QString &errorFile,
                           const QString &workingDirectory)
{
    process_.setProgram(program);
    process_.setWorkingDirectory(workingDirectory);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    process_.setStandardErrorFile(errorFile);
    // Runs in the child before the program does. The group id becomes the child's process id,
    // which EndGroup() relies on.
    process_.setChildProcessModifier([] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    process_.start();
    started_ = process_.waitForStarted();
}

ChildProcess::~ChildProcess()
{
    if (Running())
        EndGroup();
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // waitForFinished() is also false for a process that had already ended, hence the second test.
    return process_.waitForFinished(int(timeout.count())) || !Running();
}

int ChildProcess::ExitCode() const
{
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// A polite request first, so that a server removes its lock and socket files.
void ChildProcess::EndGroup()
{
    // Taken before waiting, because processId() is 0 once the process has ended, and kill() with 0
    // would signal the test's own group.
    const pid_t group = pid_t(process_.processId());
    kill(-group, SIGTERM);
    if (!process_.waitForFinished(5000)) {
        kill(-group, SIGKILL);
        process_.waitForFinished(5000);
    }
}
