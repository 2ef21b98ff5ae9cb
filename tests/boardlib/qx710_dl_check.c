/* Loads libQX710Lib.so with dlopen, resolves every export and drives one simulated board
 * through open, display, blit and close. Arguments: the library, a scratch folder. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "boardlib/QX710Lib.h"
#include "qx710_export_names.h"

/* Counts failed CHECKs; CHECK reports the file, line and condition and then keeps going. */
static int failures = 0;
#define CHECK(cond)                                                   \
    do {                                                              \
        if (!(cond)) {                                                \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                               \
        }                                                             \
    } while (0)

/* Creates base and base/name with mode 0700, ignoring errors such as an existing folder, and
   exports the path before the library loads. */
static void Folder(const char* base, const char* name, const char* variable) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", base, name);
    mkdir(base, 0700);
    mkdir(path, 0700);
    setenv(variable, path, 1);
}

int main(int argc, char** argv) {
    /* Exit code 2 means missing arguments, and 1 means a load failure or a failed check. */
    if (argc < 3) return 2;
    Folder(argv[2], "home", "TOVIK_HOME");
    Folder(argv[2], "run", "TOVIK_RUNTIME_DIR");
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* Every listed export must resolve; a missing one ends the run before the pointers below are
       called. */
    for (size_t i = 0; i < sizeof kQx710Exports / sizeof kQx710Exports[0]; ++i)
        CHECK(dlsym(lib, kQx710Exports[i]) != NULL);

    int32_t (*Open)(int32_t, int32_t) = (int32_t(*)(int32_t, int32_t))dlsym(lib, "QX710_Open");
    int32_t (*Close)(int32_t) = (int32_t(*)(int32_t))dlsym(lib, "QX710_Close");
    int32_t (*Count)(void) = (int32_t(*)(void))dlsym(lib, "QX710_GetBoardCount");
    int32_t (*Size)(int32_t*, int32_t*) = (int32_t(*)(int32_t*, int32_t*))dlsym(lib, "QX710_GetDisplaySize");
    int32_t (*SetStart)(int32_t, int32_t) = (int32_t(*)(int32_t, int32_t))dlsym(lib, "QX710_SetDisplayStart");
    int32_t (*GetStart)(int32_t*, int32_t*) = (int32_t(*)(int32_t*, int32_t*))dlsym(lib, "QX710_GetDisplayStart");
    int32_t (*Fill)(int32_t, int32_t, int32_t, int32_t, uint32_t) =
        (int32_t(*)(int32_t, int32_t, int32_t, int32_t, uint32_t))dlsym(lib, "QX710_FillRect");
    int32_t (*Blit)(int32_t, int32_t, int32_t, int32_t, const uint32_t*, int32_t, int32_t, int32_t) =
        (int32_t(*)(int32_t, int32_t, int32_t, int32_t, const uint32_t*, int32_t, int32_t, int32_t))dlsym(
            lib, "QX710_BitBlt");
    intptr_t (*Memory)(void) = (intptr_t(*)(void))dlsym(lib, "QX710_GetDMAMemory");
    if (failures) return 1;

    /* The checks expect the default setup to show one board with a 720 by 486 display. */
    CHECK(Count() == 1);
    CHECK(Open(0, 1) == 0);
    int32_t w = 0, h = 0;
    CHECK(Size(&w, &h) == 0);
    CHECK(w == 720 && h == 486);
    CHECK(SetStart(16, 8) == 0);
    int32_t x = 0, y = 0;
    CHECK(GetStart(&x, &y) == 0 && x == 16 && y == 8);
    CHECK(Fill(10, 20, 4, 2, 0xFF112233u) == 0);
    uint32_t pattern[6] = {1, 2, 3, 4, 5, 6};
    CHECK(Blit(100, 50, 3, 2, pattern, 0, 0, 3) == 0);
    intptr_t memory = Memory();
    CHECK(memory > 0);
    if (memory > 0) {
        /* The page is read as rows of 1024 pixels, at index y * 1024 + x. The 4x2 fill at (10, 20)
           covers x 10..13, so x 14 stays untouched; the 3x2 blit at (100, 50) puts pattern[5] = 6
           at (102, 51). */
        const uint32_t* page = (const uint32_t*)memory;
        CHECK(page[20 * 1024 + 10] == 0xFF112233u && page[21 * 1024 + 13] == 0xFF112233u);
        CHECK(page[20 * 1024 + 14] != 0xFF112233u);
        CHECK(page[50 * 1024 + 100] == 1 && page[51 * 1024 + 102] == 6);
    }
    CHECK(Close(0) == 0);
    /* After the close, a second close and any other export report no board. */
    CHECK(Close(0) == QX710_ERR_CODE_NO_BOARD);
    CHECK(Memory() == QX710_ERR_CODE_NO_BOARD);
    /* The library stays loaded: its driver layer keeps its boards for the process's life. */
    (void)lib;
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
