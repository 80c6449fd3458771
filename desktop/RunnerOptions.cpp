/*
 * Maps each emulated device to its command-line spelling; a value outside the enum falls back to
 * "android".
 */
#include "desktop/RunnerOptions.hpp"

const char* emulatedDeviceName(EmulatedDevice device) {
    switch (device) {
        case EmulatedDevice::Android:
            return "android";
        case EmulatedDevice::IPhone:
            return "iphone";
        case EmulatedDevice::IPhoneRetina:
            return "iphone-retina";
    }
    return "android";
}
