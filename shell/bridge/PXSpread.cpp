/*
 * Passes the request on to its host entry, dropping the result.
 */
#include "shell/bridge/PXSpread.hpp"

#include "shell/bridge/HostEntries.hpp"

void PXSpread::openQorviUrl() { openQorviUrlJNI(); }
