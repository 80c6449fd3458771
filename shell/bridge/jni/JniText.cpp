/*
 * Converts text between UTF-8 and Java strings by way of UTF-16. JNI's own UTF functions use a
 * modified UTF-8 that differs for NUL and for characters above U+FFFF, so the decoding and
 * encoding are done here and JNI sees only UTF-16 units. Malformed input does not stop a
 * conversion: each broken piece becomes U+FFFD.
 */
#include "shell/bridge/jni/JniText.hpp"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects no surrogates and nothing above 0x10FFFF, which toUtf8 sees to. U+20AC comes out as E2
// 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Leaves 20 bits, ten for each half of the pair: U+1F600 becomes 0xF600, giving D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string JniText::toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no UTF-8 byte yields more than one UTF-16 unit.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<std::uint8_t>(utf8[i]);
        int length = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length; anything lower is an overlong form, such
        // as C0 80 for NUL, and is refused.
        char32_t minimum = 0;
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead from F8 up costs one byte, and decoding resumes
            // at the next.
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is no continuation, so the character after a cut-off
        // sequence survives: E2 82 41 gives U+FFFD, then A.
        while (taken < length && i + taken < utf8.size() &&
               (static_cast<std::uint8_t>(utf8[i + taken]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        const bool malformed =
            taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        appendUtf16(out, malformed ? kReplacement : cp);
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

std::string JniText::toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A high surrogate pairs only with a low one right after it; the length test comes first
        // to keep that read in range.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Returns a local reference for the caller to release, or null if the VM could not make the
// string.
jstring JniText::newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

std::string JniText::fromJavaString(JNIEnv* env, jstring str) {
    if (str == nullptr) return {};
    const jsize length = env->GetStringLength(str);
    // Sized first because GetStringRegion copies into the caller's buffer, which leaves nothing to
    // release afterwards.
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(str, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return toUtf8(utf16);
}
