#pragma once

/// Picture saving reported by the host. Frame-loop thread: the host callback hands its
/// flag over through the frame-loop queue, so this write never races the game's own
/// store writes.
class PXSharers {
public:
    PXSharers() = delete;

    /// A non-zero flag counts one saved picture under kPictureKey (flushed at once).
    static void pictureDidSave(int flag);

    static constexpr const char* kPictureKey = "CAKE_PICTURE";
};
