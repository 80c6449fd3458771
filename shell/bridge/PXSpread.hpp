#pragma once

/// Promotion through the host: the maker's game portal. Frame-loop thread.
class PXSpread {
public:
    PXSpread() = delete;

    static void openQorviUrl();
};
