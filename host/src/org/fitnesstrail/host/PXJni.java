package org.fitnesstrail.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's services as the game calls them. This host has no ad network, analytics or
 * dialog of its own: every call is written to {@link #received()} so that a test (or a
 * developer) can see what the game asked for. A real host replaces the bodies.
 */
public final class PXJni {
    private static final List<String> RECEIVED = new ArrayList<>();
    private static String throwOnMethod;

    private PXJni() {}

    public static void loadAD() {
        receive("loadAD", "");
    }

    public static void showAD(boolean flag) {
        receive("showAD", Boolean.toString(flag));
    }

    public static void showInmobi(boolean flag) {
        receive("showInmobi", Boolean.toString(flag));
    }

    public static void showADInterstritial() {
        receive("showADInterstritial", "");
    }

    public static void logFlurryEvent(String event) {
        receive("logFlurryEvent", event);
    }

    public static void openQorviUrl() {
        receive("openQorviUrl", "");
    }

    public static void showExitConfirmDlg() {
        receive("showExitConfirmDlg", "");
    }

    /** What was received so far, as "method(argument)", oldest first. */
    public static synchronized List<String> received() {
        return new ArrayList<>(RECEIVED);
    }

    public static synchronized void clearReceived() {
        RECEIVED.clear();
    }

    /**
     * Makes the next call of the named method throw after recording it, as a broken host
     * service would.
     */
    public static synchronized void throwOnNextCallOf(String method) {
        throwOnMethod = method;
    }

    private static void receive(String method, String argument) {
        boolean fail;
        synchronized (PXJni.class) {
            RECEIVED.add(method + "(" + argument + ")");
            fail = method.equals(throwOnMethod);
            if (fail) {
                throwOnMethod = null;
            }
        }
        if (fail) {
            throw new IllegalStateException("host service " + method + " failed");
        }
    }
}
