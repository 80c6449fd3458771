package org.fitnesstrail.hosttest;

import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import java.util.stream.Stream;

import org.fitnesstrail.host.GameRenderer;
import org.fitnesstrail.host.PubShareService;

/**
 * Loads the game library into this JVM the way a Java host does and drives it headless
 * through the renderer's natives.
 *
 * <p>Arguments: game library, hooks library, resource folder, and "with-bridge" (PXJni on
 * the class path: every call must arrive with its argument) or "without-bridge" (no PXJni
 * at all: every call is skipped and the game keeps running).
 */
public final class HostBridgeJvmTest {
    private static final String BRIDGE_CLASS = "org.fitnesstrail.host.PXJni";

    private static int failures;
    private static boolean withBridge;
    private static Class<?> bridge;

    private HostBridgeJvmTest() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: HostBridgeJvmTest GAME_LIB HOOKS_LIB RESOURCES "
                    + "with-bridge|without-bridge");
            System.exit(2);
        }
        withBridge = args[3].equals("with-bridge");
        bridge = findBridge();
        check(withBridge == (bridge != null),
                "PXJni " + (withBridge ? "on" : "absent from") + " the class path");

        System.load(args[0]);
        System.load(args[1]);
        Path dataDir = Files.createTempDirectory("ft-jvm-test");
        try {
            GameRenderer.nativeSetPaths(args[2], dataDir.toString());
            run();
        } finally {
            deleteTree(dataDir);
        }
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
        exitWhileHostsPost();
    }

    /**
     * The JVM ends while host threads still deliver callbacks: the game's exit handlers run
     * beside them. The frame loop has stopped (a host stops rendering before it ends); the
     * callbacks' queue must neither crash nor race. The end comes as main returns, so the
     * exit handlers run on the thread that waited for main, which the thread sanitizer can
     * follow (it cannot see the JVM's own hand-over inside System.exit).
     */
    private static void exitWhileHostsPost() throws Exception {
        AtomicLong posted = new AtomicLong();
        for (int i = 0; i < 3; i++) {
            Thread host = new Thread(() -> {
                while (true) {
                    PubShareService.pictureDidSave(1);
                    posted.incrementAndGet();
                }
            }, "host-callbacks-" + i);
            host.setDaemon(true);
            host.start();
        }
        while (posted.get() < 20000) {
            Thread.sleep(1);
        }
    }

    private static void run() throws Exception {
        launch();
        playAndBack();
        outgoingCalls();
        hostExceptionsAreCleared();
        interstitialPacing();
        rewardAnswers();
        pictureSaved();
        backgroundAndForeground();
        recreatedSurface();
        tiltReachesTheYogaRound();
    }

    // --- the cases --------------------------------------------------------------------

    private static void launch() throws Exception {
        GameRenderer.nativeInit(480, 800);
        float[] canvas = TestHooks.canvasSize();
        check(canvas[0] == 320f && Math.abs(canvas[1] - 533.333f) < 0.01f,
                "canvas 320 by 533.3 on 480x800, got " + Arrays.toString(canvas));
        // The banner is loaded first; then the title asks to show it and reports itself.
        expectReceived(List.of("loadAD()", "showAD(false)", "logFlurryEvent(StartScene)"),
                "launch asks the host to load the banner ad, the title to show it");
        expectLastLogged("logFlurryEvent", "(Ljava/lang/String;)V", "StartScene", "launch");

        long before = TestHooks.frame();
        for (int i = 0; i < 10; i++) {
            GameRenderer.nativeRender();
        }
        check(TestHooks.frame() == before + 10, "ten frames run, frame " + TestHooks.frame());
        check(TestHooks.runningScene() != 0, "the title scene runs");
        check(TestHooks.musicOn(), "music starts on");
        clearReceived();
    }

    private static void playAndBack() throws Exception {
        // The play button sits at (160, 192) on the 320 by 533.3 canvas: on a 480x800
        // surface, 1.5 pixels a unit, counted from the top-left corner.
        final float x = 160f * 1.5f;
        final float y = (533.333f - 192f) * 1.5f;
        GameRenderer.nativeTouch(0, 0, x, y);
        GameRenderer.nativeRender();
        GameRenderer.nativeTouch(2, 0, x, y);
        GameRenderer.nativeRender();
        GameRenderer.nativeRender();  // the replace takes effect at the end of the frame
        expectReceived(List.of("showAD(false)", "logFlurryEvent(FT_MapScene)"),
                "play builds the map, which shows the banner and reports itself");
        clearReceived();
        long scene = TestHooks.runningScene();
        GameRenderer.nativeKey(4);
        GameRenderer.nativeRender();
        expectReceived(List.of("showExitConfirmDlg()"), "back asks for the exit dialog");
        check(TestHooks.runningScene() == scene, "back changes nothing else");
        clearReceived();
    }

    private static void outgoingCalls() throws Exception {
        String[][] cases = {
            // method, argument, signature
            {"showAD", "false", "(Z)V"},
            {"showAD", "true", "(Z)V"},
            {"showInmobi", "true", "(Z)V"},
            {"logFlurryEvent", "FT_MapScene", "(Ljava/lang/String;)V"},
            {"logFlurryEvent", "Z\u00fcrich \uD83C\uDFC3 run", "(Ljava/lang/String;)V"},
            {"openQorviUrl", "", "()V"},
            {"showExitConfirmDlg", "", "()V"},
            {"showADInterstritial", "", "()V"},
        };
        for (String[] c : cases) {
            String what = c[0] + "(" + c[1] + ")";
            int result = TestHooks.hostEntry(c[0], c[1]);
            check(result == (withBridge ? 1 : 0), what + " returns " + result);
            expectReceived(List.of(what), what + " reaches PXJni with its argument");
            expectLastLogged(c[0], c[2], c[1], what);
            clearReceived();
        }
        // Local references are released per call: many calls in one native frame.
        int reached = TestHooks.repeatHostEntry("logFlurryEvent", "FT_YogaScene", 2000);
        check(reached == (withBridge ? 2000 : 0), "2000 calls in one native frame: " + reached);
        clearReceived();
    }

    private static void hostExceptionsAreCleared() throws Exception {
        if (!withBridge) {
            return;
        }
        bridge.getMethod("throwOnNextCallOf", String.class).invoke(null, "showAD");
        int result;
        try {
            result = TestHooks.hostEntry("showAD", "true");
        } catch (RuntimeException e) {
            check(false, "a host exception escaped into the caller: " + e);
            return;
        }
        check(result == 1, "a call that threw still reached the host");
        String[] last = lastLogged();
        check(last != null && last[3].equals("threw"), "logged as threw: " + Arrays.toString(last));
        check(TestHooks.hostEntry("showAD", "false") == 1, "the next call works");
        expectReceived(List.of("showAD(true)", "showAD(false)"), "both calls arrived");
        clearReceived();
    }

    private static void interstitialPacing() throws Exception {
        // The log records skipped calls too, so it shows the requests in both modes.
        List<Integer> requested = new ArrayList<>();
        List<Integer> arrived = new ArrayList<>();
        for (int opportunity = 1; opportunity <= 7; opportunity++) {
            int before = loggedCalls("showADInterstritial");
            TestHooks.interstitialOpportunity();
            if (loggedCalls("showADInterstritial") > before) {
                requested.add(opportunity);
            }
            if (received().contains("showADInterstritial()")) {
                arrived.add(opportunity);
            }
            clearReceived();
        }
        check(requested.equals(List.of(1, 4, 7)),
                "interstitials requested on opportunities 1, 4, 7: " + requested);
        check(arrived.equals(withBridge ? List.of(1, 4, 7) : List.of()),
                "and reaching PXJni: " + arrived);
        check(TestHooks.storeValue("FITNESS_GAME_LOAD_AD_TIMES", -1) == 7,
                "seven opportunities counted in the store");
    }

    private static int loggedCalls(String name) {
        int count = 0;
        for (String line : TestHooks.hostCallLog()) {
            if (line.startsWith(name + "\t")) {
                count++;
            }
        }
        return count;
    }

    private static void rewardAnswers() throws Exception {
        onHostThread(() -> PubShareService.didReceiveRewardResponse(
                1, "a1", "a2", "a3", "a4", "a5"));
        onHostThread(PubShareService::didFailToReceiveRewardResponse);
        check(TestHooks.rewardAnswered() && !TestHooks.rewardGranted(), "a refusal is recorded");

        onHostThread(() -> PubShareService.didReceiveRewardResponse(
                2, "b1", "b\u00e42", "b3", "", "b5 \uD83C\uDF81"));
        check(TestHooks.rewardAnswered() && TestHooks.rewardGranted(),
                "a grant after a refusal is granted again");
        check(Arrays.equals(TestHooks.rewardTexts(),
                        new String[] {"b1", "b\u00e42", "b3", "", "b5 \uD83C\uDF81"}),
                "all five texts replaced: " + Arrays.toString(TestHooks.rewardTexts()));

        onHostThread(() -> PubShareService.didReceiveRewardResponse(3, null, "c2", "c3", "c4",
                "c5"));
        check(TestHooks.rewardTexts()[0].isEmpty(), "a null text is kept as empty");
        onHostThread(() -> PubShareService.changeTotalMoney(99));
        GameRenderer.nativeRender();
    }

    private static void pictureSaved() throws Exception {
        int before = TestHooks.storeValue("CAKE_PICTURE", 0);
        onHostThread(() -> PubShareService.pictureDidSave(0));
        GameRenderer.nativeRender();
        check(TestHooks.storeValue("CAKE_PICTURE", 0) == before, "flag 0 changes nothing");

        onHostThread(() -> PubShareService.pictureDidSave(1));
        check(TestHooks.storeValue("CAKE_PICTURE", 0) == before,
                "flag 1 waits for the frame loop");
        GameRenderer.nativeRender();
        check(TestHooks.storeValue("CAKE_PICTURE", 0) == before + 1,
                "flag 1 counts once the next frame ran");
    }

    private static void backgroundAndForeground() throws Exception {
        long scene = TestHooks.runningScene();
        GameRenderer.nativeOnPause();
        check(!TestHooks.isAnimating(), "background stops the frame loop");
        int pictures = TestHooks.storeValue("CAKE_PICTURE", 0);
        onHostThread(() -> PubShareService.pictureDidSave(1));
        GameRenderer.nativeRender();
        check(TestHooks.storeValue("CAKE_PICTURE", 0) == pictures + 1,
                "a callback while in the background still lands");
        GameRenderer.nativeOnResume();
        check(TestHooks.isAnimating(), "foreground starts it again");
        long frame = TestHooks.frame();
        GameRenderer.nativeRender();
        check(TestHooks.frame() == frame + 1, "frames run after the foreground");
        check(TestHooks.runningScene() == scene, "the same scene after the foreground");
    }

    private static void recreatedSurface() throws Exception {
        long scene = TestHooks.runningScene();
        int logged = TestHooks.hostCallLog().length;
        GameRenderer.nativeInit(480, 800);
        GameRenderer.nativeRender();
        check(TestHooks.runningScene() == scene, "a re-created surface keeps the scene");
        check(TestHooks.hostCallLog().length == logged && received().isEmpty(),
                "a re-created surface calls no host method");
    }

    /**
     * Samples from the host's sensor thread's side of the bridge, one before each frame, as
     * GameRenderer delivers them: the yoga round adds the last one's x to the lean every
     * frame of play, and nothing before.
     */
    private static void tiltReachesTheYogaRound() throws Exception {
        check(TestHooks.startStation(6), "station 6 has a round to start");
        GameRenderer.nativeRender();  // the replace takes effect at the end of the frame
        check(TestHooks.fixYogaDrift(0f), "a yoga round runs");
        float[] round = TestHooks.yogaRound();
        double time = 0;
        boolean upright = true;
        for (int i = 0; i < 300 && round[0] == 0f; i++) {
            upright &= round[1] == 0f && round[2] == 0f;
            GameRenderer.nativeAccelerometer(0.8f, 0f, -0.6f, time += 1.0 / 60);
            GameRenderer.nativeRender();
            round = TestHooks.yogaRound();
        }
        check(upright, "tilt during the countdown leaves him upright");
        check(round[0] == 1f && round[3] == 1f, "balancing after the countdown: "
                + Arrays.toString(round));
        check(Math.abs(round[1] - 0.8f) < 1e-4f,
                "the first frame adds the last sample before the start: " + round[1]);

        GameRenderer.nativeAccelerometer(0.25f, 0f, -0.97f, time += 1.0 / 60);
        for (int i = 0; i < 4; i++) {
            GameRenderer.nativeRender();
        }
        round = TestHooks.yogaRound();
        check(Math.abs(round[1] - 1.8f) < 1e-4f && round[2] == round[1],
                "one sample pushes every frame until the next: " + Arrays.toString(round));
        GameRenderer.nativeAccelerometer(-0.45f, 0f, -0.9f, time += 1.0 / 60);
        for (int i = 0; i < 4; i++) {
            GameRenderer.nativeRender();
        }
        round = TestHooks.yogaRound();
        check(Math.abs(round[1]) < 1e-4f, "tilted back upright: " + round[1]);

        int frames = 0;
        while (round[0] == 1f && frames < 100) {
            GameRenderer.nativeAccelerometer(1f, 0f, 0f, time += 1.0 / 60);
            GameRenderer.nativeRender();
            frames++;
            round = TestHooks.yogaRound();
        }
        check(round[0] == 2f && frames == 43, "a full tilt takes him over on the 43rd frame: "
                + frames + " " + Arrays.toString(round));
        for (int i = 0; i < 60; i++) {
            GameRenderer.nativeRender();
        }
        round = TestHooks.yogaRound();
        check(round[0] == 3f && round[2] == 90f,
                "lying on his right side, the round over: " + Arrays.toString(round));
        clearReceived();
    }

    // --- helpers ----------------------------------------------------------------------

    private interface HostCallback {
        void run() throws Exception;
    }

    /** Delivers a callback the way a host does: from a thread other than the frame loop. */
    private static void onHostThread(HostCallback callback) throws Exception {
        Exception[] thrown = new Exception[1];
        Thread t = new Thread(() -> {
            try {
                callback.run();
            } catch (Exception e) {
                thrown[0] = e;
            }
        }, "host-callbacks");
        t.start();
        t.join();
        if (thrown[0] != null) {
            throw thrown[0];
        }
    }

    private static Class<?> findBridge() {
        try {
            return Class.forName(BRIDGE_CLASS);
        } catch (ClassNotFoundException e) {
            return null;
        }
    }

    @SuppressWarnings("unchecked")
    private static List<String> received() throws Exception {
        if (bridge == null) {
            return List.of();
        }
        Method m = bridge.getMethod("received");
        return (List<String>) m.invoke(null);
    }

    private static void clearReceived() throws Exception {
        if (bridge != null) {
            bridge.getMethod("clearReceived").invoke(null);
        }
    }

    private static void expectReceived(List<String> expected, String what) throws Exception {
        List<String> got = received();
        if (withBridge) {
            check(got.equals(expected), what + ": " + got);
        } else {
            check(got.isEmpty(), what + " (skipped without PXJni): " + got);
        }
    }

    private static String[] lastLogged() {
        String[] log = TestHooks.hostCallLog();
        return log.length == 0 ? null : log[log.length - 1].split("\t", -1);
    }

    private static void expectLastLogged(String name, String signature, String argument,
            String what) {
        String[] last = lastLogged();
        String outcome = withBridge ? "delivered" : "skipped";
        check(last != null && last[0].equals(name) && last[1].equals(signature)
                        && last[2].equals(argument) && last[3].equals(outcome)
                        && Long.parseLong(last[4]) == TestHooks.frame(),
                what + " logged as " + outcome + ": " + Arrays.toString(last));
    }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            failures++;
        }
    }

    private static void deleteTree(Path dir) throws Exception {
        try (Stream<Path> paths = Files.walk(dir)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
