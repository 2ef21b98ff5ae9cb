// fontconfig keeps caches for the process's life that the leak checker cannot see through.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
