#pragma once

// The native entries behind the facades: one per host method of PXJni. Each returns 0
// when the call was skipped (no host, class or method) and 1 when it reached the host.
// Frame-loop thread.

int loadADJNI();
int showADJNI(bool flag);
int showInmobiJNI(bool flag);
int showADInterstritialJNI();
int logFlurryEventJNI(const char* event);
int openQorviUrlJNI();
int showExitConfirmDlgJNI();
