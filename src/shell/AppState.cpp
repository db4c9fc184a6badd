/*
 * Both resolvers pass ProgramFolder to Paths as the base.
 */
#include "AppState.h"

#include "Paths.h"

QString AppState::path(const QString& relative) const {
    return Paths::resolve(ProgramFolder, relative);
}

QString AppState::storedPath(const QString& stored) const {
    return Paths::resolveInside(ProgramFolder, stored);
}
