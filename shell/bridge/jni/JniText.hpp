#pragma once

#include <jni.h>

#include <string>
#include <string_view>

/// Text conversions between the game's UTF-8 and Java strings. JNI's own "UTF" calls use
/// modified UTF-8 (characters beyond the BMP as two three-byte surrogates, NUL as two
/// bytes), which is not what the game holds, so strings cross as UTF-16 instead.
class JniText {
public:
    JniText() = delete;

    /// UTF-8 to UTF-16; malformed bytes become U+FFFD.
    [[nodiscard]] static std::u16string toUtf16(std::string_view utf8);
    /// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
    [[nodiscard]] static std::string toUtf8(std::u16string_view utf16);

    /// A new local reference to a Java string, or null if the VM is out of memory.
    [[nodiscard]] static jstring newJavaString(JNIEnv* env, std::string_view utf8);
    /// The UTF-8 text of a Java string; null gives "".
    [[nodiscard]] static std::string fromJavaString(JNIEnv* env, jstring str);
};
