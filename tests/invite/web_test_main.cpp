#include "support/qml/web_tests.h"

int main(int argc, char** argv) { return testing_support::runWebTests(argc, argv); }
