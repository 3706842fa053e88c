#include "host/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace orvane::host {
namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_frees{0};
// Initial-exec TLS in the executable: reading it never allocates, so it is safe in malloc.
thread_local bool t_audio = false;

void note_allocation() noexcept {
  if (t_audio) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void note_free(const volatile void* p) noexcept {
  if (p != nullptr && t_audio) g_frees.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

uint64_t audio_allocations() noexcept { return g_allocations.load(std::memory_order_relaxed); }
uint64_t audio_frees() noexcept { return g_frees.load(std::memory_order_relaxed); }
AudioThreadMark::AudioThreadMark() noexcept { t_audio = true; }
AudioThreadMark::~AudioThreadMark() { t_audio = false; }
bool on_audio_thread() noexcept { return t_audio; }

}  // namespace orvane::host

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer owns malloc; it reports every allocation through these hooks instead.
// (Declared here: GCC installs the sanitizer runtimes without their interface headers.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void malloc_hook(const volatile void*, size_t) { orvane::host::note_allocation(); }
void free_hook(const volatile void* p) { orvane::host::note_free(p); }
const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(malloc_hook, free_hook);
}  // namespace

#else
// glibc's own entry points; defining the public names here interposes them for the whole
// process, plug-ins included (operator new itself calls malloc).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

__attribute__((visibility("default"))) void* malloc(size_t size) {
  orvane::host::note_allocation();
  return __libc_malloc(size);
}
__attribute__((visibility("default"))) void* calloc(size_t n, size_t size) {
  orvane::host::note_allocation();
  return __libc_calloc(n, size);
}
__attribute__((visibility("default"))) void* realloc(void* p, size_t size) {
  orvane::host::note_allocation();
  return __libc_realloc(p, size);
}
__attribute__((visibility("default"))) void* memalign(size_t alignment, size_t size) {
  orvane::host::note_allocation();
  return __libc_memalign(alignment, size);
}
__attribute__((visibility("default"))) void* aligned_alloc(size_t alignment, size_t size) {
  orvane::host::note_allocation();
  return __libc_memalign(alignment, size);
}
__attribute__((visibility("default"))) int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  orvane::host::note_allocation();
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
__attribute__((visibility("default"))) void free(void* p) {
  orvane::host::note_free(p);
  __libc_free(p);
}
}
#endif
