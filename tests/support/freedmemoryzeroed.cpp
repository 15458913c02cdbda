// Compiled into a test program (not a library: the sanitizer looks the hook
// up in the program itself). In the AddressSanitizer build, memory is filled
// with zeros as it is freed, so that a library built without the sanitizer
// (libudt) that goes on using an object it freed faults at once, as it does
// sooner or later in the field, instead of reading what the allocator left.
// The sanitizer's quarantine keeps freed memory from reuse meanwhile. In other
// builds the hook is never called.
extern "C" const char *__asan_default_options();

extern "C" const char *__asan_default_options()
{
    return "max_free_fill_size=1048576:free_fill_byte=0";
}
