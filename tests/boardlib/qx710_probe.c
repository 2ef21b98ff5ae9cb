/* The second process of the board-table tests. Usage: qx710_probe <library> <command>
 * [index]; commands: count, open (prints the result of an open and closes again), hold
 * (opens, prints the result, waits for a line on standard input, closes), crash (opens,
 * prints the result and exits without closing). */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    int32_t (*Open)(int32_t, int32_t) = (int32_t(*)(int32_t, int32_t))dlsym(lib, "QX710_Open");
    int32_t (*Close)(int32_t) = (int32_t(*)(int32_t))dlsym(lib, "QX710_Close");
    int32_t (*Count)(void) = (int32_t(*)(void))dlsym(lib, "QX710_GetBoardCount");
    int index = argc > 3 ? atoi(argv[3]) : 0;
    if (strcmp(argv[2], "count") == 0) {
        printf("%d\n", (int)Count());
    } else {
        int32_t r = Open(index, 1);
        printf("%d\n", (int)r);
        fflush(stdout);
        if (strcmp(argv[2], "crash") == 0) _exit(0);
        if (strcmp(argv[2], "hold") == 0) {
            char line[16];
            if (!fgets(line, sizeof line, stdin)) line[0] = 0;
        }
        if (r == 0) Close(index);
    }
    fflush(stdout);
    dlclose(lib);
    return 0;
}
