package org.fitnesstrail.host;

/**
 * The host's answers to the game. Any thread may call these; the game takes care of
 * handing what must run on its frame loop over to it.
 */
public final class PubShareService {
    private PubShareService() {}

    /**
     * A reward offer was granted. {@code requestId} identifies the offer on the host's
     * side; the game keeps only the five texts.
     */
    public static native void didReceiveRewardResponse(
            int requestId, String text1, String text2, String text3, String text4, String text5);

    /** A reward offer was refused or could not be fetched. */
    public static native void didFailToReceiveRewardResponse();

    /** A picture was saved (non-zero) or not (zero). */
    public static native void pictureDidSave(int saved);

    /** Reported by the host's shop; the game has no use for it. */
    public static native void changeTotalMoney(int total);
}
