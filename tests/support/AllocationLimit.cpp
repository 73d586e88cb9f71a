// Linked into the unit test programs and the fuzz replays, which work on small hand-made inputs:
// none of them needs a single allocation of a gigabyte. Under AddressSanitizer a larger one stops
// the program with a report at once, so that memory demanded by a header field or a rate ratio,
// instead of by the bytes present, fails its test instead of exhausting the machine. Options given
// in ASAN_OPTIONS still apply on top of this one.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1024";
}
