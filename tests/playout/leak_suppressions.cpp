// fontconfig keeps blocks of its parsed configuration until exit; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
