// libcurl, loaded the first time something uses it. The program talks to the
// network only when the user publishes or sends a form; loading libcurl (and
// the two dozen libraries it brings) at start-up made every start slower.
// These definitions stand in for libcurl's own and forward to the library
// once loaded; when it cannot be loaded, every call fails the way libcurl
// reports an unusable library (no handle, CURLE_FAILED_INIT).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

// Holds a pointer for each libcurl entry that this file forwards. loaded is true only when every
// pointer resolved, so a caller that sees it set may call any of them.
struct Api {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  char* (*easy_escape)(CURL*, const char*, int) = nullptr;
  void (*free)(void*) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*) = nullptr;
  CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
  const char* (*multi_strerror)(CURLMcode) = nullptr;
  CURLMcode (*multi_timeout)(CURLM*, long*) = nullptr;
  struct curl_slist* (*slist_append)(struct curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(struct curl_slist*) = nullptr;
  bool loaded = false;
};

// Looks the name up in the opened library and stores it cast to the pointer's own type. Returns
// whether the symbol was found.
template <class F>
bool Bind(void* library, F& to, const char* name) {
  to = reinterpret_cast<F>(dlsym(library, name));
  return to != nullptr;
}

// Loads libcurl on the first call from any thread; call_once makes concurrent first callers wait
// for that single attempt. The pointers are gathered in a local Api and copied into the static one
// only when all are present. After a failed dlopen or a missing symbol, the static stays all null
// with loaded false.
const Api& TheApi() {
  static Api api;
  static std::once_flag once;
  std::call_once(once, [] {
    // RTLD_NOW resolves the library's own symbols at once. RTLD_LOCAL keeps them out of the global
    // scope, so libraries loaded later do not bind to them in place of these.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    Api a;
    // The && chain stops at the first symbol that is not found.
    const bool all =
        Bind(library, a.global_init, "curl_global_init") && Bind(library, a.easy_init, "curl_easy_init") &&
        Bind(library, a.easy_setopt, "curl_easy_setopt") && Bind(library, a.easy_perform, "curl_easy_perform") &&
        Bind(library, a.easy_cleanup, "curl_easy_cleanup") && Bind(library, a.easy_getinfo, "curl_easy_getinfo") &&
        Bind(library, a.easy_reset, "curl_easy_reset") && Bind(library, a.easy_strerror, "curl_easy_strerror") &&
        Bind(library, a.easy_escape, "curl_easy_escape") && Bind(library, a.free, "curl_free") &&
        Bind(library, a.multi_init, "curl_multi_init") && Bind(library, a.multi_add_handle, "curl_multi_add_handle") &&
        Bind(library, a.multi_remove_handle, "curl_multi_remove_handle") &&
        Bind(library, a.multi_perform, "curl_multi_perform") && Bind(library, a.multi_cleanup, "curl_multi_cleanup") &&
        Bind(library, a.multi_info_read, "curl_multi_info_read") && Bind(library, a.multi_poll, "curl_multi_poll") &&
        Bind(library, a.multi_wakeup, "curl_multi_wakeup") && Bind(library, a.multi_strerror, "curl_multi_strerror") &&
        Bind(library, a.multi_timeout, "curl_multi_timeout") && Bind(library, a.slist_append, "curl_slist_append") &&
        Bind(library, a.slist_free_all, "curl_slist_free_all");
    if (!all) return;  // an incomplete library is no library: nothing of it is used
    a.loaded = true;
    api = a;
  });
  return api;
}

// Both strerror forwards return this when the library is absent. It is a string literal, so
// callers never free it.
constexpr const char* kMissing = "libcurl could not be loaded";

}  // namespace

extern "C" {

// Every forward calls TheApi first, so whichever curl function the program uses first triggers the
// load.
CURLcode curl_global_init(long flags) {
  const Api& a = TheApi();
  return a.loaded ? a.global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  const Api& a = TheApi();
  return a.loaded ? a.easy_init() : nullptr;
}

// The value after the option is one long, pointer, function pointer or
// curl_off_t: each travels as one 64-bit integer-class argument, so it is
// handed on as it came.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  const Api& a = TheApi();
  if (!a.loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  void* value = va_arg(args, void*);
  va_end(args);
  return a.easy_setopt(curl, option, value);
}

// getinfo's one argument is the pointer that receives the answer; it goes on unchanged, like
// setopt's value.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  const Api& a = TheApi();
  if (!a.loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* into = va_arg(args, void*);
  va_end(args);
  return a.easy_getinfo(curl, info, into);
}

CURLcode curl_easy_perform(CURL* curl) {
  const Api& a = TheApi();
  return a.loaded ? a.easy_perform(curl) : CURLE_FAILED_INIT;
}

// Without the library, cleanup does nothing. No handle can exist then, because every init returned
// null.
void curl_easy_cleanup(CURL* curl) {
  const Api& a = TheApi();
  if (a.loaded) a.easy_cleanup(curl);
}

void curl_easy_reset(CURL* curl) {
  const Api& a = TheApi();
  if (a.loaded) a.easy_reset(curl);
}

const char* curl_easy_strerror(CURLcode code) {
  const Api& a = TheApi();
  return a.loaded ? a.easy_strerror(code) : kMissing;
}

// Without the library this returns null, which is how libcurl reports a failed escape. A string
// that is returned must go back through curl_free.
char* curl_easy_escape(CURL* curl, const char* text, int length) {
  const Api& a = TheApi();
  return a.loaded ? a.easy_escape(curl, text, length) : nullptr;
}

void curl_free(void* p) {
  const Api& a = TheApi();
  if (a.loaded) a.free(p);
}

CURLM* curl_multi_init(void) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_init() : nullptr;
}

// Multi calls report CURLM_BAD_HANDLE without the library, which matches the null handle that
// curl_multi_init gave.
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_add_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_remove_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  const Api& a = TheApi();
  // queued is set to zero so that a caller reading it after a null return sees no messages
  // waiting.
  if (!a.loaded) {
    if (queued) *queued = 0;
    return nullptr;
  }
  return a.multi_info_read(multi, queued);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_poll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

const char* curl_multi_strerror(CURLMcode code) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_strerror(code) : kMissing;
}

CURLMcode curl_multi_timeout(CURLM* multi, long* ms) {
  const Api& a = TheApi();
  return a.loaded ? a.multi_timeout(multi, ms) : CURLM_BAD_HANDLE;
}

// Without the library this returns null, libcurl's own failure result, so code building a header
// list finds out at the first append.
struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data) {
  const Api& a = TheApi();
  return a.loaded ? a.slist_append(list, data) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
  const Api& a = TheApi();
  if (a.loaded) a.slist_free_all(list);
}

}  // extern "C"
