/*
 * Program entry: hands the arguments and the product's hooks to the runner.
 */
#include "desktop/DesktopRunner.hpp"
#include "desktop/ProductHooks.hpp"

int main(int argc, char** argv) { return DesktopRunner::main(argc, argv, productHooks()); }
