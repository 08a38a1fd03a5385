#pragma once
// A process the test starts: in a process group of its own, so that it can be
// ended together with anything it starts, and ended when the test process
// dies, so that no server outlives a crashed or killed test.

#include <QProcess>

#include <chrono>

class ChildProcess
{
public:
    // Starts program with its standard error going to errorFile; its standard
    // output stays readable through Process(). It runs in workingDirectory,
    // when one is given.
    ChildProcess(const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment, const QString &errorFile,
                 const QString &workingDirectory = {});
    ~ChildProcess();

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool Started() const { return started_; }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    bool WaitForExit(std::chrono::milliseconds timeout);
    // Valid once the process has ended: its exit code, or -1 if a signal ended it.
    int ExitCode() const;
    QProcess &Process() { return process_; }

private:
    void EndGroup();

    QProcess process_;
    bool started_ = false;
};
