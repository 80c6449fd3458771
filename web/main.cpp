/*
 * Starts the runner and returns; the browser then drives the frames.
 */
#include "web/WebRunner.hpp"

int main() {
    WebRunner::main();
    return 0;
}
