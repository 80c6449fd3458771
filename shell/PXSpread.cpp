/*
 * Hands the request to the host entry, ignoring whether it arrived.
 */
#include "shell/PXSpread.hpp"

#include "shell/HostEntries.hpp"

void PXSpread::openQorviUrl() { openQorviUrlJNI(); }
