/* Control side of the fake engine library (target fake_core).
 *
 * The fake exports the engine's ten C entry points. Each call is recorded
 * and answers with a scripted result ("" = success unless scripted). Tests
 * link the interface target `fake_engine`, which links fake_core itself (so
 * these functions and the library the service opens are one instance) and
 * defines FAKE_CORE_PATH (absolute path of libfake_core.so) and
 * FAKE_CORE_NO_URL_TEST_PATH (the same library without the symbol urlTest).
 *
 * Typical use:
 *   proxy_core::SingboxLibraryLoader::setPathForTesting(FAKE_CORE_PATH);
 *   fake_reset();
 *   fake_set_result("start", "boom");
 *   fake_post_on_call("start", FAKE_STATUS_PORT, R"({"status":"Starting"})");
 *   ... run the service ...
 *   fake_calls()  ->  "setupOnce()\nsetup(/b,/w,/t,1001,0)\nstart(/p.json,1)\n"
 *
 * Call log lines: name(arg,arg,...) with texts as passed, flags and numbers
 * in decimal; setupOnce is logged as "setupOnce()".
 * parse, when its result is not scripted, copies the second path's file to
 * the first path (as the real engine writes the validated configuration);
 * it answers "open <path>: no such file" when the second file is missing.
 * All functions are safe from any thread. */
#ifndef FAKE_ENGINE_CONTROL_H
#define FAKE_ENGINE_CONTROL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { FAKE_STATUS_PORT = 0, FAKE_GROUP_PORT = 1 };

/* Forgets calls, scripted results and scripted posts; the posting
 * interface, the status port and running command clients stay. */
void fake_reset(void);

/* Every later call of `entry` (e.g. "start") answers `result`. */
void fake_set_result(const char* entry, const char* result);

/* Every later call of `entry` posts `text` after it is recorded, to the
 * status port (FAKE_STATUS_PORT) or to the port of command client 13
 * (FAKE_GROUP_PORT); several texts post in the order they were added. */
void fake_post_on_call(const char* entry, int target, const char* text);

/* Posts now; 1 when the text was queued, 0 without a posting interface,
 * port, or when the port is closed. */
int fake_post_status(const char* text);
int fake_post_groups(const char* text);

/* The call log, one line per call, each ending in "\n". The text stays
 * valid until the next fake_calls() or fake_reset(). */
const char* fake_calls(void);
size_t fake_call_count(void);

/* Port handed to the last setup (0 before), and the port of the running
 * command client for `command` (0 when none runs). */
long long fake_status_port(void);
long long fake_command_port(int command);

/* std::hash of the std::thread::id that made the last call (0 before). */
unsigned long long fake_last_call_thread(void);

#ifdef __cplusplus
}

#ifdef FAKE_CORE_PATH
inline const char* fakeCorePath() { return FAKE_CORE_PATH; }
#endif
#endif

#endif
