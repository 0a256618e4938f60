/* Posting interface handed to the engine library through setupOnce. The
 * engine uses it to queue status and group messages to the app's receive
 * ports from any of its threads. */
#ifndef KR_POST_API_H
#define KR_POST_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KrPostApi {
  uint32_t size; /* sizeof(KrPostApi) */
  void* context;
  /* Queue a copy of the UTF-8 text for the port; 1 when queued, 0 when the
   * port is unknown or closed. Any thread. */
  int (*post_text)(void* context, long long port, const char* utf8, size_t len);
} KrPostApi;

#ifdef __cplusplus
}
#endif

#endif
