#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::services {

// Runs one of the desktop's helper programs (the web opener, the mail
// composer) without a shell. What the program and whatever it starts print
// never reaches the terminal: a run that fails is one warning line instead.
class DesktopProgram {
public:
    // The program a setting names (a name on PATH or a path); empty when there is none.
    static QString find(const QString &setting);

    // Starts program with arguments and waits only for it to start. False
    // (one warning) when it does not start. A run that then crashes or exits
    // with a code other than 0 is one warning naming what (e.g. "the mail
    // program") and the code. finished, when given, hears the exit code (-1
    // for a crash).
    static bool start(const QString &program, const QStringList &arguments, const char *what,
                      std::function<void(int exitCode)> finished = {});
};

} // namespace platform::services
