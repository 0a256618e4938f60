/*
 * Entry point for test binaries that need no setup beforehand.
 */
#include "support/test_runner.h"

int main(int argc, char** argv) { return testing_support::runTests(argc, argv); }
