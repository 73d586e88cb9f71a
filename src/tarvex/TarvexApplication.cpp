#include "TarvexApplication.h"

#include "TarvexSteps.h"

namespace tvx {

TarvexApplication::TarvexApplication(int& argc, char** argv)
    : ProgramApplication(argc, argv, QString::fromLatin1(TarvexTitle)) {
    setApplicationName(QStringLiteral("Tarvex"));
    setOrganizationName(QStringLiteral("Xolt"));
    // The program lives in the notification area: hiding the camera window must not end it.
    setQuitOnLastWindowClosed(false);
    SetSharedRoutineSteps(TarvexRoutineSteps);
}

} // namespace tvx
