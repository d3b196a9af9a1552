// The GL driver and fontconfig keep allocations alive until exit by design, so leak reports
// of the tests that open them would only show those. Read by AddressSanitizer at start-up;
// unused in other builds.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
