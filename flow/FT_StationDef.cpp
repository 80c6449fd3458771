/*
 * Resolves a picture's file name against the row's own resource folder.
 */
#include "flow/FT_StationDef.hpp"

#include "toolkit/FitnessUtil.hpp"

const char* FT_StationDef::path(const char* fileName) const {
    return FitnessUtil::getGamePath(resourceFolder, fileName);
}
