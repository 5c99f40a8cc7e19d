// A copy of the program on a data folder, as far as the one-copy guard goes: the first copy says
// "first" and waits to be asked to raise its window ("raised", then it ends); a later one says
// "second" and asks, and its exit code tells whether it was answered. Usage: copy FOLDER

#include "single_instance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 64;
    rivanta::SingleInstance guard(arguments.at(1));
    switch (guard.claim()) {
    case rivanta::SingleInstance::Role::First:
        QObject::connect(&guard, &rivanta::SingleInstance::raiseRequested, &app, [] {
            std::puts("raised");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        std::puts("first");
        std::fflush(stdout);
        return app.exec();
    case rivanta::SingleInstance::Role::Second:
        std::puts("second");
        std::fflush(stdout);
        return guard.askFirstToRaise() ? 0 : 1;
    case rivanta::SingleInstance::Role::Unguarded:
        std::puts("unguarded");
        return 2;
    case rivanta::SingleInstance::Role::Blocked:
        std::puts("blocked");
        return 3;
    }
    return 4;
}
