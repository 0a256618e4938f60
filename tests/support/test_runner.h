#pragma once

namespace testing_support {

// Runs every test of the binary with the shared checks: the process-wide
// state is reset after each test, and a dialog named without a QML file
// fails the test. The application object is made here; attributes go
// before the call.
int runTests(int argc, char** argv);

}  // namespace testing_support
