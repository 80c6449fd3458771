#pragma once

// The Java package of the host classes the library talks to (PXJni, PubShareService,
// GameRenderer). Changing the package means changing these two lines and the Java
// sources under host/: the JNI export names are built from the macro below.

/// Package in the slashed form FindClass wants.
#define FT_HOST_PACKAGE_PATH "org/fitnesstrail/host"

/// Name of the exported native for `method` of host class `cls` under the JNI naming
/// rule (Java_<package with underscores>_<class>_<method>). Class and method names with
/// an underscore would need JNI's "_1" escape, so the host's names have none.
#define FT_HOST_JNI(cls, method) Java_org_fitnesstrail_host_##cls##_##method

namespace host_package {
/// Fully qualified name of the host's outgoing bridge class.
inline constexpr const char* kBridgeClass = FT_HOST_PACKAGE_PATH "/PXJni";
}  // namespace host_package
