// Settings of the sanitizer build, compiled in so that they hold however a program is started. The preset leaves out
// one check, nonnull-attribute, which fmt fails whenever it copies an empty string_view.
#ifdef __SANITIZE_ADDRESS__

// Fontconfig keeps its caches behind offsets, which the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

#endif
